// Names for parameterised cases: what a case holds, in letters, digits and
// '_', then its place among the others, so that the test lists (and ctest)
// name each case readably and no two alike.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>

inline std::string CaseName(const std::string& what, size_t index) {
  std::string name;
  for (unsigned char c : what) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() != '_') name += '_';
  return name + std::to_string(index);
}

// A byte or a code as hexadecimal digits, for a case name.
inline std::string HexName(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "x%02X", value);
  return text;
}
