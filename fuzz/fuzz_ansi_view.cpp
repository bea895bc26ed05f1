// The ANSI view and the console renderer on arbitrary texts, headless.
#include <cstdint>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "ui/keys.h"

namespace {

// The area session the target hands to the reader's operations.
AreaSession fuzzArea;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessBackend* backend = FuzzBackend();
  gConfig = ConfigState{};
  gConfig.cfg.options = 0;
  fuzzArea = AreaSession{};
  fuzzArea.message.text.assign(data, data + size);
  fuzzArea.message.text.push_back(0);
  fuzzArea.message.header.textLength = static_cast<int32_t>(size);
  BuildLineTable(fuzzArea.message);
  backend->PushKey(key::Esc);
  ViewAnsi(fuzzArea.message);
  ui_console_write(reinterpret_cast<const char*>(data), size);
  ui_flush();
  return 0;
}
