// The ANSI view and the console renderer on arbitrary texts, headless.
#include <cstdint>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "reader/reader_ops.h"
#include "ui/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessBackend* backend = FuzzBackend();
  gConfig = ConfigState{};
  gConfig.cfg.options = 0;
  gReader = ReaderState{};
  gReader.messageText.assign(data, data + size);
  // textLength leaves out this extra byte: 3 input bytes give a buffer of 4 and a length of 3.
  gReader.messageText.push_back(0);
  gReader.currentHeader.textLength = static_cast<int32_t>(size);
  BuildLineTable();
  // Queued before the view starts, so a key is there to end it.
  backend->PushKey(key::Esc);
  ViewAnsi();
  ui_console_write(reinterpret_cast<const char*>(data), size);
  ui_flush();
  return 0;
}
