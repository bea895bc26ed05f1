/*
 * Checks two pure functions behind the netmail form: reading a typed address over the user's own,
 * and laying out the row of attribute fields. Neither needs a screen or files, so the tests are
 * tables of input and expected result. The last test goes through the possible attribute choices
 * and checks the spacing by rule, where the table before it gives exact columns.
 */
#include "reply/net_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reply/netmail_entry.h"

namespace {

TEST(ParseNetAddressTest, TypedAddressesOverTheUsersOwn) {
  const NetAddress user = {1, 100, 200, 0};
  struct Case {
    const char* typed;
    std::optional<NetAddress> read;  // none: refused
  };
  // Missing parts come from the user's address: "99" is a node in 1:100, and "1:234/" keeps node
  // 200. A part may go up to 32767, and leading zeros are fine. Text is refused if it is blank,
  // has a separator with no number before it, or holds a part that is too large, however many
  // digits it has.
  const Case cases[] = {
      {"1:234/567.8", NetAddress{1, 234, 567, 8}},
      {"234/567", NetAddress{1, 234, 567, 0}},
      {"  567  ", NetAddress{1, 100, 567, 0}},
      {"10/20", NetAddress{1, 10, 20, 0}},
      {"99", NetAddress{1, 100, 99, 0}},
      {"1:234/", NetAddress{1, 234, 200, 0}},
      {"2:250/12.0", NetAddress{2, 250, 12, 0}},
      {"3:", NetAddress{3, 100, 200, 0}},
      {"567.4", NetAddress{1, 100, 567, 4}},
      {"32767:32767/32767.32767", NetAddress{32767, 32767, 32767, 32767}},
      {"00007:0/0", NetAddress{7, 0, 0, 0}},
      {"", std::nullopt},
      {"    ", std::nullopt},
      {"abc", std::nullopt},
      {"1:/5", std::nullopt},
      {"1::5", std::nullopt},
      {"/5", std::nullopt},
      {"-1:2/3", std::nullopt},
      {"32768", std::nullopt},
      {"1:234/567.32768", std::nullopt},
      {"65536:1/1", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    NetAddress a = user;
    bool accepted = ParseNetAddress(c.typed, &a);
    EXPECT_EQ(accepted, c.read.has_value()) << '"' << c.typed << '"';
    // The address passed in supplies the defaults and also takes the result, so a refused text
    // must leave it as it was.
    EXPECT_EQ(a, c.read.value_or(user)) << '"' << c.typed << '"';
  }
}

// A user who is a point: the point is theirs, not the typed node's.
TEST(ParseNetAddressTest, ANodeTypedWithoutAPointIsTheNodeItself) {
  const NetAddress user = {1, 234, 56, 7};
  struct Case {
    const char* typed;
    NetAddress read;
  };
  // Typing a node drops the user's point 7, so "99" gives 1:234/99.0. Where the node is not typed,
  // as in "3:" or "1:234/", the point stays. "56." names the node and leaves the point empty,
  // which gives 0.
  const Case cases[] = {
      {"234/567", {1, 234, 567, 0}}, {"99", {1, 234, 99, 0}},     {"567.4", {1, 234, 567, 4}},
      {"2:250/12", {2, 250, 12, 0}}, {"1:234/", {1, 234, 56, 7}}, {"3:", {3, 234, 56, 7}},
      {"56.", {1, 234, 56, 0}},
  };
  for (const Case& c : cases) {
    NetAddress a = user;
    EXPECT_TRUE(ParseNetAddress(c.typed, &a)) << '"' << c.typed << '"';
    EXPECT_EQ(a, c.read) << '"' << c.typed << '"';
  }
}

TEST(ParseNetAddressTest, TheFieldShowsTheAddressInFull) {
  EXPECT_EQ(NetAddressText({1, 234, 567, 0}), "1:234/567.0");
  // The parts are signed and are printed with their sign.
  EXPECT_EQ(NetAddressText({-1, -32768, 0, 5}), "-1:-32768/0.5");
}

struct RowCase {
  uint16_t flags;
  std::vector<int> labels;
  std::vector<int> fields;
};

TEST(NetmailAttributeRowTest, LabelsStandInStepsOfEightyByN) {
  // Labels stand about 80/n columns apart, but not exactly, as 1, 21, 41, 59 for four shows, so
  // the columns are spelled out. A field starts right after its label: "Crash: " is 7 characters
  // long, so a label at 1 puts the field at 8.
  const RowCase cases[] = {
      {0x0000, {}, {}},
      {0x0080, {1}, {12}},
      {0x0400, {1}, {6}},
      {0x0402, {1, 41}, {8, 46}},
      {0x0810, {1, 40}, {7, 50}},
      {0x0E00, {1, 26, 50}, {7, 32, 55}},
      {0x1290, {1, 21, 41, 59}, {11, 32, 47, 67}},
      {0x0A92, {1, 17, 32, 48, 64}, {8, 23, 42, 59, 70}},
      {0x1A92, {1, 14, 26, 39, 54, 65}, {8, 20, 36, 50, 60, 73}},
      {0x1E92, {1, 12, 22, 36, 51, 60, 71}, {8, 18, 32, 47, 57, 68, 76}},
      // Bits the form does not offer are not counted.
      {0x1E92 | 0x0001 | 0x0004 | 0x8000, {1, 12, 22, 36, 51, 60, 71}, {8, 18, 32, 47, 57, 68, 76}},
  };
  for (const RowCase& c : cases) {
    std::vector<int> labels, fields;
    for (const AttributeField& f : NetmailAttributeRow(c.flags)) {
      labels.push_back(f.labelCol);
      fields.push_back(f.fieldCol);
    }
    EXPECT_EQ(labels, c.labels) << std::hex << c.flags;
    EXPECT_EQ(fields, c.fields) << std::hex << c.flags;
  }
}

TEST(NetmailAttributeRowTest, EveryChoiceOfAttributesFitsTheForm) {
  const uint16_t bits[] = {0x0002, 0x0800, 0x0010, 0x0080, 0x0200, 0x1000, 0x0400};
  // Seven bits make 128 subsets. Zero is left out, as it gives an empty row.
  for (int subset = 1; subset < 128; ++subset) {
    uint16_t flags = 0;
    for (int i = 0; i < 7; ++i)
      if (subset & (1 << i)) flags |= bits[i];
    int nextFree = 0;
    for (const AttributeField& f : NetmailAttributeRow(flags)) {
      EXPECT_GE(f.labelCol, nextFree) << std::hex << flags << " " << f.label;
      EXPECT_LE(f.fieldCol, 77) << std::hex << flags << " " << f.label;
      // A field is one cell wide, so the next label may start in the column after it but no
      // earlier.
      nextFree = f.fieldCol + 1;
    }
  }
}

}  // namespace
