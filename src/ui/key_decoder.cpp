#include "ui/key_decoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "ui/keys.h"

namespace {

using Status = KeyDecodeStatus;

constexpr char kEsc = 0x1B;

// Keys that come with modifier variants, and their BIOS codes plain, with
// Shift, with Ctrl and with Alt.
enum Base { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
constexpr KeyVariants kNavigation[] = {
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
};

KeyVariants VariantsOf(int base) {
  return base >= kF1 ? FunctionKeyVariants(base - kF1 + 1) : kNavigation[base];
}

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). A PC
// keyboard reports one modifier per key: Ctrl wins over Alt over Shift.
int WithModifier(int base, int modifier) {
  KeyVariants v = VariantsOf(base);
  int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 4) return v.ctrl;
  if (bits & (2 | 8)) return v.alt;
  if (bits & 1) return v.shift;
  return v.plain;
}

KeyDecodeResult Accept(int code, size_t length) {
  return {Status::kAccepted, code, length};
}
KeyDecodeResult Reject(size_t length) {
  return {Status::kRejected, -1, length};
}
KeyDecodeResult NeedMore() {
  return {Status::kNeedMore, -1, 0};
}

int AltOfControl(uint8_t c) {
  switch (c) {
    case 0x0D:
      return 0x1C00;
    case 0x08:
    case 0x7F:
      return 0x0E00;
    case 0x09:
      return 0xA500;
    default:
      return -1;
  }
}

size_t Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

KeyDecodeResult DecodeUtf8(std::string_view b, bool inputEnded) {
  size_t n = Utf8Length(static_cast<uint8_t>(b[0]));
  if (n < 2) return Reject(1);
  if (b.size() < n) {
    for (size_t i = 1; i < b.size(); ++i) {
      if ((static_cast<uint8_t>(b[i]) & 0xC0) != 0x80) return Reject(i);
    }
    return inputEnded ? Reject(b.size()) : NeedMore();
  }
  char32_t cp = static_cast<uint8_t>(b[0]) & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    uint8_t c = static_cast<uint8_t>(b[i]);
    if ((c & 0xC0) != 0x80) return Reject(i);
    cp = (cp << 6) | (c & 0x3F);
  }
  int ch = cp >= 0x80 ? platform::UnicodeToCp437(cp) : -1;
  // The CP437 glyphs of the control codes are shown, never typed.
  if (ch < 0x80) return Reject(n);
  return Accept(KeyCodeForChar(static_cast<uint8_t>(ch)), n);
}

// Parameters of a CSI or SS3 sequence: "1;5" -> {1, 5}. A number past any
// a terminal sends (the bytes may come from anywhere) stops growing at
// kMaxParam.
constexpr int kMaxParam = 0xFFFF;
struct Params {
  int first = 0, second = 0;
  bool plain = true;  // digits and ';' only
};

Params ParseParams(std::string_view p) {
  Params out;
  int* target = &out.first;
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      *target = std::min(*target * 10 + (c - '0'), kMaxParam);
    } else if (c == ';' && target == &out.first) {
      target = &out.second;
    } else {
      out.plain = false;
    }
  }
  return out;
}

// Final byte of a letter-style sequence (CSI or SS3) -> key.
constexpr std::string_view kLetterFinals = "ABCDHFPQRS";
constexpr int kLetterBase[] = {kUp,  kDown, kRight,  kLeft,   kHome,
                               kEnd, kF1,   kF1 + 1, kF1 + 2, kF1 + 3};

int LetterKey(char final, int modifier) {
  if (final == 'E' || final == 'G') return 0x4C00;  // keypad centre
  if (final == 'Z') return key::ShiftTab;
  size_t at = kLetterFinals.find(final);
  return at == std::string_view::npos ? -1 : WithModifier(kLetterBase[at], modifier);
}

// Keys only keypad (application) mode sends with SS3, and the Ctrl-arrows
// of rxvt-style terminals.
struct Ss3Key {
  char final;
  int code;
};
constexpr Ss3Key kKeypad[] = {
    {'M', key::KeypadEnter}, {'k', key::GreyPlus}, {'m', key::GreyMinus}, {'j', 0x372A},
    {'o', 0xE02F},           {'n', 0x532E},        {'p', 0x5230},         {'q', 0x4F31},
    {'r', 0x5032},           {'s', 0x5133},        {'t', 0x4B34},         {'u', 0x4C35},
    {'v', 0x4D36},           {'w', 0x4737},        {'x', 0x4838},         {'y', 0x4939},
    {'a', 0x8D00},           {'b', 0x9100},        {'c', 0x7400},         {'d', 0x7300},
};

int KeypadKey(char final) {
  for (const Ss3Key& k : kKeypad) {
    if (k.final == final) return k.code;
  }
  return -1;
}

// ESC [ n ~ -> key (vt220 numbering; 7 and 8 are rxvt's Home and End).
constexpr int kNoKey = -1;
constexpr int kTildeBase[] = {
    kNoKey,  kHome,   kIns,    kDel,    kEnd,    kPgUp,    kPgDn,    kHome,  kEnd,
    kNoKey,  kNoKey,  kF1,     kF1 + 1, kF1 + 2, kF1 + 3,  kF1 + 4,  kNoKey, kF1 + 5,
    kF1 + 6, kF1 + 7, kF1 + 8, kF1 + 9, kNoKey,  kF1 + 10, kF1 + 11,
};

int TildeKey(int n, int modifier) {
  if (n < 0 || n >= static_cast<int>(std::size(kTildeBase)) || kTildeBase[n] == kNoKey) return -1;
  return WithModifier(kTildeBase[n], modifier);
}

constexpr int kCtrlModifier = 5, kShiftModifier = 2;

// A mouse report's button number -> the wheel's code, -1 for anything else.
// Shift, Alt and Ctrl held add 4, 8 and 16.
int WheelKey(int button) {
  switch (button & ~0x1C) {
    case 64:
      return key::WheelUp;
    case 65:
      return key::WheelDown;
    default:
      return -1;
  }
}

int CsiKey(std::string_view params, char final) {
  Params p = ParseParams(params);
  if (!p.plain) return -1;
  int modifier = p.second;
  switch (final) {
    case '~':
      return TildeKey(p.first, modifier);
    // rxvt: '^' Ctrl, '$' Shift, '@' Ctrl+Shift on the vt220 numbers.
    case '^':
    case '@':
      return TildeKey(p.first, kCtrlModifier);
    case '$':
      return TildeKey(p.first, kShiftModifier);
    case 'a':  // rxvt: Shift and the arrows
    case 'b':
    case 'c':
    case 'd':
      return LetterKey(static_cast<char>(final - 'a' + 'A'), kShiftModifier);
    default:
      return LetterKey(final, modifier);
  }
}

KeyDecodeResult AltKey(std::string_view b);

// b starts with ESC [.
KeyDecodeResult DecodeCsi(std::string_view b, bool inputEnded) {
  if (b.size() == 2) return inputEnded ? AltKey(b) : NeedMore();
  // Linux console F1-F5: ESC [ [ A ... E.
  if (b[2] == '[') {
    if (b.size() < 4) return inputEnded ? Reject(b.size()) : NeedMore();
    char c = b[3];
    return c >= 'A' && c <= 'E' ? Accept(FunctionKeyVariants(c - 'A' + 1).plain, 4) : Reject(4);
  }
  // Old-style mouse report: ESC [ M and three bytes, the first the button
  // plus 32. Curses takes the clicks; a wheel it left is still the wheel.
  if (b[2] == 'M') {
    if (b.size() < 6) return inputEnded ? Reject(b.size()) : NeedMore();
    int code = WheelKey(static_cast<uint8_t>(b[3]) - 32);
    return code >= 0 ? Accept(code, 6) : Reject(6);
  }
  size_t i = 2;
  while (i < b.size() && static_cast<uint8_t>(b[i]) >= 0x20 && static_cast<uint8_t>(b[i]) <= 0x3F)
    ++i;
  if (i == b.size()) return inputEnded ? Reject(b.size()) : NeedMore();
  uint8_t final = static_cast<uint8_t>(b[i]);
  if (final < 0x40 || final > 0x7E) return Reject(i);
  // SGR mouse report: ESC [ < button ; column ; row, M for a press.
  if (b[2] == '<') {
    std::string_view params = b.substr(3, i - 3);
    Params p = ParseParams(params.substr(0, params.find(';')));
    int code = final == 'M' && p.plain ? WheelKey(p.first) : -1;
    return code >= 0 ? Accept(code, i + 1) : Reject(i + 1);
  }
  int code = CsiKey(b.substr(2, i - 2), static_cast<char>(final));
  return code >= 0 ? Accept(code, i + 1) : Reject(i + 1);
}

// b starts with ESC O: keypad-mode keys, optionally "ESC O 5 D" style
// modifiers.
KeyDecodeResult DecodeSs3(std::string_view b, bool inputEnded) {
  size_t i = 2;
  while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i == b.size()) {
    if (b.size() == 2 && inputEnded) return AltKey(b);
    return inputEnded ? Reject(b.size()) : NeedMore();
  }
  Params p = ParseParams(b.substr(2, i - 2));
  int modifier = p.second ? p.second : p.first;
  int code = i == 2 ? KeypadKey(b[i]) : -1;
  if (code < 0) code = LetterKey(b[i], modifier);
  return code >= 0 ? Accept(code, i + 1) : Reject(i + 1);
}

// ESC and one more character: Alt + that key.
KeyDecodeResult AltKey(std::string_view b) {
  uint8_t c = static_cast<uint8_t>(b[1]);
  if (c >= 0x80) {
    size_t n = std::max<size_t>(Utf8Length(c), 1);
    return Reject(std::min(n + 1, b.size()));
  }
  if (c < 0x20 || c == 0x7F) {
    int code = AltOfControl(c);
    return code >= 0 ? Accept(code, 2) : Accept(key::Esc, 1);
  }
  int code = AltKeyCode(static_cast<char>(std::tolower(c)));
  return code ? Accept(code, 2) : Reject(2);
}

KeyDecodeResult DecodeEscape(std::string_view b, bool inputEnded) {
  if (b.size() == 1) return inputEnded ? Accept(key::Esc, 1) : NeedMore();
  if (b[1] == '[') return DecodeCsi(b, inputEnded);
  if (b[1] == 'O') return DecodeSs3(b, inputEnded);
  if (b[1] == kEsc) return Accept(key::Esc, 1);
  return AltKey(b);
}

}  // namespace

KeyDecodeResult DecodeKeyBytes(std::string_view bytes, bool inputEnded) {
  if (bytes.empty()) return inputEnded ? Reject(0) : NeedMore();
  uint8_t c = static_cast<uint8_t>(bytes[0]);
  if (c == kEsc) return DecodeEscape(bytes, inputEnded);
  // Terminals send DEL for the Backspace key.
  if (c == 0x7F) return Accept(key::Backspace, 1);
  if (c < 0x80) return Accept(KeyCodeForChar(c), 1);
  return DecodeUtf8(bytes, inputEnded);
}

namespace {

// Sequences common terminals send that terminfo entries often leave out.
constexpr const char* kCommonSequences[] = {
    "\x1b[1;5A",  "\x1b[1;5B",  "\x1b[1;5C",  "\x1b[1;5D",  "\x1b[1;5H", "\x1b[1;5F",  "\x1b[5;5~",
    "\x1b[6;5~",  "\x1b[1~",    "\x1b[4~",    "\x1b[H",     "\x1b[F",    "\x1bOH",     "\x1bOF",
    "\x1b[Z",     "\x1b[1;3P",  "\x1b[1;3Q",  "\x1b[1;3R",  "\x1b[1;3S", "\x1b[15;3~", "\x1b[17;3~",
    "\x1b[18;3~", "\x1b[19;3~", "\x1b[20;3~", "\x1b[21;3~", "\x1bOM",    "\x1bOk",     "\x1bOm",
};

// Extended terminfo names of modified keys: base name + xterm modifier.
struct ExtendedBase {
  const char* name;
  int base;
};
constexpr ExtendedBase kExtendedBases[] = {
    {"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
    {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kIns},    {"kDC", kDel},
};

constexpr int kFirstPrivateCode = 0x3000;

}  // namespace

CursesKeyMap::CursesKeyMap() : nextPrivateCode_(kFirstPrivateCode) {
  const std::pair<int, int> fixed[] = {
      {KEY_UP, key::Up},
      {KEY_DOWN, key::Down},
      {KEY_LEFT, key::Left},
      {KEY_RIGHT, key::Right},
      {KEY_HOME, key::Home},
      {KEY_END, key::End},
      {KEY_PPAGE, key::PgUp},
      {KEY_NPAGE, key::PgDn},
      {KEY_IC, key::Ins},
      {KEY_DC, key::Del},
      {KEY_BACKSPACE, key::Backspace},
      {KEY_ENTER, key::KeypadEnter},
      {KEY_BTAB, key::ShiftTab},
      {KEY_A1, key::Home},
      {KEY_A3, key::PgUp},
      {KEY_B2, 0x4C00},
      {KEY_C1, key::End},
      {KEY_C3, key::PgDn},
      {KEY_SLEFT, key::Left},
      {KEY_SRIGHT, key::Right},
      {KEY_SR, key::Up},
      {KEY_SF, key::Down},
      {KEY_SHOME, key::Home},
      {KEY_SEND, key::End},
      {KEY_SPREVIOUS, key::PgUp},
      {KEY_SNEXT, key::PgDn},
      {KEY_SIC, key::Ins},
      {KEY_SDC, key::Del},
      {KEY_FIND, key::Home},
      {KEY_SELECT, key::End},
  };
  for (auto [curses, bios] : fixed) codes_[curses] = bios;
  // terminfo numbers the modified F keys in blocks of 12: Shift, Ctrl,
  // Ctrl+Shift, Alt, Alt+Shift.
  constexpr int kBlockModifier[] = {1, 2, 5, 6, 3, 4};
  for (int block = 0; block < 6; ++block) {
    for (int n = 1; n <= 12 && block * 12 + n <= 63; ++n) {
      codes_[KEY_F(block * 12 + n)] = WithModifier(kF1 + n - 1, kBlockModifier[block]);
    }
  }
}

void CursesKeyMap::Bind(int cursesCode, int biosCode) {
  if (cursesCode > 0 && biosCode >= 0 && !codes_.count(cursesCode)) codes_[cursesCode] = biosCode;
}

void CursesKeyMap::AddTerminalKeys() {
  for (const ExtendedBase& e : kExtendedBases) {
    for (int modifier = 2; modifier <= 8; ++modifier) {
      std::string name = std::string(e.name) + std::to_string(modifier);
      const char* sequence = tigetstr(name.c_str());
      if (!sequence || sequence == reinterpret_cast<char*>(-1)) continue;
      Bind(key_defined(sequence), WithModifier(e.base, modifier));
    }
  }
  for (const char* sequence : kCommonSequences) {
    KeyDecodeResult meaning = DecodeKeyBytes(sequence, true);
    if (meaning.status != Status::kAccepted) continue;
    int code = key_defined(sequence);
    if (code == 0 && define_key(sequence, nextPrivateCode_) == OK) code = nextPrivateCode_++;
    Bind(code, meaning.code);
  }
}

int CursesKeyMap::Translate(int cursesCode) const {
  auto it = codes_.find(cursesCode);
  return it == codes_.end() ? -1 : it->second;
}
