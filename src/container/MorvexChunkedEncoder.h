#pragma once
// Encryption of data whose length is known only at its end, as it arrives: the compressed
// form of a file, straight from the compressor. The data is cut exactly as the cipher's
// stream encryption cuts a stream of that length (whole chunks, then a last piece of one
// byte up to a chunk, which takes the padding), so the ciphertext is the same byte for
// byte. The ciphertext reaches Dest in writes of about 1 MiB.

#include <cstddef>
#include <cstdint>

#include "dec/cipher/DECCipherFormats.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"
#include "platform/Stream.h"

class TChunkedEncoder {
 public:
  // The cipher is initialised by the caller and belongs to the encoder until Finish.
  TChunkedEncoder(TDECFormattedCipher& cipher, TStream& dest);
  TChunkedEncoder(const TChunkedEncoder&) = delete;
  TChunkedEncoder& operator=(const TChunkedEncoder&) = delete;

  void Add(const std::uint8_t* data, std::size_t size);
  // Encrypts the last piece and writes what is left; returns the length of the data. The
  // data must not be empty (a compressed stream never is).
  std::int64_t Finish();
  std::int64_t ChunkLength() const { return chunk_; }

 private:
  void EncodeChunk();
  void Write(bool all);

  TDECFormattedCipher& cipher_;
  TStream& dest_;
  const std::int64_t chunk_;
  TSecretBytes pending_;     // plaintext not yet encrypted: at most one chunk after Add
  TBytes piece_;             // the ciphertext of one chunk
  TBytes out_;               // ciphertext not yet written
  std::int64_t length_ = 0;  // of the data added
};
