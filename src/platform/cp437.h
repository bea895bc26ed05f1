// Code page 437 <-> Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of a CP437 byte, with the glyphs of the PC screen for
// 0x00-0x1F and 0x7F (0x01 ☺ ... 0x1F ▼, 0x7F ⌂); 0x00 shows as a blank.
char32_t Cp437ToUnicode(uint8_t ch);
// CP437 byte of a code point, or -1 when it has none.
int UnicodeToCp437(char32_t cp);

std::string Cp437ToUtf8(const std::string& text);
// Characters without a CP437 form become `replacement`.
std::string Utf8ToCp437(const std::string& text, char replacement = '?');
// Text files the user edits with tools of the system: control characters
// (CR, LF, TAB, ESC, Ctrl-Z ...) stand for themselves both ways, and a
// character whose only PC form is a control code (the glyphs the screen
// shows for them, such as the bullet, the arrows, the note) has none, like
// a broken or overlong sequence.
std::string Cp437TextToUtf8(const std::string& text);
std::string Utf8TextToCp437(const std::string& text, char replacement = '?');
// Decodes the UTF-8 sequence at *i and moves past it; false, moved past its
// first byte only, for a sequence that is broken, overlong or a surrogate.
bool ReadUtf8(std::string_view text, size_t* i, char32_t* out);
// Appends the UTF-8 spelling of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace platform
