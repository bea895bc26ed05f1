// Line breaking of arbitrary texts: no shown line is wider than 80 columns, the
// table stays inside the text, and colouring reads only the line's bytes.
#include <cstdint>
#include <cstdlib>

#include "config/reader_config.h"
#include "platform/charset.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"

namespace {

// The area session the target hands to the reader's operations.
AreaSession fuzzArea;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzArea = AreaSession{};
  // The buffer is exactly the text and the byte after it, as loading leaves
  // it, so any read or write beyond shows up under the address sanitizer.
  fuzzArea.message.text.assign(data, data + size);
  fuzzArea.message.text.push_back(0);
  fuzzArea.message.header.textLength = static_cast<int32_t>(size);
  BuildLineTable(fuzzArea.message);
  const auto& table = fuzzArea.message.lineTable;
  if (table.size() == 1) std::abort();
  if (size <= 1 && !table.empty()) std::abort();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] < 0 || table[i] > static_cast<int32_t>(size)) std::abort();
    if (i > 0 && table[i] < table[i - 1]) std::abort();
  }
  for (int k = 0; k < fuzzArea.message.lineCount(); ++k) {
    if (platform::TextColumns(ShownLine(fuzzArea.message, k)) > 80) std::abort();
    LineColour(fuzzArea.message, k);
  }
  return 0;
}
