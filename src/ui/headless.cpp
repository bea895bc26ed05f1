/*
 * Plays a scripted queue of keys to the UI and keeps the last presented screen so that a test can
 * read it as text. The Push methods append to keys_ and ReadKey takes from its front, while
 * Present replaces the cells that RowText and ScreenText render. Size changes wait in the same
 * queue as keys, so they happen at their place in the script. Once the queue is empty, ReadKey
 * counts the reads that find nothing and aborts when too many come in a row.
 */
#include "ui/headless.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace {

// Timed-out reads in a row before a test counts as stuck in a polling loop.
constexpr int kTimedOutFactor = 100;

// Script entries that change the terminal's size instead of typing a key.
constexpr int kShrink = -10;
constexpr int kEnlarge = -11;
// Unlike the two above, this one reaches ReadKey's caller, as key::Resize; its Input holds the new
// row count in row.
constexpr int kResize = -12;

struct NamedKey {
  const char* name;  // lower case, without hyphens
  int code;
};

// Names must be spelled as Normalise leaves them: an entry with a capital, hyphen or underscore
// would never match.
constexpr NamedKey kNamedKeys[] = {
    {"esc", key::Esc},
    {"escape", key::Esc},
    {"enter", key::Enter},
    {"return", key::Enter},
    {"keypadenter", key::KeypadEnter},
    {"ctrlenter", key::CtrlEnter},
    {"backspace", key::Backspace},
    {"bs", key::Backspace},
    {"tab", key::Tab},
    {"shifttab", key::ShiftTab},
    {"space", key::Space},
    {"up", key::Up},
    {"down", key::Down},
    {"left", key::Left},
    {"right", key::Right},
    {"pgup", key::PgUp},
    {"pageup", key::PgUp},
    {"pgdn", key::PgDn},
    {"pagedown", key::PgDn},
    {"home", key::Home},
    {"end", key::End},
    {"ins", key::Ins},
    {"insert", key::Ins},
    {"del", key::Del},
    {"delete", key::Del},
    {"greyplus", key::GreyPlus},
    {"greyminus", key::GreyMinus},
    {"ctrlleft", key::CtrlLeft},
    {"ctrlright", key::CtrlRight},
    {"ctrlhome", key::CtrlHome},
    {"ctrlend", key::CtrlEnd},
    {"ctrlpgup", key::CtrlPgUp},
    {"ctrlpgdn", key::CtrlPgDn},
    {"mouseclick", key::MouseClick},
    {"click", key::MouseClick},
    {"mouseclick2", key::MouseClick2},
    {"mousecancel", key::MouseCancel},
    {"rightclick", key::MouseCancel},
    {"mousecancel2", key::MouseCancel2},
    {"mousecancel3", key::MouseCancel3},
    {"wheelup", key::WheelUp},
    {"wheeldown", key::WheelDown},
};

std::string Normalise(const std::string& word) {
  std::string out;
  for (char ch : word)
    if (ch != '-' && ch != '_')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// "f1".."f10" after an optional modifier: the function key's number, else 0.
int FunctionNumber(const std::string& name) {
  // At most two digits, so n cannot overflow.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f') return 0;
  int n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    n = n * 10 + (name[i] - '0');
  }
  // "f0" and "f13" give 0, "f12" gives 12.
  return n >= 1 && n <= 12 ? n : 0;
}

int FunctionKey(const std::string& prefix, int n) {
  KeyVariants v = FunctionKeyVariants(n);
  return prefix.empty() ? v.plain : prefix == "shift" ? v.shift : prefix == "ctrl" ? v.ctrl : v.alt;
}

// Expects the "0x" already checked by the caller. One to four digits keep the result within
// 0..0xFFFF, so -1 is free to mean malformed: "0x1C0D" runs 1, 28, 448, 7181.
int ParseHex(const std::string& word) {
  if (word.size() < 3 || word.size() > 6) return -1;
  int value = 0;
  for (size_t i = 2; i < word.size(); ++i) {
    auto c = static_cast<unsigned char>(word[i]);
    if (!std::isxdigit(c)) return -1;
    value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return value;
}

bool ParseClick(const std::string& spec, int rows, int* row, int* col) {
  int r = 0, c = 0;
  char extra = 0;
  // The %c catches trailing characters: "5,72x" converts three items and fails, as does "5" with
  // one.
  if (std::sscanf(spec.c_str(), "%d,%d%c", &r, &c, &extra) != 2) return false;
  if (r < 0 || r >= rows || c < 0 || c >= kKitCols) return false;
  *row = r;
  *col = c;
  return true;
}

}  // namespace

int ParseKeyName(const std::string& word) {
  if (word.empty()) return -1;
  // Must come before Normalise, which would fold "Y" into "y" and drop a lone "-".
  if (word.size() == 1) return KeyCodeForChar(static_cast<uint8_t>(word[0]));
  if (word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) return ParseHex(word);
  std::string name = Normalise(word);
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.code;
  // "shiftf3" fails with the empty prefix, then matches "shift" and leaves "f3", giving 3.
  for (const char* prefix : {"", "shift", "ctrl", "alt"}) {
    std::string p = prefix;
    if (name.compare(0, p.size(), p) != 0) continue;
    if (int n = FunctionNumber(name.substr(p.size()))) return FunctionKey(p, n);
  }
  if (name.size() == 4 && name.compare(0, 3, "alt") == 0) {
    // AltKeyCode says 0 for no key; callers here test for a negative code.
    int code = AltKeyCode(name[3]);
    return code ? code : -1;
  }
  // Ctrl with a letter is its control character: 'x' - 'a' + 1 = 24.
  if (name.size() == 5 && name.compare(0, 4, "ctrl") == 0 &&
      std::isalpha(static_cast<unsigned char>(name[4])))
    return KeyCodeForChar(static_cast<uint8_t>(name[4] - 'a' + 1));
  return -1;
}

bool HeadlessBackend::PushKeys(const std::string& script) {
  // Entries collect here first, so a bad word late in the script leaves keys_ untouched.
  std::vector<Input> parsed;
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    if (word.compare(0, 5, "Text:") == 0) {
      // Goes byte by byte and keeps case. Words end at blanks, so a space in the text needs its
      // own "Space" word.
      for (size_t i = 5; i < word.size(); ++i)
        parsed.push_back({KeyCodeForChar(static_cast<uint8_t>(word[i])), 0, 0});
      continue;
    }
    if (word.compare(0, 6, "Click:") == 0) {
      int row, col;
      // Checked against rows_ as it is now; a Resize earlier in the same script has not been
      // played yet.
      if (!ParseClick(word.substr(6), rows_, &row, &col)) return false;
      parsed.push_back({key::MouseClick, row, col});
      continue;
    }
    if (word.compare(0, 7, "Resize:") == 0) {
      // atoi gives 0 for a non-number, which the next test rejects.
      int rows = std::atoi(word.c_str() + 7);
      if (rows < 1) return false;
      parsed.push_back({kResize, rows, 0});
      continue;
    }
    if (word == "Shrink" || word == "Enlarge") {
      parsed.push_back({word == "Shrink" ? kShrink : kEnlarge, 0, 0});
      continue;
    }
    int code = ParseKeyName(word);
    if (code < 0) return false;
    parsed.push_back({code, 0, 0});
  }
  keys_.insert(keys_.end(), parsed.begin(), parsed.end());
  return true;
}

void HeadlessBackend::PushKey(int code) {
  keys_.push_back({code, 0, 0});
}

// Queues the position as given, without the range check that "Click:" words get.
void HeadlessBackend::PushClick(int row, int col) {
  keys_.push_back({key::MouseClick, row, col});
}

std::string HeadlessBackend::RowText(int row) const {
  std::string out;
  if (row < 0 || row >= rows_) return out;
  // As a UTF-8 terminal shows the row: the right half of a wide character
  // adds nothing.
  for (int c = 0; c < kKitCols; ++c) {
    const Cell& cell = CellAt(row, c);
    // A nonzero uc takes precedence; otherwise the CP437 byte in ch is converted.
    if (cell.uc != kWideTail)
      platform::AppendUtf8(out, cell.uc ? cell.uc : platform::Cp437ToUnicode(cell.ch));
  }
  return out;
}

std::string HeadlessBackend::ScreenText() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    out += RowText(r);
    out += '\n';
  }
  return out;
}

// rows_ is declared before cells_, so the buffer is sized from the raised row count.
HeadlessBackend::HeadlessBackend(int rows)
    : rows_(std::max(rows, kMinRows)), cells_(static_cast<size_t>(rows_ * kKitCols)) {}

void HeadlessBackend::Present(const Cell* cells, int rows, int cursorRow, int cursorCol,
                              int cursorShape) {
  rows_ = rows;
  // Copies the cells, so later reads do not depend on the caller's buffer.
  cells_.assign(cells, cells + static_cast<size_t>(rows * kKitCols));
  cursorRow_ = cursorRow;
  cursorCol_ = cursorCol;
  cursorShape_ = cursorShape;
  ++presents_;
}

int HeadlessBackend::ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) {
  // These entries yield no key, so a run of them is consumed before the read is answered, and the
  // last one decides hidden_.
  while (!keys_.empty() && (keys_.front().code == kShrink || keys_.front().code == kEnlarge)) {
    hidden_ = keys_.front().code == kShrink;
    keys_.pop_front();
  }
  if (!keys_.empty()) {
    Input in = keys_.front();
    keys_.pop_front();
    // Any delivered entry restarts both counts, which is what makes the limits mean "in a row".
    exhausted_ = 0;
    timedOut_ = 0;
    if (in.code == kResize) {
      // The minimum is applied on playback: PushKeys accepts "Resize:10", and it gives kMinRows
      // rows.
      rows_ = std::max(in.row, kMinRows);
      return key::Resize;
    }
    if (in.code == key::MouseClick || in.code == key::MouseClick2) {
      if (mouseRow) *mouseRow = in.row;
      if (mouseCol) *mouseCol = in.col;
    }
    return in.code;
  }
  // With the default limit of 200, the 201st endless wait or the 20001st timed one aborts. A zero
  // timeout is a plain poll and is not counted.
  bool stuck = false;
  if (timeoutMs < 0)
    stuck = ++exhausted_ > exhaustedLimit;
  else if (timeoutMs > 0)
    stuck = ++timedOut_ > exhaustedLimit * kTimedOutFactor;
  if (stuck) {
    std::fprintf(stderr, "headless backend: the key script ran out; screen:\n%s",
                 ScreenText().c_str());
    std::abort();
  }
  // A timed read or poll reports no key as -1; an endless wait has to return a key, so it gets
  // Esc.
  return timeoutMs >= 0 ? -1 : key::Esc;
}

void HeadlessBackend::WaitKeySuspended() {
  ++suspendedWaits_;
  // Going through ReadKey applies the same queue handling and stuck check; the key itself is
  // dropped.
  ReadKey(-1, nullptr, nullptr);
}
