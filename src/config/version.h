// The program's version: the title window shows it and every reply index
// carries it.
#pragma once

inline const char* VersionNumber() {
  return "2.00";
}
