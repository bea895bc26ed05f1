/*
 * Checks the scripted input and the text output of the headless backend, together with the key
 * codes they rest on. A script word becomes a code through ParseKeyName, and PushKeys queues whole
 * scripts that ReadKey hands out one key at a time. A code holds the keyboard scan code in its
 * high byte and the character in its low byte, so 'y' is 0x1579. The last test runs the kit on
 * backends of several heights and follows the size through windows, drawing and clicks.
 */
#include "ui/headless.h"

#include <string>

#include "support/case_name.h"
#include "ui/keys.h"
#include "ui_fixture.h"

namespace {

struct NameCase {
  const char* word;
  int code;
};

class KeyNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, ParsesTheScriptWord) {
  EXPECT_EQ(ParseKeyName(GetParam().word), GetParam().code) << GetParam().word;
}

// The hyphen after a modifier is optional, a single character stands for its own key, and 0x takes
// the code itself. Words with no meaning give -1, among them 0x without digits, F13 and the empty
// word. In the case names punctuation turns into '_' or disappears, so "-" is named by its index
// alone.
INSTANTIATE_TEST_SUITE_P(
    Headless, KeyNameTest,
    testing::Values(
        NameCase{"Esc", key::Esc}, NameCase{"Enter", key::Enter},
        NameCase{"KeypadEnter", key::KeypadEnter}, NameCase{"Keypad-Enter", key::KeypadEnter},
        NameCase{"CtrlEnter", key::CtrlEnter}, NameCase{"Ctrl-Enter", key::CtrlEnter},
        NameCase{"Backspace", key::Backspace}, NameCase{"Tab", key::Tab},
        NameCase{"ShiftTab", key::ShiftTab}, NameCase{"Shift-Tab", key::ShiftTab},
        NameCase{"Space", key::Space}, NameCase{"CtrlX", key::CtrlX},
        NameCase{"Ctrl-X", key::CtrlX}, NameCase{"Up", key::Up}, NameCase{"Down", key::Down},
        NameCase{"Left", key::Left}, NameCase{"Right", key::Right}, NameCase{"PgUp", key::PgUp},
        NameCase{"PgDn", key::PgDn}, NameCase{"Home", key::Home}, NameCase{"End", key::End},
        NameCase{"Ins", key::Ins}, NameCase{"Del", key::Del}, NameCase{"GreyPlus", key::GreyPlus},
        NameCase{"GreyMinus", key::GreyMinus}, NameCase{"CtrlLeft", key::CtrlLeft},
        NameCase{"Ctrl-Left", key::CtrlLeft}, NameCase{"Ctrl-Right", key::CtrlRight},
        NameCase{"Ctrl-Home", key::CtrlHome}, NameCase{"Ctrl-End", key::CtrlEnd},
        NameCase{"Ctrl-PgUp", key::CtrlPgUp}, NameCase{"Ctrl-PgDn", key::CtrlPgDn},
        NameCase{"F1", key::F1}, NameCase{"F9", key::F9}, NameCase{"F10", key::F10},
        NameCase{"AltF1", key::AltF1}, NameCase{"Alt-F3", 0x6A00}, NameCase{"Alt-F10", key::AltF10},
        NameCase{"Shift-F1", 0x5400}, NameCase{"Ctrl-F2", 0x5F00}, NameCase{"AltA", key::AltA},
        NameCase{"Alt-C", key::AltC}, NameCase{"Alt-D", key::AltD}, NameCase{"Alt-I", key::AltI},
        NameCase{"Alt-P", key::AltP}, NameCase{"Alt-S", key::AltS}, NameCase{"Alt-V", key::AltV},
        NameCase{"Alt-1", 0x7800}, NameCase{"Alt-0", 0x8100}, NameCase{"Ctrl-A", 0x1E01},
        NameCase{"MouseClick", key::MouseClick}, NameCase{"MouseClick2", key::MouseClick2},
        NameCase{"MouseCancel", key::MouseCancel}, NameCase{"RightClick", key::MouseCancel},
        NameCase{"MouseCancel2", key::MouseCancel2}, NameCase{"MouseCancel3", key::MouseCancel3},
        NameCase{"0x1C0D", 0x1C0D}, NameCase{"0x0018", 0x0018}, NameCase{"y", 0x1579},
        NameCase{"Y", 0x1559}, NameCase{"-", 0x0C2D}, NameCase{"0x", -1}, NameCase{"0x12G4", -1},
        NameCase{"F13", -1}, NameCase{"Alt-!", -1}, NameCase{"Nonsense", -1}, NameCase{"", -1}),
    [](const auto& c) { return CaseName(c.param.word, c.index); });

TEST(HeadlessScriptTest, QueuesTextClicksAndNames) {
  HeadlessBackend b;
  ASSERT_TRUE(b.PushKeys("Text:Hi! Click:5,72 Alt-I  Enter"));
  // Three characters, a click and two named keys make six; the double space adds nothing.
  EXPECT_EQ(b.PendingKeys(), 6u);
  int row = -1, col = -1;
  EXPECT_EQ(b.ReadKey(-1, &row, &col), 0x2348);
  EXPECT_EQ(b.ReadKey(-1, &row, &col), 0x1769);
  EXPECT_EQ(b.ReadKey(-1, &row, &col), 0x0221);
  EXPECT_EQ(b.ReadKey(-1, &row, &col), key::MouseClick);
  // The click's position comes back through the same call as its key code.
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 72);
  EXPECT_EQ(b.ReadKey(0, &row, &col), key::AltI);
  EXPECT_EQ(b.ReadKey(0, &row, &col), key::Enter);
  // On an empty queue a poll, timeout 0, gets -1, but a read that would wait without limit gets
  // Esc, so a program whose script has run out is led to its way out instead of blocking.
  EXPECT_EQ(b.ReadKey(0, &row, &col), -1);
  EXPECT_EQ(b.ReadKey(-1, &row, &col), key::Esc);
}

TEST(HeadlessScriptTest, ABadWordQueuesNothing) {
  HeadlessBackend b;
  // "Enter Bogus" must not leave its valid Enter behind. Click needs exactly two numbers, and row
  // 30 lies outside the default 25 rows.
  for (const char* script : {"Enter Bogus", "Click:5", "Click:30,1", "Click:1,2,3", "Enter 0xZZ"}) {
    EXPECT_FALSE(b.PushKeys(script)) << script;
    EXPECT_EQ(b.PendingKeys(), 0u) << script;
  }
}

TEST(HeadlessScriptTest, ScreenTextShowsGlyphsAsUtf8) {
  HeadlessBackend b;
  ui_init(&b);
  ui_put_cell_abs(0, 0, 0xC9, 0x07);
  ui_put_cell_abs(0, 1, 0x01, 0x07);
  ui_put_cell_abs(0, 2, 0x00, 0x07);
  // RowText reads what the backend has been shown, so the cells must be flushed first.
  ui_flush();
  EXPECT_EQ(b.RowText(0).substr(0, 7), "╔☺ ");
  // Each of the two glyphs takes three bytes in UTF-8, two more than a plain cell, and code 0
  // shows as a space: 80 + 2 + 2 = 84. The whole screen adds a line end to each of the 25 rows.
  EXPECT_EQ(b.RowText(0).size(), 80u + 2 + 2);
  EXPECT_EQ(b.ScreenText().size(), 25u * 81 + 4);
  ui_end();
}

struct CharCase {
  uint8_t ch;
  int code;
};

class KeyCodeTest : public testing::TestWithParam<CharCase> {};

TEST_P(KeyCodeTest, UsesTheUsLayout) {
  EXPECT_EQ(KeyCodeForChar(GetParam().ch), GetParam().code) << int(GetParam().ch);
}

// Characters on the same key share a scan code: '1' is 0x0231 and '!' is 0x0221. Control
// characters map to the key that produces them, so 0x01 is Ctrl-A with the scan code of A, 0x1E. A
// character with no key on this layout, such as 0x84, gets scan code 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodeTest,
    testing::Values(
        CharCase{'y', 0x1579}, CharCase{'Y', 0x1559}, CharCase{'n', 0x316E}, CharCase{'N', 0x314E},
        CharCase{' ', 0x3920}, CharCase{'1', 0x0231}, CharCase{'0', 0x0B30}, CharCase{'!', 0x0221},
        CharCase{'@', 0x0340}, CharCase{')', 0x0B29}, CharCase{'-', 0x0C2D}, CharCase{'_', 0x0C5F},
        CharCase{'=', 0x0D3D}, CharCase{'+', 0x0D2B}, CharCase{'[', 0x1A5B}, CharCase{'}', 0x1B7D},
        CharCase{';', 0x273B}, CharCase{':', 0x273A}, CharCase{'\'', 0x2827}, CharCase{'"', 0x2822},
        CharCase{'`', 0x2960}, CharCase{'~', 0x297E}, CharCase{'\\', 0x2B5C}, CharCase{'|', 0x2B7C},
        CharCase{',', 0x332C}, CharCase{'<', 0x333C}, CharCase{'.', 0x342E}, CharCase{'/', 0x352F},
        CharCase{'?', 0x353F}, CharCase{'z', 0x2C7A}, CharCase{'m', 0x326D},
        CharCase{0x0D, key::Enter}, CharCase{0x1B, key::Esc}, CharCase{0x08, key::Backspace},
        CharCase{0x09, key::Tab}, CharCase{0x0A, key::CtrlEnter}, CharCase{0x18, key::CtrlX},
        CharCase{0x01, 0x1E01}, CharCase{0x84, 0x0084}),
    [](const auto& c) { return CaseName(HexName(c.param.ch), c.index); });

// The plain tests can share this suite name because the parameterised ones run as
// Keys/KeyCodeTest.
TEST(KeyCodeTest, AltCodes) {
  EXPECT_EQ(AltKeyCode('d'), key::AltD);
  EXPECT_EQ(AltKeyCode('D'), key::AltD);
  EXPECT_EQ(AltKeyCode('a'), key::AltA);
  EXPECT_EQ(AltKeyCode('v'), key::AltV);
  // The digits follow the keyboard's order, from Alt-1 at 0x7800 to Alt-9 at 0x8000 and then Alt-0
  // at 0x8100. A character without an Alt code gives 0.
  EXPECT_EQ(AltKeyCode('9'), 0x8000);
  EXPECT_EQ(AltKeyCode('#'), 0);
}

TEST(KeyCodeTest, EveryPrintableCharacterHasAScanCode) {
  // An int counter passes the whole range 0x20 to 0x7E; the narrowing is left to the call.
  for (int ch = 0x20; ch < 0x7F; ++ch) {
    int code = KeyCodeForChar(static_cast<uint8_t>(ch));
    EXPECT_EQ(key::Char(code), ch);
    EXPECT_NE(key::Scan(code), 0) << ch;
  }
}

}  // namespace

// The kit takes the backend's rows (at least 25) and always 80 columns:
// the whole screen, centring, clicks and what the backend is shown follow.
TEST(ScreenSize, TheKitHasTheBackendsRows) {
  struct Case {
    int backendRows, rows;
  };
  // A backend of 20 rows is raised to the minimum of 25; the larger ones keep their height.
  for (const Case c : {Case{20, 25}, Case{25, 25}, Case{30, 30}, Case{60, 60}}) {
    HeadlessBackend backend(c.backendRows);
    ui_init(&backend);
    EXPECT_EQ(ui_screen_rows(), c.rows) << c.backendRows;
    EXPECT_EQ(ui_screen_cols(), 80);
    // Window corners are inclusive, so a bottom row equal to the row count is one too far and the
    // call returns 0. One row less fits.
    EXPECT_EQ(ui_open_window(0, 0, c.rows, 79, 0, 0x07, 0x07), 0) << c.rows;
    EXPECT_NE(ui_open_window(0, 0, c.rows - 1, 79, 1, 0x1F, 0x1F), 0) << c.rows;
    ASSERT_NE(ui_open_window(0, 0, 4, 9, 0, 0x1E, 0x1E, kCentreBoth), 0);
    WindowRect r;
    ASSERT_TRUE(ui_window_rect(ui_active_window(), &r));
    // The window is five rows high, and halves round down: 25 rows give top 10, 30 give 12 and 60
    // give 27.
    EXPECT_EQ(r.top, (c.rows - 5) / 2) << c.rows;
    ui_flush();
    // The bottom left corner glyph is three bytes long in UTF-8, hence the 3. A row past the end
    // reads as empty text.
    EXPECT_EQ(backend.RowText(c.rows - 1).substr(0, 3), "╚") << c.rows;
    EXPECT_EQ(backend.RowText(c.rows), "") << c.rows;
    // The last cell can be clicked and the row below is refused, so the script's limits follow the
    // same height as the kit's.
    EXPECT_TRUE(backend.PushKeys("Click:" + std::to_string(c.rows - 1) + ",79"));
    EXPECT_FALSE(backend.PushKeys("Click:" + std::to_string(c.rows) + ",0"));
    EXPECT_EQ(ui_get_key(), key::MouseClick);
    int row = 0, col = 0;
    ui_mouse_position(&row, &col);
    EXPECT_EQ(row, c.rows - 1);
    EXPECT_EQ(col, 79);
    // The backend belongs to this round of the loop, so the kit is ended before it goes away.
    ui_end();
  }
}
