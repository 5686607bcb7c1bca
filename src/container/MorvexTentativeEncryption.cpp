#include "container/MorvexTentativeEncryption.h"

#include "container/MorvexMessages.h"
#include "container/MorvexProgressBridge.h"

namespace {

// Below this many bits per byte, compression pays.
constexpr long double kCompressibleEntropy = 7.5L;

}  // namespace

bool EntropyAsksForCompression(long double entropy) { return entropy < kCompressibleEntropy; }

TDECProgressEvent TTentativeEncryption::EncodeProgress() {
  return [this](std::int64_t end, std::int64_t pos, TDECProgressState state) {
    if (verdict_) {
      if (!*verdict_) Forward(end, pos, state);  // else abandoned: silent on the way out
      return;
    }
    if (state == TDECProgressState::Started) encodeEnd_ = end;
    // The last report, also on the way out of a failure: the verdict waits for Settle.
    if (state == TDECProgressState::Finished) return;
    // The encryption keeps behind half of what the entropy test has counted, so the
    // verdict comes with half the input or more still to encrypt: the encryption reports
    // most of its work as it does it, and a verdict for compression wastes little.
    if (!entropy_.ReportUntilCounted(2 * pos)) return;
    Decide();
    Forward(end, 0, TDECProgressState::Started);
    if (state != TDECProgressState::Started) Forward(end, pos, state);
  };
}

void TTentativeEncryption::Settle() {
  if (verdict_) return;
  Decide();
  if (encodeEnd_) ReportCompletedStep(onProgress_, STaskEncode, *encodeEnd_);
}

void TTentativeEncryption::Decide() {
  verdict_ = mayCompress_ && EntropyAsksForCompression(entropy_.Result());
  if (*verdict_) throw TTentativeEncryptionAbandoned{};
}

void TTentativeEncryption::Forward(std::int64_t end, std::int64_t pos, TDECProgressState state) {
  if (onProgress_) onProgress_(end, pos, STaskEncode, static_cast<TMvProgressState>(state));
}
