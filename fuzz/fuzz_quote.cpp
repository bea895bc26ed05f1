// Quoting arbitrary texts: the line starts stay inside the text and never
// go back, and no quoted line runs past its prefix, the width of an already
// quoted line and one joined line end. The same bytes as an author's name
// and as a quote header template give a short prefix and a bounded header.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "reply/quote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the text, so a read past its end shows up under the address
  // sanitizer.
  std::vector<uint8_t> text(data, data + size);
  auto length = static_cast<int32_t>(size);
  std::vector<int32_t> starts = SplitQuoteLines(text.data(), length);
  if (size <= 1 && !starts.empty()) std::abort();
  if (size > 1 && (starts.size() < 2 || starts[0] != 0)) std::abort();
  for (size_t i = 0; i < starts.size(); ++i) {
    if (starts[i] < 0 || starts[i] > length) std::abort();
    if (i > 0 && starts[i] < starts[i - 1]) std::abort();
  }

  std::string raw(data, data + size);
  std::string prefix = QuotePrefix(raw);
  if (prefix.size() > 7) std::abort();
  std::string quote = QuoteLines(text.data(), length, prefix);
  constexpr size_t kWidest = 7 + 81 + 1;
  size_t lineStart = 0;
  while (lineStart < quote.size()) {
    size_t end = quote.find("\r\n", lineStart);
    if (end == std::string::npos) std::abort();
    if (end - lineStart > kWidest) std::abort();
    lineStart = end + 2;
  }

  FtiRecord header;
  header.from.set(raw);
  header.subject.set(raw);
  if (ExpandQuoteHeader(raw, header).size() > kMaxQuoteHeader) std::abort();
  if (ReplySubject(header.subject.str()).size() > 71) std::abort();
  return 0;
}
