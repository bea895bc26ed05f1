/*
 * Converts between typed address text and the four numeric parts. The parser walks number by
 * number with a pointer to the part a closing number would fill, working on a copy that reaches
 * the caller only on success.
 */
#include "reply/net_address.h"

#include <cstdio>

namespace {

// The largest int16_t, so the narrowing cast in ParseNetAddress loses nothing.
constexpr int kLargestPart = 32767;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool ParseNetAddress(const std::string& typed, NetAddress* address) {
  size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  size_t last = typed.find_last_not_of(' ');
  const std::string text = typed.substr(first, last - first + 1);

  NetAddress read = *address;
  // A point belongs to its node: a node typed without one is the node
  // itself, not the user's own point number on another system.
  bool nodeTyped = false, pointTyped = false;
  // With no separator a lone number is the node. "10/20" over 1:2/3.4 stores 10 as net, moves the
  // pointer to node, and gives 1:10/20.0.
  int16_t* expected = &read.node;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) return false;
    int value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      value = value * 10 + (text[i] - '0');
      // Checked after each digit, so a long digit string is refused before value can overflow.
      if (value > kLargestPart) return false;
    }
    int16_t part = static_cast<int16_t>(value);
    if (i == text.size()) {
      *expected = part;
      nodeTyped = nodeTyped || expected == &read.node;
      pointTyped = pointTyped || expected == &read.point;
      break;
    }
    switch (text[i]) {
      case ':':
        read.zone = part;
        expected = &read.net;
        break;
      case '/':
        read.net = part;
        expected = &read.node;
        break;
      case '.':
        read.node = part;
        nodeTyped = true;
        expected = &read.point;
        break;
      default:
        break;
    }
    ++i;
  }
  if (nodeTyped && !pointTyped) read.point = 0;
  *address = read;
  return true;
}

std::string NetAddressText(const NetAddress& a) {
  // Four parts of up to six characters, three separators and the terminator need 28 bytes.
  char text[32];
  std::snprintf(text, sizeof text, "%d:%d/%d.%d", a.zone, a.net, a.node, a.point);
  return text;
}
