/*
 * Runs the file request form with scripted keys, then checks the request file and the screens it
 * leaves. The INF's "requests" number sets how many lines the form offers, names already on file
 * fill those lines, and F10 or Enter on the last line writes them back. Screens and the reply
 * directory last for a whole test, so the loops clear what an earlier case could leave behind.
 */
#include "offline/file_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "offline_fixture.h"

namespace {

class FileRequestTest : public OfflineTest {
 protected:
  void Request(const std::string& keys) { RunWithKeys(FileRequest, keys); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    EXPECT_TRUE(DecodeFileRequests(ReadFile(Req()), &names));
    return names;
  }
  // The directory comes first because the file lies in it. Zeros fill each name to 13 bytes:
  // "A.ZIP" has 5 characters and gets 8. A name may not pass 13 characters, or the unsigned
  // subtraction wraps.
  void WriteRequests(const std::vector<std::string>& names) {
    MakeReplyDirectory(testPacket);
    std::string bytes;
    for (const auto& n : names) bytes += n + std::string(13 - n.size(), '\0');
    WriteFile(Req(), bytes);
  }
};

TEST_F(FileRequestTest, TheFormHasAsManyLinesAsTheDoorTakes) {
  const struct {
    int allowed;
    int lines;
  } cases[] = {{1, 1}, {3, 3}, {10, 10}, {25, 10}, {255, 10}};
  for (const auto& c : cases) {
    UseInf("requests " + std::to_string(c.allowed) + "\n");
    // An earlier case's form would otherwise satisfy ScreenWith.
    backend_.screens.clear();
    Request("Esc");
    std::string form = backend_.ScreenWith(" File Request ");
    ASSERT_FALSE(form.empty()) << c.allowed;
    EXPECT_NE(form.find("F10 - Save  ESC - Abort"), std::string::npos) << form;
    // Counting to 11, one past the cap of ten, also catches a line too many.
    for (int i = 1; i <= 11; ++i) {
      std::string label = (i < 10 ? "File #0" : "File #") + std::to_string(i) + " : ";
      EXPECT_EQ(form.find(label) != std::string::npos, i <= c.lines) << c.allowed << " " << label;
    }
  }
  EXPECT_FALSE(Exists(Req()));
}

TEST_F(FileRequestTest, F10WritesOneRecordForEachName) {
  UseInf("requests 3\n");
  // Two Downs skip the second line, so three lines give two records.
  Request("Text:FILE1.ZIP Down Down Text:LIST.TXT F10");
  std::string bytes = ReadFile(Req());
  ASSERT_EQ(bytes.size(), 2 * kReqRecordSize);
  // The explicit length keeps the zeros; without it the string would end at the first one.
  EXPECT_EQ(bytes.substr(0, 13), std::string("FILE1.ZIP\0\0\0\0", 13));
  EXPECT_EQ(bytes.substr(13, 13), std::string("LIST.TXT\0\0\0\0\0", 13));
  EXPECT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize) << "the reply packet gets its index";
}

TEST_F(FileRequestTest, EnterOnTheLastLineAccepts) {
  UseInf("requests 2\n");
  // No F10 here: the first Enter moves on, the second is on the last of two lines and saves.
  Request("Text:ONE.ZIP Enter Text:TWO.ZIP Enter");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ONE.ZIP", "TWO.ZIP"}));
}

TEST_F(FileRequestTest, NamesBeyondTheLinesAreKept) {
  UseInf("requests 3\n");
  WriteRequests({"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"});
  Request("Down Text:NEW.ZIP F10");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.ZIP", "NEW.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}));
  std::string form = backend_.ScreenWith(" File Request ");
  EXPECT_NE(form.find("File #03 : C.ZIP"), std::string::npos) << form;
  EXPECT_EQ(form.find("D.ZIP"), std::string::npos) << form;
}

TEST_F(FileRequestTest, WhatTheUserLeftChangesTheFile) {
  // The names in the Del cases have one character, so one Del clears a line. The list in "after"
  // is compared only when the file should exist.
  const struct {
    std::vector<std::string> before;
    const char* keys;
    bool exists;
    std::vector<std::string> after;
  } cases[] = {
      // Esc after typing leaves the file as it was.
      {{"A.ZIP"}, "Text:OTHER Esc", true, {"A.ZIP"}},
      {{}, "Text:OTHER Esc", false, {}},
      // Every line cleared: the user wants no files.
      {{"A", "B"}, "Del Down Del F10", false, {}},
      {{}, "F10", false, {}},
      // An empty line between two names leaves no gap.
      {{}, "Text:ONE Down Down Text:THREE F10", true, {"ONE", "THREE"}},
      {{"A", "B", "C"}, "Down Del F10", true, {"A", "C"}},
  };
  for (const auto& c : cases) {
    UseInf("requests 3\n");
    std::filesystem::remove_all(ReplyDir());
    if (!c.before.empty()) WriteRequests(c.before);
    Request(c.keys);
    EXPECT_EQ(Exists(Req()), c.exists) << c.keys;
    if (c.exists) {
      EXPECT_EQ(Names(), c.after) << c.keys;
    }
  }
}

TEST_F(FileRequestTest, ClearingTheRequestTakesBackAnIndexLeftEmpty) {
  // The index the request brought would otherwise go out alone in a reply
  // packet of nothing.
  for (bool configuration : {false, true}) {
    UseInf("requests 3\n");
    std::filesystem::remove_all(ReplyDir());
    Request("Text:ONE.ZIP F10");
    ASSERT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize);
    if (configuration) WriteFile(ReplyDir() + "TEST.PDQ", "settings");
    // Seven Dels, one for each character of ONE.ZIP.
    Request("Del Del Del Del Del Del Del F10");
    EXPECT_FALSE(Exists(Req()));
    // A waiting TEST.PDQ still needs the index; without one the index must go with the request.
    EXPECT_EQ(Exists(Upi()), configuration) << "offline configuration waiting: " << configuration;
  }
}

TEST_F(FileRequestTest, RequestsSwitchedOffTouchNothing) {
  UseInf("requests 0\n");
  Request("Space");
  EXPECT_TRUE(backend_.Showed(" Sorry, the Sysop has disabled File Requesting.")) << backend_.All();
  EXPECT_FALSE(Exists(ReplyDir()));
}

TEST_F(FileRequestTest, AFileThatCannotBeWrittenSaysSo) {
  UseInf("requests 3\n");
  std::filesystem::create_directories(dir_ + "WORK/REPLY");
  // A plain file where the board's reply directory belongs keeps that directory from being made.
  WriteFile(dir_ + "WORK/REPLY/TEST", "in the way");
  Request("Text:ONE F10 Esc Esc");
  EXPECT_TRUE(backend_.Showed("Error accessing drive.")) << backend_.All();
}

}  // namespace
