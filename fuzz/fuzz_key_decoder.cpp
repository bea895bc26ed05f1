// Raw terminal bytes: every key taken consumes bytes and stays inside the
// input, accepted keys are 16-bit codes, and decoding always gets through.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    KeyDecodeResult r = DecodeKeyBytes(rest, true);
    if (r.status == KeyDecodeStatus::kNeedMore) std::abort();  // input has ended
    if (r.length == 0 || r.length > rest.size()) std::abort();
    if (r.status == KeyDecodeStatus::kAccepted && (r.code < 0 || r.code > 0xFFFF)) std::abort();
    DecodeKeyBytes(rest, false);
    rest.remove_prefix(r.length);
  }
  return 0;
}
