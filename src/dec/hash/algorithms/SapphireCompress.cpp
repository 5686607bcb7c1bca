/*
 * Hashes by stirring a card permutation with each input byte; the registers carry the result
 * forward. SapphireReset must come first, SapphireAdd may follow in pieces of any size, and
 * SapphireFinish draws the digest by feeding zeros and taking the Cipher register after each.
 * Finishing changes the state, so a new message needs another reset.
 */
#include "dec/hash/algorithms/SapphireCompress.h"

#include <cstddef>

namespace {

inline void AddByte(TSapphireState& s, std::uint8_t b) {
  std::uint32_t* cards = s.Cards;
  auto at = [](std::uint32_t i) { return i & 0xff; };
  s.Ratchet = at(s.Ratchet + cards[s.Rotor]);
  s.Rotor = at(s.Rotor + 1);
  // Four cards move in a ring. Each assignment fills the slot just vacated, so the cards stay a
  // permutation even when registers coincide.
  const std::uint32_t t = cards[s.Cipher];
  cards[s.Cipher] = cards[s.Ratchet];
  cards[s.Ratchet] = cards[s.Plain];
  cards[s.Plain] = cards[s.Rotor];
  cards[s.Rotor] = t;
  s.Avalanche = at(s.Avalanche + cards[t]);
  // The right side still needs the previous Cipher and Plain, so Plain is replaced last.
  s.Cipher = b ^ cards[at(cards[s.Ratchet] + cards[s.Rotor])] ^
             cards[cards[at(cards[s.Plain] + cards[s.Cipher] + cards[s.Avalanche])]];
  s.Plain = b;
}

}  // namespace

void SapphireReset(TSapphireState& s) {
  for (std::uint32_t i = 0; i < 256; ++i) s.Cards[i] = 255 - i;
  s.Rotor = 1, s.Ratchet = 3, s.Avalanche = 5, s.Plain = 7, s.Cipher = 11;
}

void SapphireAdd(TSapphireState& s, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) AddByte(s, data[i]);
}

void SapphireFinish(TSapphireState& s, std::uint8_t digest[SapphireMaxDigestSize]) {
  for (int i = 255; i >= 0; --i) AddByte(s, static_cast<std::uint8_t>(i));
  for (int i = 0; i < SapphireMaxDigestSize; ++i) {
    AddByte(s, 0);
    digest[i] = static_cast<std::uint8_t>(s.Cipher);
  }
}
