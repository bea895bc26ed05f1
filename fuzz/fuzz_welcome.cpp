// Welcome files of any bytes through DisplayTextFile and the console
// renderer, on the headless backend with a key always waiting.
#include <cstdint>
#include <fstream>
#include <string>

#include "config/reader_config.h"
#include "fuzz_scratch.h"
#include "packet/open_packet.h"
#include "ui/headless.h"

namespace {

class AlwaysKeyBackend : public HeadlessBackend {
 public:
  int next = key::Space;
  int ReadKey(int, int*, int*) override { return next; }
};

AlwaysKeyBackend& Backend() {
  static AlwaysKeyBackend* backend = [] {
    auto* b = new AlwaysKeyBackend;
    ui_init(b);
    return b;
  }();
  return *backend;
}

std::string WelcomePath() {
  return FuzzScratchDir() + "WELCOME.TXT";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AlwaysKeyBackend& backend = Backend();
  if (size == 0) return 0;
  // The first byte picks the key answering every wait and the options.
  backend.next = (data[0] & 1) ? key::Esc : key::Space;
  gConfig.cfg.options = (data[0] & 2) ? optNoiseOnErrors : 0;
  std::ofstream(WelcomePath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  DisplayTextFile(WelcomePath());
  ui_console_write(reinterpret_cast<const char*>(data + 1), size - 1);
  ui_flush();
  return 0;
}
