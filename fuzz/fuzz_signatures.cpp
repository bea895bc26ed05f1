// Signature files of any bytes: at most a thousand candidates, each a
// stripped, non-empty piece of at most 98 characters that is no comment.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"
#include "reply/signatures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchDir() + "KSSIGS.TXT";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  SignatureIndex index;
  if (!LoadSignatureIndex(path, &index)) return 0;
  if (index.positions.size() > kMaxSignatures) std::abort();
  for (size_t i = 0; i < index.positions.size(); ++i) {
    if (index.positions[i] < 0 || static_cast<size_t>(index.positions[i]) >= size) std::abort();
    std::string line = SignatureLineAt(index, i, kSignaturePiece);
    if (line.empty() || line.size() > kSignaturePiece) std::abort();
    if (static_cast<unsigned char>(line.front()) <= ' ') std::abort();
    if (static_cast<unsigned char>(line.back()) <= ' ') std::abort();
    if (line.size() != StripSignatureBlanks(line).size()) std::abort();
  }
  ReleaseSignatureIndex(&index);
  return 0;
}
