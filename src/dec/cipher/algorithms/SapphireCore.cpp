/*
 * Shuffles 256 cards with the key, then for each data byte moves four cards and XORs the input
 * with a byte looked up through the permutation. The last plain and cipher bytes feed back into
 * the state, so Encrypt and Decrypt record them in the same roles to stay in step. SetKey must
 * come first, and the state carries over between calls.
 */
#include "dec/cipher/algorithms/SapphireCore.h"

#include <utility>

namespace sapphire {
namespace {

using Byte = std::uint8_t;

// A key-driven pseudo-random value in 0 .. limit for shuffling the cards.
struct KeyRandom {
  const Byte* key;
  std::size_t size;
  std::size_t pos = 0;
  Byte sum = 0;

  Byte Next(const State& s, unsigned limit) {
    if (limit == 0) return 0;
    // The mask is the smallest run of one bits covering limit: for limit 5 it grows 1, 3, 7, and
    // draws of 6 or 7 are repeated.
    unsigned mask = 1;
    while (mask < limit) mask = (mask << 1) + 1;
    unsigned value;
    int retries = 0;
    do {
      sum = static_cast<Byte>(s.Cards[sum] + key[pos++]);
      if (pos >= size) {
        pos = 0;
        // Adding the size at each wrap keeps the key 1, 1 from acting like the key 1.
        sum = static_cast<Byte>(sum + size);
      }
      value = mask & sum;
      // From the twelfth draw on the value is reduced below limit, which guarantees that the loop
      // ends.
      if (++retries > 11) value %= limit;
    } while (value > limit);
    return static_cast<Byte>(value);
  }
};

// Advances the state by one byte and returns the key-stream byte; the caller then records
// the plain and cipher bytes.
inline Byte Step(State& s) {
  // The card at the old rotor is added; the lines below use the advanced rotor, which wraps from
  // 255 to 0.
  s.Ratchet = static_cast<Byte>(s.Ratchet + s.Cards[s.Rotor++]);
  // The four cards are only moved round in a cycle, so Cards remains a permutation.
  const Byte swap = s.Cards[s.LastCipher];
  s.Cards[s.LastCipher] = s.Cards[s.Ratchet];
  s.Cards[s.Ratchet] = s.Cards[s.LastPlain];
  s.Cards[s.LastPlain] = s.Cards[s.Rotor];
  s.Cards[s.Rotor] = swap;
  s.Avalanche = static_cast<Byte>(s.Avalanche + s.Cards[swap]);
  return s.Cards[static_cast<Byte>(s.Cards[s.Ratchet] + s.Cards[s.Rotor])] ^
         s.Cards[s.Cards[static_cast<Byte>(s.Cards[s.LastPlain] + s.Cards[s.LastCipher] +
                                           s.Cards[s.Avalanche])]];
}

}  // namespace

void SetKey(State& s, const std::uint8_t* key, std::size_t size) {
  // The shuffle always reads key[0], so an empty key has to be handled apart.
  if (size == 0) {
    for (int i = 0; i < 256; ++i) s.Cards[i] = static_cast<Byte>(255 - i);
    s.Rotor = 1;
    s.Ratchet = 3;
    s.Avalanche = 5;
    s.LastPlain = 7;
    s.LastCipher = 11;
    return;
  }
  for (int i = 0; i < 256; ++i) s.Cards[i] = static_cast<Byte>(i);
  KeyRandom random{key, size};
  for (int i = 255; i >= 0; --i)
    std::swap(s.Cards[i], s.Cards[random.Next(s, static_cast<unsigned>(i))]);
  s.Rotor = s.Cards[1];
  s.Ratchet = s.Cards[3];
  s.Avalanche = s.Cards[5];
  s.LastPlain = s.Cards[7];
  s.LastCipher = s.Cards[random.sum];
  random.sum = 0;
}

void Encrypt(State& s, const void* source, void* dest, std::size_t size) {
  const auto* in = static_cast<const Byte*>(source);
  auto* out = static_cast<Byte*>(dest);
  for (std::size_t n = 0; n < size; ++n) {
    const Byte plain = in[n];
    const Byte cipher = plain ^ Step(s);
    // Recorded after Step, which needs the previous pair.
    s.LastPlain = plain;
    s.LastCipher = cipher;
    out[n] = cipher;
  }
}

void Decrypt(State& s, const void* source, void* dest, std::size_t size) {
  const auto* in = static_cast<const Byte*>(source);
  auto* out = static_cast<Byte*>(dest);
  for (std::size_t n = 0; n < size; ++n) {
    const Byte cipher = in[n];
    const Byte plain = cipher ^ Step(s);
    s.LastPlain = plain;
    s.LastCipher = cipher;
    out[n] = plain;
  }
}

}  // namespace sapphire
