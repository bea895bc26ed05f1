// The Options pull-down: what each item does to the configuration record
// and how its value reads.
#pragma once

#include <cstdint>
#include <string>

enum class OptionKind {
  kToggle,
  kClock,
  kMouse,
  kExploding,
  kSignatureMode,
  kAskMode,
  kArchive,  // Kestrel's own setting beside the configuration, not a bit of it
};

struct OptionItem {
  int tag;
  const char* text;
  char hotKey;
  OptionKind kind;
  uint16_t bit;  // of `options`, for the toggles
};

// In pull-down order.
extern const OptionItem kOptionItems[15];

const OptionItem* FindOptionItem(int tag);
// The item's action on the record (and on the clock, mouse and window style
// it stands for).
void ApplyOption(int tag);
// "Yes", "No ", a mode's name.
std::string OptionValueText(int tag);
