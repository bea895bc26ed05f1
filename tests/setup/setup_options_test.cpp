#include "setup/setup_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "setup_home.h"

namespace {

using SetupOptionsTest = SetupHome;

struct ByteChange {
  size_t offset;
  uint8_t before, after;
};

std::vector<ByteChange> Differences(const ReaderConfig& a, const ReaderConfig& b) {
  uint8_t x[kConfigSize], y[kConfigSize];
  EncodeReaderConfig(a, x);
  EncodeReaderConfig(b, y);
  std::vector<ByteChange> changes;
  for (size_t i = 0; i < kConfigSize; ++i)
    if (x[i] != y[i]) changes.push_back({i, x[i], y[i]});
  return changes;
}

// Each item once, from the record of a new file with options 0x00EF: the
// one byte it changes and the values it shows before and after.
TEST_F(SetupOptionsTest, EachItemChangesItsOwnByte) {
  struct Case {
    int tag;
    size_t offset;
    uint8_t before, after;
    const char* shownBefore;
    const char* shownAfter;
  };
  const Case cases[] = {
      {10, 1460, 0xEF, 0xED, "Yes", "No "},    // Clock
      {41, 1461, 0x00, 0x04, "No ", "Yes"},    // Use AreaName as SaveFile
      {13, 1460, 0xEF, 0xEB, "Yes", "No "},    // Beep on Personal Msgs
      {14, 1460, 0xEF, 0xEE, "Yes", "No "},    // Noise on Errors
      {15, 1241, 2, 3, "Prompt ", "Manual "},  // Signature Line Selection
      {16, 1307, 2, 0, "Prompt", "Never "},    // When to QUOTE messages
      {17, 1460, 0xEF, 0xE7, "Yes", "No "},    // Attach Quote Header
      {18, 1460, 0xEF, 0xCF, "Yes", "No "},    // Perform Memory Swaps
      {29, 1459, 1, 0, "Yes", "No "},          // Mouse Support
      {30, 1460, 0xEF, 0xAF, "Yes", "No "},    // Exploding Windows
      {31, 1460, 0xEF, 0x6F, "Yes", "No "},    // Automatic Title Scan
      {36, 1464, 2, 0, "Prompt", "Never "},    // Save Message Pointers
      {37, 1461, 0x00, 0x01, "No ", "Yes"},    // Send FF after each MSG
      {38, 1461, 0x00, 0x02, "No ", "Yes"},    // Sort Messages By Subjects
  };
  const ReaderConfig start = gConfig.cfg;
  for (const Case& c : cases) {
    gConfig.cfg = start;
    EXPECT_EQ(OptionValueText(c.tag), c.shownBefore) << c.tag;
    ApplyOption(c.tag);
    std::vector<ByteChange> changes = Differences(start, gConfig.cfg);
    ASSERT_EQ(changes.size(), 1u) << c.tag;
    EXPECT_EQ(changes[0].offset, c.offset) << c.tag;
    EXPECT_EQ(changes[0].before, c.before) << c.tag;
    EXPECT_EQ(changes[0].after, c.after) << c.tag;
    EXPECT_EQ(OptionValueText(c.tag), c.shownAfter) << c.tag;
  }
}

// The toggles come back with a second press; the modes go round.
TEST_F(SetupOptionsTest, TogglesComeBackAndModesGoRound) {
  const ReaderConfig start = gConfig.cfg;
  for (const OptionItem& item : kOptionItems) {
    gConfig.cfg = start;
    int presses = item.kind == OptionKind::kSignatureMode ? 4
                  : item.kind == OptionKind::kAskMode     ? 3
                                                          : 2;
    for (int i = 0; i < presses; ++i) ApplyOption(item.tag);
    EXPECT_EQ(gConfig.cfg, start) << item.text;
  }
  gConfig.cfg = start;
  gConfig.cfg.signatureMode = 0;
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    names.push_back(OptionValueText(15));
    ApplyOption(15);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"No SIGS", "Random ", "Prompt ", "Manual "}));
  // A mode the file held out of range shows so, and starts again at 0.
  gConfig.cfg.signatureMode = 9;
  gConfig.cfg.savePointersMode = 7;
  EXPECT_EQ(OptionValueText(15), "Unknown");
  EXPECT_EQ(OptionValueText(36), "Unknown");
  ApplyOption(15);
  ApplyOption(36);
  EXPECT_EQ(gConfig.cfg.signatureMode, 0);
  EXPECT_EQ(gConfig.cfg.savePointersMode, 0);
  // Any value but 0 counts as mouse support on; only 1 shows Yes.
  gConfig.cfg.mouseSupport = 5;
  EXPECT_EQ(OptionValueText(29), "No ");
  ApplyOption(29);
  EXPECT_EQ(gConfig.cfg.mouseSupport, 0);
}

TEST_F(SetupOptionsTest, SideEffectsTakeHoldAtOnce) {
  ui_set_idle_hook(ClockTick);
  ui_print_abs(0, 3, 0x0F, " December 23, 2026 ");
  ApplyOption(10);
  EXPECT_EQ(ui_idle_hook(), nullptr);
  for (int c = 1; c <= 78; ++c)
    EXPECT_EQ(ui_cell(0, c), (Cell{0xCD, Colours().frameColour()})) << c;
  ApplyOption(10);
  EXPECT_EQ(ui_idle_hook(), ClockTick);

  ui_mouse_enable(true);
  ApplyOption(29);
  EXPECT_FALSE(ui_mouse_enabled());
  ApplyOption(29);
  EXPECT_TRUE(ui_mouse_enabled());

  ApplyOption(30);
  EXPECT_EQ(gConfig.explodeStyle, 0);
  ApplyOption(30);
  EXPECT_EQ(gConfig.explodeStyle, kBorderExplode);
}

}  // namespace
