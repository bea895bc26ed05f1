// Key codes as the rest of the program sees them: 16-bit PC BIOS codes,
// scan code * 256 + character. Mouse buttons arrive as codes too.
#pragma once

#include <cstdint>

namespace key {

constexpr int Esc = 0x011B;
constexpr int Enter = 0x1C0D;
constexpr int KeypadEnter = 0xE00D;
constexpr int CtrlEnter = 0x1C0A;  // the kit's form-accept key
constexpr int Backspace = 0x0E08;
constexpr int Tab = 0x0F09;
constexpr int ShiftTab = 0x0F00;
constexpr int Space = 0x3920;
constexpr int CtrlX = 0x2D18;

constexpr int Up = 0x4800;
constexpr int Down = 0x5000;
constexpr int Left = 0x4B00;
constexpr int Right = 0x4D00;
constexpr int PgUp = 0x4900;
constexpr int PgDn = 0x5100;
constexpr int Home = 0x4700;
constexpr int End = 0x4F00;
constexpr int Ins = 0x5200;
constexpr int Del = 0x5300;
constexpr int GreyPlus = 0x4E2B;
constexpr int GreyMinus = 0x4A2D;

constexpr int CtrlLeft = 0x7300;
constexpr int CtrlRight = 0x7400;
constexpr int CtrlHome = 0x7700;
constexpr int CtrlEnd = 0x7500;
constexpr int CtrlPgUp = 0x8400;
constexpr int CtrlPgDn = 0x7600;

constexpr int F1 = 0x3B00;  // F1..F10 are 0x3B00..0x4400
constexpr int F9 = 0x4300;
constexpr int F10 = 0x4400;
constexpr int AltF1 = 0x6800;  // Alt-F1..Alt-F10 are 0x6800..0x7100
constexpr int AltF10 = 0x7100;

constexpr int AltA = 0x1E00;
constexpr int AltC = 0x2E00;
constexpr int AltD = 0x2000;
constexpr int AltI = 0x1700;
constexpr int AltK = 0x2500;
constexpr int AltP = 0x1900;
constexpr int AltS = 0x1F00;
constexpr int AltV = 0x2F00;

// Mouse: first button (with the click's position in ui_mouse_position),
// second button (treated as Esc), further cancel codes.
constexpr int MouseClick = 0xD411;
constexpr int MouseClick2 = 0xD431;
constexpr int MouseCancel = 0xD412;
constexpr int MouseCancel2 = 0xD422;
constexpr int MouseCancel3 = 0xD442;
// The wheel, as backends report it; the kit hands it on as Up and Down, so
// every screen that scrolls with those keys scrolls with the wheel.
constexpr int WheelUp = 0xD414;
constexpr int WheelDown = 0xD415;
// Not a key: the screen has a new size (backends report it so, and
// ui_get_key_or_resize hands it to screens that lay themselves out again).
constexpr int Resize = 0xFE01;

// Esc, or a mouse code that cancels like it.
constexpr bool IsCancel(int code) {
  return code == Esc || code == MouseCancel || code == MouseCancel2 || code == MouseCancel3;
}
// A code the mouse produces (it comes with a screen position).
constexpr bool IsMouse(int code) {
  return code == MouseClick || code == MouseClick2 || code == WheelUp || code == WheelDown ||
         (code != Esc && IsCancel(code));
}

// The character part of a code (0 for function keys).
constexpr int Char(int code) {
  return code & 0xFF;
}
constexpr int Scan(int code) {
  return (code >> 8) & 0xFF;
}

}  // namespace key

// US-layout BIOS code of a plain character typed on the keyboard
// ('y' -> 0x1579, 'Y' -> 0x1559, ' ' -> 0x3920). Characters without a key of
// their own (CP437 letters above 0x7F) get scan code 0.
int KeyCodeForChar(uint8_t ch);

// BIOS codes of a key plain, with Shift, with Ctrl and with Alt.
struct KeyVariants {
  int plain, shift, ctrl, alt;
};
// F1..F12 (n = 1..12); F11 and F12 sit apart from the first ten.
KeyVariants FunctionKeyVariants(int n);

// BIOS code of Alt + letter or digit ('d' or 'D' -> 0x2000); 0 if none.
int AltKeyCode(char letterOrDigit);
