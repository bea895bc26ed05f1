// Writing netmail: the header form with the destination address and the
// attributes the board offers, and the record it leaves in the netmail
// index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reply/compose_reply.h"
#include "reply/net_address.h"
#include "reply/reply_formats.h"

// An attribute the netmail form can offer: its bit in the attribute word
// (the board's netmailFlags use the same bits), its label, and where the
// label and its yes/no field stand on the form's sixth row.
struct AttributeField {
  uint16_t bit;
  const char* label;
  int labelCol;
  int fieldCol;
};
// The offered attributes in the order the form shows them (Crash, Freq,
// F/Attach, Kill/Sent, Hold, Direct, Imm), laid out from column 1 in steps
// of 80 / n for n offered.
std::vector<AttributeField> NetmailAttributeRow(uint16_t netmailFlags);

constexpr int kMaxNetmailAttributes = 7;
constexpr int kAddressWidth = 25;

// The netmail form's buffers.
struct NetmailHeader {
  ReplyHeader names;  // Pvt, From, To, Subj
  char address[kAddressWidth + 1] = {};
  char attributes[kMaxNetmailAttributes][2] = {};
};
// The form's buffers for a record, its attributes as the row offers them.
NetmailHeader NetmailHeaderOf(const NetRecord& r, const std::vector<AttributeField>& row);
// The attribute word of the form: private for Pvt "Y", and the bit of every
// offered attribute set to "Y".
uint16_t NetmailAttributeWord(const NetmailHeader& h, const std::vector<AttributeField>& row);

// The Addr field's check: reads the typed address over the address last
// read (the user's own at the start of each netmail) and rewrites the field
// in full; refuses what cannot be read, keeping the cursor in the field.
int CheckNetAddress(NetAddress& last, char* text, int* cursor);
// The netmail header form over rows 9 to 15, or 16 when the row offers any
// attribute; false when it was left with Esc (the buffers as they were).
bool ShowNetmailHeaderForm(const InfHeader& inf, NetmailHeader& h, NetAddress& read,
                           const std::vector<AttributeField>& row, bool pvtLocked, bool fromLocked);

// R (answering the message on screen), E and Ins (answering none) in a
// netmail area, and new mail in any area when the area chosen is a netmail
// area.
void EnterNetmail(PacketSession& packet, const AreaNode& writtenIn, const MessageText* answering);
