/*
 * Checks how a reply text gets to the user's editor and back. The conversions are tested alone
 * first: the stored text has CR LF and CP437, the working copy LF and, if asked for, UTF-8.
 * EditReplyText is then run with shell scripts as editors, and its outcome, the stored file and
 * the report box are compared. It waits for a key inside the call when it shows a box, so that key
 * has to be queued beforehand.
 */
#include "reply/reply_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "reply_fixture.h"
#include "support/kit_test.h"

namespace {

// Each case is run both ways, so the texts must survive the round trip exactly. Only the pair CR
// LF is turned into LF; a lone CR is left as it is. With UTF-8 on, the byte 0x82 becomes the two
// bytes C3 A9 and comes back as one.
TEST(WorkingCopyTest, LineEndsAndCharacterSet) {
  struct Case {
    const char* what;
    std::string text;
    bool utf8;
    std::string copy;
  };
  const Case cases[] = {
      {"CR LF to LF", "One\r\nTwo\r\n", false, "One\nTwo\n"},
      {"bytes kept without UTF-8", "Caf\x82\r\n", false, "Caf\x82\n"},
      {"the PC set to UTF-8", "Caf\x82 \xC4\xC4\r\n", true,
       "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80\n"},
      {"a lone CR stays", "a\rb", true, "a\rb"},
      {"tabs stay", "a\tb", true, "a\tb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWorkingCopy(c.text, c.utf8), c.copy) << c.what;
    EXPECT_EQ(FromWorkingCopy(c.copy, c.utf8), c.text) << c.what;
  }
}

// These copies hold what an editor may add but ToWorkingCopy would not produce, so they are
// checked in one direction. A character without a CP437 form becomes a single '?', whether it took
// three bytes or four. The arrow and the bullet are the glyphs of 0x1A and 0x07; turning them into
// those bytes would put control codes in the reply.
TEST(WorkingCopyTest, WhatTheEditorSavedBecomesTheReplyText) {
  struct Case {
    const char* what;
    std::string copy;
    bool utf8;
    std::string text;
  };
  const Case cases[] = {
      {"LF to CR LF", "a\nb\n", false, "a\r\nb\r\n"},
      {"CR LF stays one line end", "a\r\nb\n", true, "a\r\nb\r\n"},
      {"no PC form becomes ?", "5 \xE2\x82\xAC \xF0\x9F\x98\x80\n", true, "5 ? ?\r\n"},
      {"broken UTF-8 becomes ?",
       "a\xFF"
       "b\n",
       true, "a?b\r\n"},
      {"a Ctrl-Z stays one", "end\x1A", true, "end\x1A"},
      {"an arrow typed is no Ctrl-Z", "end\xE2\x86\x92", true, "end?"},
      {"a bullet typed is no bell", "\xE2\x80\xA2 item\n", true, "? item\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromWorkingCopy(c.copy, c.utf8), c.text) << c.what;
  for (int b = 0; b < 256; ++b) {
    // Line ends follow their own rules, for example a lone LF comes back as CR LF, so they are
    // left out. The other bytes, zero and the control codes included, must return unchanged.
    if (b == '\n' || b == '\r') continue;
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(FromWorkingCopy(ToWorkingCopy(one, true), true), one) << b;
  }
}

// The count goes by occurrence, the shown list by distinct character with a space between: two
// euro signs give 2 but one sign to show. A broken byte is counted, yet there is no character to
// display. Line ends and tabs do not count as lost.
TEST(WorkingCopyTest, CharactersWithoutACp437Form) {
  struct Case {
    const char* what;
    std::string utf8;
    int count;
    std::string shown;
  };
  const Case cases[] = {
      {"all in CP437", "Caf\xC3\xA9 \xE2\x95\x94\r\n\t", 0, ""},
      {"euro, dash, curly quotes", "5 \xE2\x82\xAC \xE2\x80\x94 \xE2\x80\x9Cx\xE2\x80\x9D", 4,
       "\xE2\x82\xAC \xE2\x80\x94 \xE2\x80\x9C \xE2\x80\x9D"},
      {"each shown once", "\xE2\x82\xAC\xE2\x82\xAC", 2, "\xE2\x82\xAC"},
      {"a glyph whose only form is a control code", "\xE2\x80\xA2", 1, "\xE2\x80\xA2"},
      {"a broken byte counts, unshown", "a\xFF", 1, ""},
  };
  for (const Case& c : cases) {
    LostCharacters lost = CharactersWithoutCp437Form(c.utf8);
    EXPECT_EQ(lost.count, c.count) << c.what;
    EXPECT_EQ(lost.shown, c.shown) << c.what;
  }
}

class EditTest : public ReplyTest {
 protected:
  std::string Text() const { return dir_ + "12.001"; }
};

TEST_F(EditTest, TheEditorWorksOnACopyOfItsOwn) {
  // What an editor leaves beside its file goes with the directory.
  SetEditor("echo \"$1\" > '" + dir_ +
            "where'\nprintf 'Caf\\303\\251\\n' >> \"$1\"\n"
            "d=$(dirname \"$1\"); mkdir \"$d/backups\"; echo x > \"$d/backups/old\"; "
            "echo x > \"$d/.12.001.swp\"\n");
  WriteFile(Text(), "Quote\r\n");
  EXPECT_EQ(EditReplyText(Text(), true), EditOutcome::kChanged);
  EXPECT_EQ(ReadFile(Text()), "Quote\r\nCaf\x82\r\n");
  std::string where = ReadFile(dir_ + "where");
  // echo ended the path with a newline, which is cut off next. The check comes first because
  // pop_back on an empty string is undefined.
  ASSERT_FALSE(where.empty());
  where.pop_back();
  EXPECT_EQ(std::filesystem::path(where).filename(), "12.001");
  // The copy keeps the file's name but lies outside the reply's own directory, so files the editor
  // drops beside it cannot end up among the replies.
  EXPECT_EQ(where.find(dir_), std::string::npos) << where;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(where).parent_path())) << where;
}

// The copy's path reaches the editor as one word, whatever the temporary
// directory's name holds.
TEST_F(EditTest, TheCopyIsOneWordForTheEditor) {
  std::string tmp = dir_ + "tmp\tb*";
  std::filesystem::create_directories(tmp);
  // This name matches the pattern in the directory's name. If a shell expanded the path the editor
  // would get this file, and if it split at the tab $# would be 2.
  WriteFile(dir_ + "tmp\tb1", "a file its name would match");
  EnvGuard env;
  env.Set("TMPDIR", tmp);
  SetEditor("printf '%s|%s' \"$#\" \"$1\" > '" + dir_ + "args'\n");
  WriteFile(Text(), "Quote\r\n");
  EXPECT_EQ(EditReplyText(Text(), true), EditOutcome::kUnchanged);
  std::string args = ReadFile(dir_ + "args");
  // The script prints the argument count, a bar and the path, so the first 2 + tmp.size()
  // characters are "1|" and the directory.
  EXPECT_EQ(args.substr(0, 2 + tmp.size()), "1|" + tmp) << args;
  EXPECT_NE(args.find("12.001"), std::string::npos) << args;
}

// An editor line with arguments: each reaches the program as a shell would
// split it, and no shell reads what they hold.
TEST_F(EditTest, TheEditorLineMayHoldArguments) {
  SetEditor("printf '%s|' \"$#\" \"$1\" \"$2\" > '" + dir_ + "args'\n");
  EnvGuard env;
  env.Set("PATH", dir_ + ":" + platform::GetEnv("PATH"));
  // This replaces the full path that SetEditor stored, so it has to come after it. The bare name
  // is then found through PATH, where the script's directory was put in front.
  ASSERT_TRUE(gConfig.cfg.editorPath.set("editor.sh 'tw=72;$(exit 3)'"));
  WriteFile(Text(), "Quote\r\n");
  EXPECT_EQ(EditReplyText(Text(), true), EditOutcome::kUnchanged);
  std::string args = ReadFile(dir_ + "args");
  // The count is 2 because the copy's path is added after the configured argument. "2|", the 15
  // characters of the argument and "|" make 18. The quotes are gone and $(exit 3) arrives as plain
  // text.
  EXPECT_EQ(args.substr(0, 18), "2|tw=72;$(exit 3)|") << args;
  EXPECT_NE(args.find("12.001|"), std::string::npos) << args;
}

// No room for the editor's copy: the box says where it was to go, and that
// the text is as it was (nothing has been typed yet).
TEST_F(EditTest, NoRoomForTheCopyIsSaidWithTheDirectory) {
  EnvGuard env;
  env.Set("TMPDIR", dir_ + "full");
  SetEditor("printf 'x\\n' >> \"$1\"\n");
  WriteFile(Text(), "Quote\r\n");
  Keys("Enter");
  EXPECT_EQ(EditReplyText(Text(), true), EditOutcome::kNotStored);
  EXPECT_TRUE(backend_.Showed("there is no room for the editor's copy of the text in"))
      << backend_.All();
  EXPECT_TRUE(backend_.Showed(dir_ + "full")) << backend_.All();
  // The script would have added a line, so the unchanged text shows that no edit reached it.
  EXPECT_EQ(ReadFile(Text()), "Quote\r\n");
}

// The outcome depends on what became of the copy, not on the exit status: status 2 with an
// untouched copy is reported in a box but still counts as unchanged. If the copy is gone, a text
// that existed before stays as it was.
TEST_F(EditTest, Outcomes) {
  struct Case {
    const char* what;
    std::string editor;
    bool textBefore;
    EditOutcome outcome;
    std::string textAfter;
    const char* shown;
  };
  const Case cases[] = {
      {"nothing saved", "true\n", true, EditOutcome::kUnchanged, "Quote\r\n", nullptr},
      {"a new text", "printf 'New\\n' > \"$1\"\n", false, EditOutcome::kChanged, "New\r\n",
       nullptr},
      {"no file left of a new text", "true\n", false, EditOutcome::kNoText, "",
       "The editor left no text file."},
      {"the copy removed", "rm \"$1\"\n", true, EditOutcome::kNoText, "Quote\r\n",
       "The editor left no text file."},
      {"an error level", "exit 2\n", true, EditOutcome::kUnchanged, "Quote\r\n",
       "exited with status 2."},
  };
  for (const Case& c : cases) {
    backend_.screens.clear();
    // A text left by the case before would hide the difference between a new text and an existing
    // one.
    std::filesystem::remove(Text());
    if (c.textBefore) WriteFile(Text(), "Quote\r\n");
    SetEditor(c.editor);
    // The key that closes the report box.
    if (c.shown) Keys("Enter");
    EXPECT_EQ(EditReplyText(Text(), true), c.outcome) << c.what;
    EXPECT_EQ(ReadFile(Text()), c.textAfter) << c.what;
    // The key was queued only for cases with a box, so none left over means that the box did wait
    // for it.
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.what;
    if (c.shown) {
      EXPECT_TRUE(backend_.Showed(c.shown)) << c.what << backend_.All();
    }
  }
  // A program that cannot be started has its own outcome, apart from one that ran and returned an
  // error.
  gConfig.cfg.editorPath.set(dir_ + "no-such-editor");
  Keys("Enter");
  EXPECT_EQ(EditReplyText(Text(), true), EditOutcome::kNotStarted);
  EXPECT_TRUE(backend_.Showed("Execution failure on Command Line:")) << backend_.All();
}

}  // namespace
