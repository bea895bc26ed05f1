// Typed netmail addresses: a text is either refused with the address as it
// was, or read into one that its own full form reads back to, and the Addr
// field's check never writes past the field.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/binary.h"
#include "reply/net_address.h"
#include "reply/netmail_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const NetAddress start = {GetLE16s(data), GetLE16s(data + 2), GetLE16s(data + 4),
                            GetLE16s(data + 6)};
  const std::string typed(reinterpret_cast<const char*>(data + 8), size - 8);

  NetAddress read = start;
  if (!ParseNetAddress(typed, &read)) {
    if (!(read == start)) std::abort();
  } else {
    NetAddress again = {1, 2, 3, 4};
    if (!ParseNetAddress(NetAddressText(read), &again) || !(again == read)) {
      // A part that came from a negative starting value has no typed form.
      if (read.zone >= 0 && read.net >= 0 && read.node >= 0 && read.point >= 0) std::abort();
    }
  }

  // The form hands the check at most the field's characters.
  char field[kAddressWidth + 1 + 8];
  std::memset(field, 0x55, sizeof field);
  size_t n = std::min(typed.size(), static_cast<size_t>(kAddressWidth));
  std::memcpy(field, typed.data(), n);
  field[n] = 0;
  NetAddress last = start;
  int cursor = -1;
  if (CheckNetAddress(last, field, &cursor) == 0) {
    if (std::strlen(field) > kAddressWidth || cursor != static_cast<int>(std::strlen(field)))
      std::abort();
  }
  for (size_t i = kAddressWidth + 1; i < sizeof field; ++i)
    if (field[i] != 0x55) std::abort();
  return 0;
}
