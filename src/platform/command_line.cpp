// Splitting command lines into words and expanding their wildcards.
#include "platform/files.h"
#include "platform/process.h"

namespace platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line, int maxWords) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size() && static_cast<int>(words.size()) < maxWords) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        word += line[i];
      }
    }
    words.push_back(word);
  }
  return words;
}

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (i == 0 || FileNamePart(word).find_first_of("*?") == std::string::npos) {
      out.push_back(word);
      continue;
    }
    std::vector<DirEntry> matches = SearchDirectory(word);
    if (matches.empty()) {
      out.push_back(word);
      continue;
    }
    std::string dir = DirectoryPart(word);
    for (const DirEntry& entry : matches) out.push_back(dir + entry.name);
  }
  return out;
}

std::string QuoteIfNeeded(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace platform
