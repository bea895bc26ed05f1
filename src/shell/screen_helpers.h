// Small services of every screen: shadow, error box, yes/no questions,
// notices, clock, file tests and the date texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "ui/ui.h"

void AddShadow();
void ShowError(const char* message);
// 0x1579 ('y'), 0x316E ('n'), 0x1C0D (Enter) or 0x011B (Esc).
int ReadYesNoKey();
constexpr int kYesKey = 0x1579;
constexpr int kNoKey = 0x316E;
int AskYesNo(const char* question);
void ShowNotice(const char* text);
// A box of 3 rows by `cols` columns centred on the screen, with the standard
// shadow and the text centred, that goes after `ticks` clock ticks or a key.
void ShowTimedBox(int cols, int borderStyle, Attr attr, const char* text, long ticks);
void AddTrailingBackslash(std::string& path);
void ClockTick();
// The clock running or stopped as the configuration's option asks.
void ApplyClockOption();
// The date part of the clock, at row 0 from column 3.
void DrawClockDate(const char* date);
bool FileExists(const std::string& pathOrPattern);
bool DirectoryExists(const std::string& path);
// The path without its last separator; the root "/" stays as it is.
std::string WithoutTrailingSeparator(std::string path);
// Size of an open file, -1 when it cannot be told; the position is kept.
long FileSize(std::FILE* file);
// A form key filter that makes F10 accept the form, as Ctrl-Enter does.
int AcceptOnF10(int k);
// The text cut or padded with blanks to exactly `width` characters.
std::string Fitted(std::string text, size_t width);
int FindTextNoCase(const char* text, const char* pattern);
std::string DosDateText(uint16_t dosDate);
int64_t DosStampToTime(uint16_t dosDate, uint16_t dosTime);
std::string DateStamp(int64_t t);
// Upper-cases ASCII letters only (the comparisons of the packet formats).
char AsciiUpper(char c);
std::string UpperCased(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);
