/*
 * Runs data-entry forms from scripted keys and compares the caller's buffers, the result (0 for
 * accepted, 1 for Esc), the bell count and pictures of the screen with what is expected. Each test
 * calls ui_form_begin, adds its callbacks and fields, then lets Run queue the script and run the
 * form to its end. Field checks get the text and a cursor they may move, and a nonzero return
 * keeps the user in the field. The file's globals carry results out of the plain-function checks,
 * so a test that uses them resets them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

// The key routine of every form here: F10 accepts, F2 takes a picture of
// the screen, 'q' is swallowed.
int FormKeys(int k) {
  // CtrlEnter accepts from whichever field is active, while Enter does so from the last one.
  if (k == key::F10) return key::CtrlEnter;
  // The scan code sits in the high byte, so the function key after F1 is 0x100 further on.
  // Returning 0 drops the key before the form acts on it.
  if (k == key::F1 + 0x100) {
    TakeShot();
    return 0;
  }
  if (key::Char(k) == 'q') return 0;
  return k;
}

// Refuses text without an 'X' and puts the cursor at index 2, where the next typed character goes.
int NeedsX(char* text, int* cursor) {
  if (std::strchr(text, 'X')) return 0;
  *cursor = 2;
  return 1;
}

int NotEmpty(char* text, int* cursor) {
  *cursor = 0;
  return text[0] ? 0 : 1;
}

// The cursor the first call of Shout was given; -1 means none yet. A later call leaves it alone,
// so a test sets it back to -1 before its run.
int gCheckedCursor = -1;
int Shout(char* text, int* cursor) {
  // The new text is one character longer than the old, so the field's buffer needs at least six
  // bytes.
  if (std::strcmp(text, "boss") == 0) std::strcpy(text, "BOSS!");
  if (gCheckedCursor < 0) gCheckedCursor = *cursor;
  *cursor = 5;
  return 0;
}

char gInner[8];
int gInnerResult = -1;
int gNestedRuns = 0;
// Runs a form of its own in a window over the outer form's fields.
int NestedForm(char*, int*) {
  // The check can be called again when the outer form is accepted; the count lets the inner form
  // run once and passes later calls.
  if (gNestedRuns++) return 0;
  ui_open_window(4, 5, 9, 40, 0, 0x4F, 0x4F);
  ui_form_begin(0x4F, 0x70);
  ui_form_field(0, 1, gInner, "*******", nullptr);
  gInnerResult = ui_form_run();
  ui_close_window();
  return 0;
}

// The form's window: interior from screen row 6, column 11.
class FormTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui_open_window(5, 10, 12, 70, 0, 0x1F, 0x1F);
  }

  // Expects the form to end on the script's last key. A blocking read on an empty headless queue
  // gives Esc, so a script that is too short shows up as result 1 instead of a hang, and one that
  // is too long leaves keys pending.
  int Run(const std::string& script) {
    EXPECT_TRUE(backend.PushKeys(script)) << script;
    const int result = ui_form_run();
    EXPECT_EQ(backend.PendingKeys(), 0u) << script;
    return result;
  }
};

// One field and one run: the template, whose length is the field's width, the text before, the
// keys, and the buffer afterwards. The buffer needs the template's length plus one byte.
struct TypedCase {
  const char* templ;
  const char* initial;
  const char* script;
  const char* stored;
};

TEST_F(FormTest, TemplatesFilterWhatIsTyped) {
  // '*' takes the characters tried here, '#' digits, 'Y' a y or n stored as a capital, and 'F'
  // refuses '*' and '?'. Spaces inside the text stay and trailing ones are cut, so "a" and two
  // spaces are stored as "a". Script words end at a space, which is why a typed space is the word
  // Space.
  const TypedCase cases[] = {
      {"*****", "", "Text:a!b~ Enter", "a!b~"},
      {"*****", "", "Text:a Space b Enter", "a b"},
      {"*****", "", "Text:a Space Space Enter", "a"},
      {"***", "", "Text:abcdef Enter", "abc"},
      {"####", "", "Text:1a2b3 Enter", "123"},
      {"Y", "", "Text:x Enter", ""},
      {"Y", "N", "Text:y Enter", "Y"},
      {"Y", "Y", "Text:n Enter", "N"},
      {"FFFFFFFFFFFF", "", "Text:a*b?c Space Text:d.t Enter", "abc d.t"},
      {"FFFFFFFFFFFF", "", "Text:~/x_y-1.$ Enter", "~/x_y-1.$"},
      {"PPPP", "", "Text:se Enter", "se"},
  };
  for (const TypedCase& c : cases) {
    char buffer[16] = {};
    std::strcpy(buffer, c.initial);
    ui_form_begin(0x1F, 0x3E);
    ui_form_field(0, 1, buffer, c.templ, nullptr);
    EXPECT_EQ(Run(c.script), 0) << c.templ << " " << c.script;
    EXPECT_STREQ(buffer, c.stored) << c.templ << " " << c.script << "\n" << Dump();
  }
}

TEST_F(FormTest, EditingKeys) {
  // The first key decides what happens to the old text: a character replaces it, while a movement
  // or editing key, Ins included, keeps it for editing. Ins switches from inserting to overwriting
  // and back. "JKhello" fills all seven places, so the L is refused. In the last case Right stops
  // at the seventh place, and the gap at index 5 is stored as a space.
  const TypedCase cases[] = {
      {"*******", "hello", "Text:J Enter", "J"},  // typing at once replaces the text
      {"####", "12", "Text:7 Enter", "7"},
      {"*******", "hello", "Home Text:J Enter", "Jhello"},  // inserting at first
      {"*******", "hello", "Home Text:JKL Enter", "JKhello"},
      {"*******", "hello", "Ins Text:J Enter", "Jello"},
      {"*******", "hello", "Ins Text:J Ins Text:K Enter", "JKello"},
      {"*******", "hello", "Ins Right Text:XYZWV Enter", "hXYZWV"},
      {"*******", "hello", "End Backspace Enter", "hell"},
      {"*******", "hello", "Backspace Enter", "hello"},
      {"*******", "hello", "Del Enter", "ello"},
      {"*******", "hello", "Right Right Text:X Enter", "heXllo"},
      {"*******", "hello", "Ins Right Right Text:X Enter", "heXlo"},
      {"*******", "hello", "End Left Left Home Text:Y Enter", "Yhello"},
      {"*******", "hello", "End Text:!! Enter", "hello!!"},
      {"*******", "hello", "Right Right Right Right Right Right Right Right Text:Z Enter",
       "hello Z"},
  };
  for (const TypedCase& c : cases) {
    char buffer[8] = {};
    std::strcpy(buffer, c.initial);
    ui_form_begin(0x1F, 0x3E);
    ui_form_field(0, 1, buffer, c.templ, nullptr);
    EXPECT_EQ(Run(c.script), 0) << c.script;
    EXPECT_STREQ(buffer, c.stored) << c.script << "\n" << Dump();
  }
}

// A key the field cannot take leaves the text as it was and rings the bell:
// a character the template refuses, one more than the field holds (in
// either mode), one inserted into a full field.
TEST_F(FormTest, KeysTheFieldCannotTakeAreRefusedWithTheBell) {
  struct Case {
    const char* templ;
    const char* initial;
    const char* script;
    const char* stored;
    int bells;
  };
  // Once "abc" has filled the field the cursor stands after the 'c': Backspace removes it and Left
  // moves onto it. From there an inserted z is refused, a second bell after the d, whereas an
  // overwriting z gives "abz". Eighteen letters in twelve places ring six times.
  const Case cases[] = {
      {"***", "", "Text:abc Enter", "abc", 0},
      {"***", "", "Text:abcd Enter", "abc", 1},
      {"***", "", "Ins Text:abcde Enter", "abc", 2},
      {"***", "", "Text:abcd Backspace Text:z Enter", "abz", 1},
      {"***", "", "Text:abcd Left Text:z Enter", "abc", 2},
      {"***", "", "Text:abcd Ins Left Text:z Enter", "abz", 1},
      {"***", "abc", "Home Text:z Enter", "abc", 1},
      {"***", "abc", "End Text:z Enter", "abc", 1},
      {"***", "ab", "Home Text:z Enter", "zab", 0},
      {"FFFFFFFFFFFF", "", "Text:kestrel*.zip Enter", "kestrel.zip", 1},
      {"FFFFFFFFFFFF", "", "Text:ABCDEFGHIJKLMNOPQR Enter", "ABCDEFGHIJKL", 6},
      {"FFFFFFFFFFFF", "", "Text:NAME Space Text:WITH.SPC Enter", "NAME WITH.SP", 1},
      {"####", "", "Text:1a2 Enter", "12", 1},
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    std::strcpy(buffer, c.initial);
    // The backend's count runs on through all cases, so each is judged by the difference.
    const int bells = backend.BellCount();
    ui_form_begin(0x1F, 0x3E);
    ui_form_field(0, 1, buffer, c.templ, nullptr);
    EXPECT_EQ(Run(c.script), 0) << c.script;
    EXPECT_STREQ(buffer, c.stored) << c.script << "\n" << Dump();
    EXPECT_EQ(backend.BellCount() - bells, c.bells) << c.script;
  }
}

// The form's own check sees every buffer; a refusal keeps the form with
// what was typed and puts the cursor at the end of the field it names.
TEST_F(FormTest, TheFormsCheckRefusesIntoAField) {
  char first[6] = {}, second[6] = {};
  int checks = 0;
  ui_form_begin(0x1F, 0x3E);
  ui_form_field(0, 1, first, "*****", nullptr);
  ui_form_field(1, 1, second, "*****", nullptr);
  // The check returns -1 to accept or the index of the field to go back to. With the second field
  // empty it returns 1, so "cd" is typed there, and the second CtrlEnter passes.
  ui_form_check([&]() {
    ++checks;
    return second[0] ? -1 : 1;
  });
  EXPECT_EQ(Run("Text:ab CtrlEnter Text:cd CtrlEnter"), 0);
  EXPECT_EQ(checks, 2);
  EXPECT_STREQ(first, "ab");
  EXPECT_STREQ(second, "cd");

  // Esc after a refusal still puts the old texts back.
  std::strcpy(first, "old");
  second[0] = 0;
  ui_form_begin(0x1F, 0x3E);
  ui_form_field(0, 1, first, "*****", nullptr);
  ui_form_field(1, 1, second, "*****", nullptr);
  ui_form_check([&]() { return second[0] ? -1 : 1; });
  // "new" had replaced "old" when the check refused, so Esc has a real change to undo.
  EXPECT_EQ(Run("Text:new CtrlEnter Esc"), 1);
  EXPECT_STREQ(first, "old");
  EXPECT_STREQ(second, "");
}

TEST_F(FormTest, MovesBetweenFieldsAndAccepts) {
  struct Case {
    const char* script;
    std::vector<std::string> stored;
  };
  // Movement wraps at both ends: Up from the first field reaches the last, and three Tabs come
  // back to the first. Enter moves on until the last field, where it accepts, so the final case
  // needs three of them; its q is swallowed by FormKeys.
  const Case cases[] = {
      {"Text:a Tab Text:b Tab Text:c Enter", {"a", "b", "c"}},
      {"Text:a Enter Text:b Down Text:c Enter", {"a", "b", "c"}},
      {"Tab Tab Text:c Shift-Tab Text:b Up Text:a CtrlEnter", {"a", "b", "c"}},
      {"Up Text:c CtrlEnter", {"", "", "c"}},
      {"Tab Tab Tab Text:a CtrlEnter", {"a", "", ""}},
      {"Text:a F10", {"a", "", ""}},
      {"Text:aqb Enter Enter Enter", {"ab", "", ""}},
  };
  for (const Case& c : cases) {
    char buffers[3][4] = {};
    ui_form_begin(0x1F, 0x3E);
    ui_form_callbacks(FormKeys);
    for (int i = 0; i < 3; ++i) ui_form_field(i, 1, buffers[i], "***", nullptr);
    EXPECT_EQ(Run(c.script), 0) << c.script;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buffers[i], c.stored[i]) << c.script << " field " << i;
  }
}

TEST_F(FormTest, EscRestoresEveryField) {
  // The bytes after each terminator are filled on purpose: Esc must bring back the whole buffer,
  // not just the string. Typing seven letters overwrites all eight bytes of the first one,
  // terminator included.
  const char before[3][8] = {{'o', 'n', 'e', 0, 'k', 'e', 'e', 'p'},
                             {'t', 'w', 'o', 0, 0, 0, 0, 0},
                             {0, 'x', 'y', 'z', 0, 0, 0, 0}};
  char buffers[3][8];
  std::memcpy(buffers, before, sizeof buffers);
  ui_form_begin(0x1F, 0x3E);
  for (int i = 0; i < 3; ++i) ui_form_field(i, 1, buffers[i], "*******", nullptr);
  EXPECT_EQ(Run("Text:ABCDEFG Tab Text:Y Tab Text:Z Esc"), 1);
  EXPECT_EQ(std::memcmp(buffers, before, sizeof buffers), 0) << buffers[0];
}

TEST_F(FormTest, ChecksRefuseAndPlaceTheCursor) {
  char first[6] = {}, second[4] = {};
  ui_form_begin(0x1F, 0x3E);
  ui_form_field(0, 1, first, "*****", NeedsX);
  ui_form_field(1, 1, second, "***", nullptr);
  // The first Tab is refused for want of an 'X', which then goes in at index 2; the second Tab
  // passes.
  EXPECT_EQ(Run("Text:abcd Tab Text:X Tab Text:z Enter"), 0);
  EXPECT_STREQ(first, "abXcd");  // inserted where the check put the cursor
  EXPECT_STREQ(second, "z");

  // Acceptance runs the checks of fields never visited.
  first[0] = second[0] = 0;
  ui_form_begin(0x1F, 0x3E);
  ui_form_field(0, 1, first, "*****", NeedsX);
  ui_form_field(1, 1, second, "***", NotEmpty);
  // The first CtrlEnter is refused by NotEmpty on the second field, and the q lands there without
  // a Tab.
  EXPECT_EQ(Run("Text:X CtrlEnter Text:q CtrlEnter"), 0);
  EXPECT_STREQ(first, "X");
  EXPECT_STREQ(second, "q");

  // Leaving upwards is refused too; Esc still restores.
  std::strcpy(first, "old");
  ui_form_begin(0x1F, 0x3E);
  ui_form_field(0, 1, first, "*****", NeedsX);
  ui_form_field(1, 1, second, "***", nullptr);
  // "ab" would fail NeedsX on Esc as it does on Up, so Esc has to leave without being held by the
  // check.
  EXPECT_EQ(Run("Text:ab Up Esc"), 1);
  EXPECT_STREQ(first, "old");
}

TEST_F(FormTest, CheckSeesTheTrimmedTextAndMayRewriteIt) {
  char name[8] = "xx";
  gCheckedCursor = -1;
  char other[4] = {};
  ui_form_begin(0x1F, 0x3E);
  ui_form_field(0, 1, name, "*******", Shout);
  ui_form_field(1, 1, other, "***", nullptr);
  EXPECT_EQ(Run("Text:boss Tab Enter"), 0);
  // Four is the end of "boss": the check is given the cursor as the typing left it.
  EXPECT_EQ(gCheckedCursor, 4);
  EXPECT_STREQ(name, "BOSS!");
}

TEST_F(FormTest, LockedFieldsAreSkippedAndShownLocked) {
  char buffers[3][4] = {"", "zz", ""};
  ui_form_begin(0x30, 0x3E);
  ui_form_callbacks(FormKeys);
  // This colour shows on the locked field; the others use the two given to ui_form_begin, 0x30
  // when idle and 0x3E when active.
  ui_form_attr(0x1B);
  ui_form_field(0, 2, buffers[0], "***", nullptr);
  ui_form_field(1, 2, buffers[1], "***", nullptr, kFieldLocked);
  ui_form_field(2, 2, buffers[2], "***", nullptr);
  EXPECT_EQ(Run("Text:a F2 Tab Text:b F2 Up F2 Down Enter"), 0);
  EXPECT_STREQ(buffers[0], "a");
  EXPECT_STREQ(buffers[1], "zz");
  EXPECT_STREQ(buffers[2], "b");
  // The pictures are indexed below, so a wrong count has to stop the test here. Field row 0,
  // column 2 is screen cell (6, 13), as the interior starts at (6, 11).
  ASSERT_EQ(gShots.size(), 3u);
  const std::string& text = gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 6, 13), (Cell{'a', 0x3E})) << text;
  EXPECT_EQ(ShotCell(0, 7, 13), (Cell{'z', 0x1B})) << text;
  EXPECT_EQ(ShotCell(0, 7, 15), (Cell{' ', 0x1B})) << text;
  EXPECT_EQ(ShotCell(0, 8, 13), (Cell{' ', 0x30})) << text;
  EXPECT_EQ(ShotCell(1, 8, 13), (Cell{'b', 0x3E})) << gShotTexts[1];
  EXPECT_EQ(ShotCell(1, 6, 13), (Cell{'a', 0x30})) << gShotTexts[1];
  EXPECT_EQ(ShotCell(2, 6, 13).attr, 0x3E) << "Up skips the locked field\n" << gShotTexts[2];
}

TEST_F(FormTest, ShowsTheActiveFieldAndTheCursor) {
  char text[6] = "abc";
  char secret[5] = {};
  ui_form_begin(0x30, 0x3E);
  ui_form_callbacks(FormKeys);
  ui_form_field(1, 4, text, "*****", nullptr);
  ui_form_field(2, 4, secret, "PPPP", nullptr);
  // The echo character is set apart from any form, so '*' is put back after the run.
  ui_password_echo('#');
  EXPECT_EQ(Run("F2 Right Right F2 Ins F2 Tab Text:ab F2 Enter"), 0);
  ui_password_echo('*');
  ASSERT_EQ(gShots.size(), 4u);
  const std::string& text0 = gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 7, 15), (Cell{'a', 0x3E})) << text0;
  EXPECT_EQ(ShotCell(0, 7, 18), (Cell{' ', 0x3E})) << text0;
  EXPECT_EQ(ShotCell(0, 7, 19), (Cell{' ', 0x3E})) << text0;
  // The field covers columns 15 to 19, coloured to its full width even where the text is shorter;
  // column 20 already has the window's colour.
  EXPECT_EQ(ShotCell(0, 7, 20), (Cell{' ', 0x1F})) << text0;
  EXPECT_EQ(ShotCell(0, 8, 15), (Cell{' ', 0x30})) << text0;
  // Row and column are packed into one number, so 715 is row 7, column 15.
  EXPECT_EQ(gShots[0].cursorRow * 100 + gShots[0].cursorCol, 715);
  EXPECT_EQ(gShots[0].cursorShape, kCursorNormal);
  EXPECT_EQ(gShots[1].cursorRow * 100 + gShots[1].cursorCol, 717);
  // The third picture follows Ins, so the block cursor marks overwriting.
  EXPECT_EQ(gShots[2].cursorShape, kCursorBlock);
  EXPECT_EQ(ShotCell(3, 8, 15), (Cell{'#', 0x3E})) << gShotTexts[3];
  EXPECT_EQ(ShotCell(3, 8, 16), (Cell{'#', 0x3E})) << gShotTexts[3];
  EXPECT_EQ(ShotCell(3, 8, 17), (Cell{' ', 0x3E})) << gShotTexts[3];
  EXPECT_EQ(ShotCell(3, 7, 15), (Cell{'a', 0x30})) << gShotTexts[3];
  EXPECT_STREQ(secret, "ab");
  // After the run the fields stay, none of them marked active.
  EXPECT_EQ(ui_cell(8, 15), (Cell{'#', 0x30})) << Dump();
}

TEST_F(FormTest, FormRunsInsideACheck) {
  char first[4] = {}, second[4] = {};
  gInner[0] = 0;
  gNestedRuns = 0;
  ui_form_begin(0x30, 0x3E);
  ui_form_callbacks(FormKeys);
  ui_form_field(0, 1, first, "***", NestedForm);
  ui_form_field(1, 1, second, "***", nullptr);
  // Both forms read the same queue: Tab starts the check, the inner form uses up "in" and its
  // Enter, and the outer one goes on with F2 in its second field.
  EXPECT_EQ(Run("Text:o Tab Text:in Enter F2 Text:p Enter"), 0);
  EXPECT_EQ(gInnerResult, 0);
  EXPECT_STREQ(gInner, "in");
  EXPECT_STREQ(first, "o");
  EXPECT_STREQ(second, "p");
  ASSERT_EQ(gShots.size(), 1u);
  // The inner window covered both outer fields. The picture shows them uncovered, and that it was
  // taken at all shows the outer form still has its own key routine.
  EXPECT_EQ(ShotCell(0, 7, 12), (Cell{' ', 0x3E})) << gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 6, 12), (Cell{'o', 0x30})) << gShotTexts[0];
  EXPECT_EQ(gShots[0].cursorRow * 100 + gShots[0].cursorCol, 712);
}

}  // namespace
