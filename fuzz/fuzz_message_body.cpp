// Reading any bytes as a message text, with any kludge: the result is UTF-8
// (but for the two marks a CP437 text keeps), holds no tab, and without
// its control lines holds none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "packet/message_body.h"
#include "platform/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool withControlLines = (data[0] & 1) != 0;
  std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
  MessageBody body = DecodeMessageBody(raw, withControlLines);
  const std::string& text = body.text;
  if (text.find('\t') != std::string::npos) std::abort();
  for (size_t i = 0; i < text.size();) {
    platform::TextUnit unit = platform::NextTextUnit(text, i);
    if (unit.raw &&
        !(body.charset == platform::Charset::kCp437 && (unit.cp == 0x8D || unit.cp == 0xFF)))
      std::abort();
    if (unit.length < 1) std::abort();
    i += static_cast<size_t>(unit.length);
  }
  if (!withControlLines) {
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\r', start);
      if (end == std::string::npos) end = text.size();
      if (IsControlLine(std::string_view(text).substr(start, end - start))) std::abort();
      start = end + 1;
    }
  }
  platform::Utf8ToLocale(text);
  return 0;
}
