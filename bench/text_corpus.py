import random, sys

# A deterministic stand-in for prose: a Zipf-distributed vocabulary (frequent words short),
# common phrases that recur, sentences and paragraphs. Compresses about as real text does.
def main(path, size):
    rng = random.Random(20250407)
    onsets = ["", "b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r", "s", "t", "v", "w",
              "st", "tr", "pr", "ch", "sh", "th", "br", "cl", "gr"]
    nuclei = ["a", "e", "i", "o", "u", "ea", "ou", "ai", "io", "ee"]
    codas = ["", "", "n", "r", "s", "t", "l", "nd", "st", "ng", "ck", "m"]
    vocab = set()
    while len(vocab) < 30000:
        n = rng.choice((1, 1, 2, 2, 2, 3, 3, 4))
        vocab.add("".join(rng.choice(onsets) + rng.choice(nuclei) + rng.choice(codas)
                          for _ in range(n)))
    vocab = sorted(vocab)
    vocab.sort(key=lambda w: len(w) + rng.uniform(-4, 4))
    def zipf(n, s):
        cum, total = [], 0.0
        for rank in range(n):
            total += 1.0 / (rank + 1) ** s
            cum.append(total)
        return cum
    word_cum = zipf(len(vocab), 1.05)
    phrases = [" ".join(rng.choices(vocab, cum_weights=word_cum, k=rng.randint(2, 5)))
               for _ in range(3000)]
    phrase_cum = zipf(len(phrases), 0.9)
    out = open(path, "w", encoding="ascii", newline="\n")
    written = 0
    while written < size:
        words = rng.choices(vocab, cum_weights=word_cum, k=200000)
        common = rng.choices(phrases, cum_weights=phrase_cum, k=200000)
        for j in range(0, len(words), 4):
            words[j] = common[j]
        parts, i = [], 0
        while i < len(words):
            n = rng.randint(3, 16)
            s = words[i:i + n]
            i += n
            if len(s) > 6 and rng.random() < 0.4:
                s[rng.randint(2, len(s) - 3)] += ","
            s[0] = s[0].capitalize()
            parts.append(" ".join(s) + rng.choice((".", ".", ".", "?", "!", ";")))
            parts.append("\n\n" if rng.random() < 0.15 else " ")
        block = "".join(parts)[:size - written]
        out.write(block)
        written += len(block)
    out.close()

main(sys.argv[1], int(sys.argv[2]))
