// Netmail addresses as the header forms take them: zone:net/node.point,
// each part a signed 16-bit number, and the parts a typed address may
// leave out.
#pragma once

#include <cstdint>
#include <string>

struct NetAddress {
  int16_t zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const NetAddress&) const = default;
};

// Reads a typed address over `address`: a number followed by ':' is the
// zone, by '/' the net, by '.' the node; a number at the end is whatever
// comes next (the node when nothing came before it). Parts not given keep
// their values, so "10/20" changes net and node only; but a node typed
// without a point is that node itself (point 0), never the user's own point
// on another system. Blanks around the text are ignored. False, with
// `address` unchanged, for an empty text, a part that does not start with a
// digit ("1:/5", "abc") or a number above 32767.
bool ParseNetAddress(const std::string& text, NetAddress* address);
// "zone:net/node.point".
std::string NetAddressText(const NetAddress& address);
