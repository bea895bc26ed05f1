// Splitting command lines into words and expanding their wildcards.
#include <algorithm>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

namespace platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// A word with, for each character, whether it came from the user's text
// (and so may be a wildcard) or from a literal value.
struct Word {
  std::string text;
  // As long as `text`, position by position; Add keeps the two in step.
  std::vector<bool> wild;

  void Add(char c, bool fromText) {
    text += c;
    wild.push_back(fromText);
  }
};

// Refers to the caller's string, which must outlive the piece.
struct Piece {
  const std::string& text;
  bool literal;
};

// A template, so that it takes both CommandLine's own pieces and the local Piece, which share the
// members `text` and `literal`. Words beyond maxWords are dropped.
template <typename Pieces>
std::vector<Word> Split(const Pieces& pieces, int maxWords) {
  std::vector<Word> words;
  Word word;
  bool inWord = false;
  char quote = 0;  // the quote a quoted run began with
  auto full = [&] { return static_cast<int>(words.size()) >= maxWords; };
  auto finish = [&] {
    if (inWord && !full()) words.push_back(word);
    word = Word();
    inWord = false;
  };
  for (const auto& piece : pieces) {
    if (piece.literal) {
      // Blanks and quotes in a literal neither split nor vanish, and an empty literal still makes
      // a word. It joins text touching it on either side.
      for (char c : piece.text) word.Add(c, false);
      inWord = true;
      continue;
    }
    for (char c : piece.text) {
      if (!quote && IsBlank(c)) {
        // In a run of blanks, the later ones find inWord false and add no empty words.
        finish();
      } else if ((c == '"' || c == '\'') && (!quote || quote == c)) {
        // A quote mark is dropped but starts a word, so "" gives an empty argument. The other kind
        // of quote inside a quoted run is an ordinary character.
        quote = quote ? 0 : c;
        inWord = true;
      } else {
        // What single quotes hold is taken as it reads, as a shell does.
        word.Add(c, quote != '\'');
        inWord = true;
      }
    }
  }
  finish();
  return words;
}

// Looks behind the last separator only; a '*' in a directory name does not count.
bool HasWildcardName(const Word& word) {
  size_t slash = word.text.rfind(kSeparator);
  for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < word.text.size(); ++i) {
    if (word.wild[i] && (word.text[i] == '*' || word.text[i] == '?')) return true;
  }
  return false;
}

std::vector<std::string> Expand(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (size_t i = 0; i < words.size(); ++i) {
    const Word& word = words[i];
    std::vector<DirEntry> matches;
    // The first word is the program and is left unexpanded.
    if (i > 0 && HasWildcardName(word)) matches = SearchDirectoryMasked(word.text, word.wild);
    // A pattern that matches nothing is passed on as typed.
    if (matches.empty()) {
      out.push_back(word.text);
      continue;
    }
    std::string dir = DirectoryPart(word.text);
    for (const DirEntry& entry : matches) out.push_back(dir + entry.name);
  }
  return out;
}

std::vector<std::string> Texts(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& w : words) out.push_back(w.text);
  return out;
}

}  // namespace

CommandLine& CommandLine::Text(const std::string& text) {
  pieces_.push_back({text, false});
  return *this;
}

CommandLine& CommandLine::Literal(const std::string& value) {
  pieces_.push_back({value, true});
  return *this;
}

std::string CommandLine::Shown() const {
  std::string shown;
  for (const auto& piece : pieces_) shown += piece.text;
  return shown;
}

std::vector<std::string> CommandLine::Words(int maxWords) const {
  return Expand(Split(pieces_, maxWords));
}

// For "~/bin/ed -x" the expanded "~/bin/ed" becomes a literal, so a home directory with a blank in
// it stays within one word. The text " -x" keeps its blank, which ends that word.
CommandLine ProgramLine(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string::npos || line[start] != '~') return CommandLine(line);
  const size_t end = std::min(line.find_first_of(" \t\n", start), line.size());
  CommandLine command;
  command.Literal(ExpandHome(line.substr(start, end - start)));
  command.Text(line.substr(end));
  return command;
}

std::vector<std::string> SplitCommandLine(const std::string& line, int maxWords) {
  return Texts(Split(std::vector<Piece>{{line, false}}, maxWords));
}

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& words) {
  std::vector<Word> flagged;
  for (const std::string& text : words)
    flagged.push_back({text, std::vector<bool>(text.size(), true)});
  return Expand(flagged);
}

// The quotes make Split read a path with blanks as one word.
std::string QuoteIfNeeded(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace platform
