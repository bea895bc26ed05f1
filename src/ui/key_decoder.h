// What a terminal sends for a key, turned into the BIOS code the program
// expects. Two layers: the curses key codes of keypad mode, and the raw
// bytes curses passes through (plain characters, UTF-8, ESC + letter for
// Alt, and escape sequences curses did not know).
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

enum class KeyDecodeStatus {
  kAccepted,  // `code` is the key
  kRejected,  // the bytes are no key of ours: drop them
  kNeedMore,  // the bytes begin a longer sequence
};

struct KeyDecodeResult {
  KeyDecodeStatus status = KeyDecodeStatus::kRejected;
  int code = -1;
  size_t length = 0;  // bytes taken by the key (accepted or rejected)
};

// Decodes the first key of `bytes`. With inputEnded, nothing more is coming
// soon, so a prefix is taken as it stands: a lone ESC is Esc, "ESC O" is
// Alt-O, an unfinished sequence is rejected. Ctrl-X gives 0x2D18 (the
// reader's extra Down key 0x0018 never comes from a keyboard). Characters
// above 0x7F are converted from UTF-8 to CP437; one without a CP437 form
// is rejected.
KeyDecodeResult DecodeKeyBytes(std::string_view bytes, bool inputEnded = false);

// Curses key codes to BIOS codes.
class CursesKeyMap {
 public:
  // The classic curses constants (KEY_UP, KEY_F(n) ...).
  CursesKeyMap();
  // After initscr: the keys of the terminal's extended terminfo names
  // (kLFT5 ...) and our own definitions of the sequences common terminals
  // send for keys their terminfo entry leaves out.
  void AddTerminalKeys();
  // BIOS code of a curses key code, -1 when it is no key of ours.
  int Translate(int cursesCode) const;

 private:
  void Bind(int cursesCode, int biosCode);
  std::unordered_map<int, int> codes_;
  int nextPrivateCode_;
};
