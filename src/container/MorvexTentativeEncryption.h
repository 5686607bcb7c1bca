#pragma once
// The tentative encryption of an input whose compression waits for its entropy.
//
// The entropy test needs the whole input before the flags byte can be written. Rather than
// wait for it, the writer encrypts the input as though it stays uncompressed while the
// entropy is counted on another thread, and starts again, compressed, only when the entropy
// says so. The contract, for one attempt of the writer:
//   - the writer encrypts with EncodeProgress() as the encryption's progress event, and
//     calls Settle() once the encryption has ended;
//   - as soon as the verdict is compression, either of them raises TTentativeEncryptionAbandoned
//     (from inside the encryption, or from Settle): the writer discards what it wrote and
//     writes the container again, compressed;
//   - otherwise what was written stands, and Settle() returns.
// The reports come as from the sequential steps: first the entropy test's, then, once the
// verdict is in, those of the encryption, which starts at the point it has reached. An
// abandoned encryption reports nothing more.

#include <cstdint>
#include <optional>

#include "dec/core/DECTypes.h"
#include "util/MorvexBackgroundEntropy.h"
#include "util/MorvexProgress.h"

// Whether an input of this entropy (bits per byte) is worth compressing.
bool EntropyAsksForCompression(long double entropy);

// Raised through the encryption when the entropy asks for compression after all.
struct TTentativeEncryptionAbandoned {};

class TTentativeEncryption {
 public:
  // Without MayCompress the verdict is always "uncompressed" (the sub-format cannot say
  // otherwise); the entropy is still counted and reported.
  TTentativeEncryption(TBackgroundEntropy& entropy, const TMvProgressEvent& onProgress,
                       bool mayCompress)
      : entropy_(entropy), onProgress_(onProgress), mayCompress_(mayCompress) {}

  TDECProgressEvent EncodeProgress();
  // After the encryption: the verdict, and the encryption's reports if it had any.
  void Settle();

 private:
  void Decide();
  void Forward(std::int64_t end, std::int64_t pos, TDECProgressState state);

  TBackgroundEntropy& entropy_;
  const TMvProgressEvent& onProgress_;
  const bool mayCompress_;
  std::optional<bool> verdict_;
  std::optional<std::int64_t> encodeEnd_;
};
