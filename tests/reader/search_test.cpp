/*
 * Checks the message search on three levels: matching criteria against one header, walking from
 * match to match over a header file built here, and the search as a mode of the running reader.
 * SearchTest plays the reader's part: MakeArea writes and indexes the headers, Show reads the
 * current one and lets SearchStep move on from it, and Move first notes direction and starting
 * point. Boxes wait for a key inside the call that opens them, so their keys are queued
 * beforehand. SearchOrderTest compares whole walks with a plain scan of all headers, which relies
 * on the matching that the tables test first.
 */
#include "reader/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "reader/area_fixture.h"
#include "reader/gather.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "ui/headless.h"

namespace {

namespace fs = std::filesystem;

FtiRecord Header(uint16_t num, const std::string& from, const std::string& to,
                 const std::string& subject) {
  FtiRecord h;
  h.msgNum = num;
  h.from.set(from);
  h.to.set(to);
  h.subject.set(subject);
  h.date.set("01-02-93 10:20");
  // Offset and attributes follow from the number, which gives two headers with the same names and
  // subject more to differ by when they are compared.
  h.textOffset = num * 10;
  h.attributes = static_cast<uint16_t>(num);
  return h;
}

class SearchTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    testAreaNode.title = "General";
    // PersonalScan refuses an area without personal messages, so the fixture starts with one; the
    // test of the refusal sets it back to 0.
    testAreaNode.personalMessages = 1;
    // The top border of the header box, where the indicator goes.
    ui_fill_attr_abs(0, 1, 0, 78, 0xC4, kHeaderTitle);
    path_ = scratch_.path() + "SEARCH.FTI";
  }
  void TearDown() override {
    // MakeArea leaves the stream open in the session. It is closed and the pointer cleared before
    // the base class takes its turn.
    if (testArea.fti) std::fclose(testArea.fti);
    testArea.fti = nullptr;
    ReaderTest::TearDown();
  }

  // Writes the area's headers after one header of another area and indexes
  // them in `order` (file order when empty).
  void MakeArea(const std::vector<FtiRecord>& headers, std::vector<int> order = {}) {
    // Kept so that a test can compare the header in the session with the one that was written.
    headers_ = headers;
    std::vector<uint8_t> bytes((headers.size() + 1) * kFtiRecordSize);
    // The foreign header shifts the area by one record, so a wrong offset shows. Its subject
    // contains "banana", the word the walk test looks for, so a walk that strayed into it would
    // stop there.
    EncodeFtiRecord(Header(999, "Other", "Area", "banana elsewhere"), bytes.data());
    for (size_t i = 0; i < headers.size(); ++i)
      EncodeFtiRecord(headers[i], bytes.data() + (i + 1) * kFtiRecordSize);
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    testArea.fti = std::fopen(path_.c_str(), "r+b");
    // An ASSERT leaves only this function: the failure is recorded, but the calling test goes on.
    ASSERT_NE(testArea.fti, nullptr);
    if (order.empty())
      for (size_t i = 0; i < headers.size(); ++i) order.push_back(static_cast<int>(i));
    // The index i is the place in the file and the growing list the place in reading order. For
    // the order {1, 2, 0} the first node gets position 1 and the offset of the third record, as
    // the foreign header comes first.
    for (int i : order) {
      MessageNode node;
      node.msgNum = headers[i].msgNum;
      node.position = static_cast<uint16_t>(testArea.messages.size() + 1);
      node.headerOffset = static_cast<int32_t>((i + 1) * kFtiRecordSize);
      testArea.messages.push_back(node);
      // A running maximum, because in a sorted order the last message need not have the highest
      // number.
      testArea.highestMsgNum = std::max(testArea.highestMsgNum, node.msgNum);
    }
  }

  // The reader's steps 1 and 2 of showing a message, and its moves.
  void Show() {
    // The header has to be read first: SearchStep starts by judging the one in the session.
    ReadHeader(testArea.fti, testArea.messages[testArea.currentMessage], &testArea.message.header);
    if (testArea.searching) SearchStep(testArea);
  }
  void Move(bool forward) {
    testArea.searchForward = forward;
    // Must be noted before currentMessage changes, because a walk that runs off the end returns to
    // this message. The caller must not stand on the outermost message in the direction of the
    // move, as the new index is used unchecked.
    testArea.searchStart = testArea.currentMessage;
    testArea.currentMessage += forward ? 1 : -1;
    Show();
  }

  bool IndicatorShown() const {
    for (int i = 0; i < 11; ++i) {
      Cell cell = ui_cell(0, 34 + i);
      // The cast makes both sides unsigned bytes. The indicator covers columns 34 to 44, its two
      // blanks included.
      if (cell.ch != static_cast<uint8_t>(" SEARCHING "[i]) || cell.attr != 0xCF) return false;
    }
    return true;
  }
  bool BorderPlain() const {
    for (int i = 0; i < 11; ++i) {
      // Character and colour must be those SetUp painted, so an indicator that is removed has to
      // restore both.
      Cell cell = ui_cell(0, 34 + i);
      if (cell.ch != 0xC4 || cell.attr != kHeaderTitle) return false;
    }
    return true;
  }
  // Presses the snapshot key and Esc in the next box.
  void ExpectBox() { backend_.PushKeys("0x2300 Esc"); }
  static std::string LastSnapshot() { return LastShotText(); }

  ScratchDir scratch_{"kestrel_search_"};
  fs::path path_;
  // In file order, not in reading order: headers_[i] is the message at place i only when MakeArea
  // got no order.
  std::vector<FtiRecord> headers_;
};

SearchCriteria Criteria(const char* from, const char* to, const char* subject, int all) {
  SearchCriteria c;
  // snprintf cuts a pattern that is too long for its field and still ends it with a NUL.
  std::snprintf(c.from, sizeof c.from, "%s", from);
  std::snprintf(c.to, sizeof c.to, "%s", to);
  std::snprintf(c.subject, sizeof c.subject, "%s", subject);
  c.matchAll = all;
  return c;
}

TEST(MatchesCriteria, Table) {
  FtiRecord h = Header(1, "Alice Smith", "Bob Jones", "Re: Banana bread recipe");
  struct Case {
    const char *from, *to, *subject;
    // 1 asks for a hit of every pattern that is not blank, 0 for at least one.
    int all;
    bool expected;
  } cases[] = {
      {"", "", "banana", 1, true},     // any letter case
      {"", "", "BREAD REC", 1, true},  // inside the field
      {"", "", "cake", 1, false},
      {"ice", "", "", 0, true},            // part of a name
      {"alice", "bob", "cake", 1, false},  // all: one miss fails
      {"alice", "bob", "cake", 0, true},   // any: one hit is enough
      {"carol", "", "cake", 0, false},
      {"carol", "", "banana", 0, true},
      {"alice", "jones", "", 1, true},  // blank subject takes no part
      {"   ", "", "banana", 1, true},   // blanks only: no part either
      {"", "", "", 1, true},            // nothing to fail
      {"", "", "", 0, false},           // nothing to find
      {"Smith ", "", "", 0, false},     // blanks inside a pattern count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesCriteria(Criteria(c.from, c.to, c.subject, c.all), h), c.expected)
        << "from '" << c.from << "' to '" << c.to << "' subject '" << c.subject << "' all "
        << c.all;
  }
}

// A pattern typed with letters beyond ASCII (CP437, as the form gives it)
// is compared with each field in the field's own character set, as the
// lists show it, letters in either case.
TEST(MatchesCriteria, LettersBeyondAsciiInTheFieldsOwnSet) {
  // The literal is split before the "e" because a hex escape takes in all hex digits that follow
  // it: "\x9Fe" would be read as one number.
  const FtiRecord utf8 = Header(1, "J\xC3\xB6rg M\xC3\xBCller", "Bob",
                                "Gr\xC3\xBC\xC3\x9F"
                                "e aus K\xC3\xB6ln");
  // The same names in CP437, where each of these letters is one byte instead of two: 0x94 for C3
  // B6, 0x81 for C3 BC and 0xE1 for C3 9F.
  const FtiRecord cp437 = Header(2, "J\x94rg M\x81ller", "Bob",
                                 "Gr\x81\xE1"
                                 "e aus K\x94ln");
  struct Case {
    const FtiRecord* header;
    const char *from, *subject;
    bool expected;
  } cases[] = {
      {&utf8, "M\x81ller", "", true},   // CP437 pattern, UTF-8 field
      {&cp437, "M\x81ller", "", true},  // CP437 both
      {&utf8, "J\x99RG", "", true},     // capitals beyond ASCII
      {&cp437, "j\x99rg", "", true},   {&utf8, "", "K\x99LN", true},
      {&utf8, "Muller", "", false},     // u is no \xFC
      {&utf8, "M\x9Aller", "", true},   // \x9A is the capital of \x81
      {&utf8, "M\x84ller", "", false},  // another letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesCriteria(Criteria(c.from, "", c.subject, 1), *c.header), c.expected)
        << "header " << c.header->msgNum << " from '" << c.from << "' subject '" << c.subject
        << "'";
  }
}

// Long subjects: the text past its first 48 bytes, a match across the
// 48th, and a text that ends exactly there.
TEST(MatchesCriteria, LongSubjects) {
  const std::string head = std::string(40, 'x') + " ";                            // 41 bytes
  const FtiRecord across = Header(1, "A", "B", head + "needle in the hay");       // 41 to 47
  const FtiRecord after = Header(2, "A", "B", head + "straw and a needle");       // 53 to 58
  const FtiRecord ends48 = Header(3, "A", "B", std::string(42, 'y') + "needle");  // 42 to 47
  // The word starts at byte 46, so two of its letters lie before byte 48 and five from there on.
  const FtiRecord straddle = Header(4, "A", "B", std::string(46, 'z') + "needles");
  struct Case {
    const FtiRecord* header;
    const char* subject;
    bool expected;
  } cases[] = {
      {&across, "NEEDLE IN", true},   {&across, "hay", true},       {&across, "hays", false},
      {&after, "needle", true},       {&after, "a needle", true},   {&after, "needles", false},
      {&ends48, "needle", true},      {&ends48, "needles", false},  {&ends48, "yn", true},
      {&straddle, "zneedles", true},  {&straddle, "needles", true}, {&straddle, "s", true},
      {&straddle, "needless", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesCriteria(Criteria("", "", c.subject, 1), *c.header), c.expected)
        << "header " << c.header->msgNum << " subject '" << c.subject << "'";
  }
}

// Fields filled to their last byte, bytes after a NUL, and the bytes
// around the letters: a pattern is found only in a field's own text.
TEST(MatchesCriteria, OnlyInTheFieldsText) {
  FtiRecord h = Header(1, "", "Bob Jones", "");
  // 26 letters and 10 digits fill the field and leave no room for a closing NUL, so only the
  // field's size can end the text.
  const std::string from = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // all 36 bytes
  std::copy(from.begin(), from.end(), h.from.bytes.begin());
  // 59 blanks and the 13 characters after them make 72.
  const std::string subject = std::string(59, ' ') + "`quote {brace";  // all 72 bytes, date next
  // Copying a longer string would write past the array, so the length is checked first.
  ASSERT_EQ(subject.size(), h.subject.bytes.size());
  std::copy(subject.begin(), subject.end(), h.subject.bytes.begin());
  // The literals reach Header as C strings and stop at their NUL, so at this point the fields hold
  // only "Al" and "abc". The copies below add what follows the NUL.
  FtiRecord afterNul = Header(2, "Al\0ice", "Bob", "abc\0hidden needle");
  // The explicit lengths keep the NUL inside. 18 counts the 17 characters of the text and the
  // literal's closing NUL.
  const std::string hidden("Al\0ice", 6), text("abc\0hidden needle", 18);
  std::copy(hidden.begin(), hidden.end(), afterNul.from.bytes.begin());
  std::copy(text.begin(), text.end(), afterNul.subject.bytes.begin());
  // The sender's digits are followed by the B of "Bob" and the subject by the 0 of the date, so
  // "789B" and "brace0" would be found only by reading on. '@' and '`', like '[' and '{', differ
  // by 0x20 just as capitals and small letters do, so folding case without checking for letters
  // would make them equal.
  struct Case {
    const FtiRecord* header;
    const char *from, *subject;
    bool expected;
  } cases[] = {
      {&h, "6789", "", true},                                 // at the field's very end
      {&h, "789B", "", false},                                // not on into the next field
      {&h, "bcdefghijklmnopqrstuvwxyz0123456789", "", true},  // the longest pattern
      {&h, "", "{BRACE", true},                               // the last bytes of the subject
      {&h, "", "brace0", false},                              // not on into the date
      {&h, "", "@quote", false},                              // '@' is no capital of '`'
      {&h, "", "`QUOTE", true},
      {&h, "", "[brace", false},      // nor '[' of '{'
      {&afterNul, "ice", "", false},  // after the NUL
      {&afterNul, "al", "", true},
      {&afterNul, "", "needle", false},
      {&afterNul, "", "ABC", true},
      {&h, "9", "", true},   // one byte, the field's last
      {&h, "hI", "", true},  // across two words of eight bytes
      {&h, "Pq", "", true},
      {&h, "", "E", true},
      {&afterNul, "", "ch", false},  // a NUL between
  };
  for (const Case& c : cases) {
    // With matchAll at 0 the one pattern given decides; the blank ones add no hit.
    EXPECT_EQ(MatchesCriteria(Criteria(c.from, "", c.subject, 0), *c.header), c.expected)
        << "from '" << c.from << "' subject '" << c.subject << "'";
  }
}

TEST_F(SearchTest, FormStartsOnlyWithAPattern) {
  // Three times Enter leads to the subject, where the text is typed. F10 starts only when there is
  // a pattern, and Esc gives -1 and leaves the criteria as they were, the typed text dropped.
  struct Case {
    const char* keys;
    int result;
    const char* subject;
    int matchAll;
  } cases[] = {
      {"Enter Enter Enter Text:banana F10", 0, "banana", 1},
      {"Enter Enter Enter Text:banana Esc", -1, "", 1},
      {"F10", -1, "", 1},
  };
  for (const Case& c : cases) {
    // New for each case, so that no text typed in an earlier one is left.
    SearchCriteria criteria;
    backend_.PushKeys(c.keys);
    EXPECT_EQ(SearchForm(criteria), c.result) << c.keys << "\n" << backend_.ScreenText();
    EXPECT_STREQ(criteria.subject, c.subject) << c.keys;
    EXPECT_EQ(criteria.matchAll, c.matchAll) << c.keys;
    // The form must take its window down on every way out.
    EXPECT_EQ(ui_window_count(), 0) << c.keys;
  }
}

TEST_F(SearchTest, WalkSkipsNonMatchesBothWaysAndStaysOnAtTheEnds) {
  MakeArea({Header(1, "A", "B", "Welcome"), Header(2, "A", "B", "Banana bread"),
            Header(3, "A", "B", "Weather"), Header(4, "A", "B", "more BANANAS"),
            Header(5, "A", "B", "Cars"), Header(6, "A", "B", "Boats")});
  testArea.currentMessage = 2;
  // SearchCommand has to turn this round, since a new search runs forward from the first message.
  testArea.searchForward = false;  // the last move was backward
  backend_.PushKeys("Enter Enter Enter Text:banana F10");
  ASSERT_TRUE(SearchCommand(testArea)) << backend_.ScreenText();
  EXPECT_EQ(testArea.currentMessage, 0);
  EXPECT_TRUE(testArea.searchForward);
  // The message on screen before the command is remembered, though the walk starts at 0.
  EXPECT_EQ(testArea.searchStart, 2);
  EXPECT_TRUE(IndicatorShown()) << backend_.ScreenText();

  // Message 0, "Welcome", is no match, so the step goes on to 1.
  Show();
  EXPECT_EQ(testArea.currentMessage, 1);
  EXPECT_EQ(testArea.message.header, headers_[1]);
  EXPECT_TRUE(testArea.hitShown);
  // Moves to 2, "Weather", which the step passes over to reach 3.
  Move(true);
  EXPECT_EQ(testArea.currentMessage, 3);

  // Queued before the move, as the box opens and waits inside it.
  ExpectBox();
  // Neither 4 nor 5 matches. The walk leaves the list and comes back to 3 with its header read
  // again; because a hit was shown before, the search stays on.
  Move(true);  // off the end after a hit
  EXPECT_NE(LastSnapshot().find("No more matches found!"), std::string::npos) << LastSnapshot();
  EXPECT_EQ(testArea.currentMessage, 3);
  EXPECT_EQ(testArea.message.header, headers_[3]);
  EXPECT_TRUE(testArea.searching);
  EXPECT_TRUE(IndicatorShown()) << backend_.ScreenText();

  // Moves to 2 and steps backward from there to 1.
  Move(false);
  EXPECT_EQ(testArea.currentMessage, 1);
  ExpectBox();
  // Message 0 does not match, so this runs off the start and returns to 1.
  Move(false);  // off the start
  EXPECT_NE(LastSnapshot().find("No more matches found!"), std::string::npos) << LastSnapshot();
  EXPECT_EQ(testArea.currentMessage, 1);
  EXPECT_TRUE(testArea.searching);
  EXPECT_EQ(backend_.PendingKeys(), 0u);
}

TEST_F(SearchTest, NoMatchAtAllEndsTheSearchWhereItStarted) {
  MakeArea({Header(1, "A", "B", "Welcome"), Header(2, "A", "B", "Weather"),
            Header(3, "A", "B", "Cars")});
  testArea.currentMessage = 1;
  testArea.criteria = Criteria("", "", "zebra", 1);
  // The walk will begin at the first message, while the return point is message 1, where the
  // reader stood.
  StartSearch(testArea);
  EXPECT_TRUE(IndicatorShown());
  ExpectBox();
  Show();
  EXPECT_NE(LastSnapshot().find("No match found!"), std::string::npos) << LastSnapshot();
  // Unlike a walk that runs off the end after a hit, one without any hit ends the search and takes
  // the indicator off the border.
  EXPECT_FALSE(testArea.searching);
  EXPECT_EQ(testArea.currentMessage, 1);
  EXPECT_EQ(testArea.message.header, headers_[1]);
  EXPECT_TRUE(BorderPlain()) << backend_.ScreenText();
}

// The walk reads headers ahead in chunks; whatever the reading order, every
// header it tests must be the one of the message it stands on.
TEST_F(SearchTest, WalkFindsTheRightHeaderInAnyReadingOrder) {
  std::vector<FtiRecord> headers;
  // Subjects differ by their number, so a header taken from the wrong place in a chunk does not
  // compare equal.
  for (int i = 0; i < 300; ++i)
    headers.push_back(Header(static_cast<uint16_t>(i + 1), "A", "B", "plain " + std::to_string(i)));
  // Place 137 in the file is the only match.
  headers[137].subject.set("the needle");
  std::vector<int> fileOrder, reversed, shuffled;
  for (int i = 0; i < 300; ++i) fileOrder.push_back(i);
  reversed.assign(fileOrder.rbegin(), fileOrder.rend());
  shuffled = fileOrder;
  // A fixed seed, so that a failure can be repeated with the same order.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));

  for (const auto& order : {fileOrder, reversed, shuffled}) {
    if (testArea.fti) std::fclose(testArea.fti);
    // MakeArea appends to the session's list, so each order needs a new session. Its file is
    // closed first, because the assignment drops the pointer, and the links to packet and area are
    // set again.
    testArea = AreaSession{};
    testArea.packet = &testPacket;
    testArea.area = testPacket.currentArea;
    MakeArea(headers, order);
    // The place of the needle in reading order: 137 in file order, 299 - 137 = 162 when reversed.
    int expected = static_cast<int>(std::find(order.begin(), order.end(), 137) - order.begin());
    testArea.criteria = Criteria("", "", "NEEDLE", 1);
    // Starting on the last message shows that StartSearch goes back to the first.
    testArea.currentMessage = 299;
    StartSearch(testArea);
    Show();
    EXPECT_EQ(testArea.currentMessage, expected);
    EXPECT_EQ(testArea.message.header, headers[137]);

    // Backward from the last message, with a hit shown.
    testArea.currentMessage = 299;
    testArea.searchForward = false;
    // The step judges message 299 itself before it goes down the list to the needle.
    Show();
    EXPECT_EQ(testArea.currentMessage, expected);
    EXPECT_EQ(testArea.message.header, headers[137]);
  }
}

TEST_F(SearchTest, WalkOverACutFileEndsNormally) {
  MakeArea({Header(1, "A", "B", "one"), Header(2, "A", "B", "two"), Header(3, "A", "B", "three")});
  // Closed before the file is cut and opened again after, so that the stream holds nothing read
  // from the longer file.
  std::fclose(testArea.fti);
  // Whole records remain for the foreign header and the messages "one" and "two"; of "three" only
  // the first 100 bytes are left.
  fs::resize_file(path_, 3 * kFtiRecordSize + 100);  // the last header is cut
  testArea.fti = std::fopen(path_.c_str(), "r+b");
  testArea.criteria = Criteria("", "", "four", 1);
  testArea.currentMessage = 0;
  StartSearch(testArea);
  ExpectBox();
  Show();
  EXPECT_NE(LastSnapshot().find("No match found!"), std::string::npos) << LastSnapshot();
  EXPECT_EQ(testArea.currentMessage, 0);
  // The walk has passed over other headers, so the one of the starting message must be back in the
  // session.
  EXPECT_EQ(testArea.message.header, headers_[0]);
}

TEST_F(SearchTest, PersonalScanLooksForTheAreasName) {
  // Three different names, so that the message found tells which of them the scan used.
  testPacket.infHeader.loginName.set("JOHN DOE");
  testPacket.infHeader.aliasName.set("Zorro");
  gConfig.cfg.anyName.set("Sysop Fan");
  struct Case {
    uint16_t flags;
    const char* name;
    int found;
  } cases[] = {{0, "JOHN DOE", 1}, {areaAlias, "Zorro", 2}, {areaAnyName, "Sysop Fan", 3}};
  // The area's flags choose the name: none the login name, areaAlias the alias and areaAnyName the
  // name from the configuration. The headers spell them in other letter case, and the first is
  // addressed to nobody, so a scan that did not walk would stay at 0.
  for (const Case& c : cases) {
    if (testArea.fti) std::fclose(testArea.fti);
    testArea = AreaSession{};
    testArea.packet = &testPacket;
    testArea.area = testPacket.currentArea;
    MakeArea({Header(1, "X", "Nobody", "s"), Header(2, "X", "john doe", "s"),
              Header(3, "X", "ZORRO", "s"), Header(4, "X", "sysop fan", "s")});
    testAreaNode.areaFlags = c.flags;
    // Set on purpose: the scan has to clear what an earlier search left, or a fruitless walk would
    // count as one after a hit.
    testArea.hitShown = true;
    ASSERT_TRUE(PersonalScan(testArea));
    EXPECT_STREQ(testArea.criteria.to, c.name);
    // Only the addressee is filled in, so one hit is all it takes.
    EXPECT_EQ(testArea.criteria.matchAll, 0);
    EXPECT_FALSE(testArea.hitShown);
    EXPECT_EQ(testArea.currentMessage, 0);
    Show();
    EXPECT_EQ(testArea.currentMessage, c.found) << c.name;
  }
}

TEST_F(SearchTest, PersonalScanWithoutPersonalMessages) {
  MakeArea({Header(1, "X", "Y", "s")});
  testAreaNode.personalMessages = 0;
  testArea.currentMessage = 0;
  ExpectBox();
  // The refusal comes before any search is started: a box, false as the result and no window left
  // open.
  EXPECT_FALSE(PersonalScan(testArea));
  EXPECT_NE(LastSnapshot().find("No personal messages found!"), std::string::npos);
  EXPECT_FALSE(testArea.searching);
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(SearchTest, JumpToMessage) {
  // The gap matters: 9 and 14 lie outside 10 to 13 and are invalid numbers, while 12 lies inside
  // but belongs to no message, which gives the other box.
  MakeArea({Header(10, "A", "B", "s"), Header(11, "A", "B", "s"), Header(13, "A", "B", "s")});
  struct Case {
    const char* text;
    const char* keys;
    bool result;
    int current;
    const char* box;
  } cases[] = {
      {"9", "Enter 0x2300 Esc", false, 1, "Invalid message number"},
      {"14", "Enter 0x2300 Esc", false, 1, "Invalid message number"},
      {"12", "Enter 0x2300 Esc", false, 1, " That message isn't available."},
      {"13", "Enter", true, 2, nullptr},
      {"13", "F10", true, 2, nullptr},
      {"9", "F10 0x2300 Esc", false, 1, "Invalid message number"},
      {"10", "Enter", true, 0, nullptr},
      {"13", "Esc", false, 1, nullptr},
  };
  for (const Case& c : cases) {
    testArea.currentMessage = 1;
    // The form opens with this text in place, so the keys only have to confirm or leave it.
    std::snprintf(testArea.jumpText, sizeof testArea.jumpText, "%s", c.text);
    // Emptied so that a picture found below belongs to this case.
    gShots.clear();
    backend_.PushKeys(c.keys);
    EXPECT_EQ(JumpToMessage(testArea), c.result) << c.text;
    EXPECT_EQ(testArea.currentMessage, c.current) << c.text;
    EXPECT_STREQ(testArea.jumpText, c.text);
    if (c.box) {
      EXPECT_NE(LastSnapshot().find(c.box), std::string::npos) << c.text << "\n" << LastSnapshot();
    } else {
      // The scripts of these cases do not press the snapshot key, so there must be no picture.
      EXPECT_TRUE(gShots.empty()) << c.text;
    }
    // Nothing left over: where a box is expected it opened and took both the snapshot key and Esc.
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.text;
    EXPECT_EQ(ui_window_count(), 0) << c.text;
  }
}

// In subject order the first message read is not the lowest number: the
// jump and the links still find every message by its number.
TEST_F(SearchTest, JumpAndLinksInAnyReadingOrder) {
  // Read in the order 2, 3, 1: the lowest number is last and the highest in the middle, so neither
  // the first nor the last message gives the range of numbers.
  MakeArea(
      {Header(1, "A", "B", "zebra"), Header(2, "A", "B", "apple"), Header(3, "A", "B", "mango")},
      {1, 2, 0});
  struct Case {
    const char* typed;
    uint16_t number;
    bool found;
    int current;  // place in the reading order
  } cases[] = {
      {"1", 1, true, 2},  {"2", 2, true, 0},  {"3", 3, true, 1},
      {"4", 4, false, 1}, {"0", 0, false, 1},
  };
  for (const Case& c : cases) {
    testArea.currentMessage = 1;
    std::snprintf(testArea.jumpText, sizeof testArea.jumpText, "%s", c.typed);
    backend_.PushKeys(c.found ? "Enter" : "Enter 0x2300 Esc");
    EXPECT_EQ(JumpToMessage(testArea), c.found) << c.number;
    EXPECT_EQ(testArea.currentMessage, c.current) << c.number;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.number;

    // Back to the middle, so that the link is followed from the same place as the jump.
    testArea.currentMessage = 1;
    if (!c.found) ExpectBox();
    EXPECT_EQ(FollowReplyLink(testArea, c.number), c.found) << c.number;
    EXPECT_EQ(testArea.currentMessage, c.current) << c.number;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.number;
  }
}

TEST_F(SearchTest, FollowReplyLink) {
  MakeArea({Header(1, "A", "B", "s"), Header(2, "A", "B", "s"), Header(4, "A", "B", "s")});
  struct Case {
    uint16_t link;
    // A link that leads nowhere leaves the reader where it is: 0 stands for no message here, 3
    // falls in the gap and 5 is above the highest number.
    bool result;
    int current;
  } cases[] = {{0, false, 0}, {3, false, 0}, {5, false, 0}, {4, true, 2}, {2, true, 1}};
  for (const Case& c : cases) {
    testArea.currentMessage = 0;
    gShots.clear();
    // Only a failed link opens a box; keys queued for a good one would stay pending.
    if (!c.result) ExpectBox();
    EXPECT_EQ(FollowReplyLink(testArea, c.link), c.result) << c.link;
    EXPECT_EQ(testArea.currentMessage, c.current) << c.link;
    if (!c.result) {
      EXPECT_NE(LastSnapshot().find(" That message isn't available."), std::string::npos)
          << c.link << "\n"
          << LastSnapshot();
    }
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.link;
  }
}

// The search as the reader runs it: S starts it, next skips to the next
// match, Esc ends it and leaves the message on screen.
class SearchInReaderTest : public AreaTest {
 protected:
  // Five messages; the second and fourth match "gamma" in either case.
  void WriteSubjects() {
    std::vector<TestMessage> messages(5);
    const char* subjects[] = {"alpha", "gamma one", "beta", "Gamma two", "delta"};
    for (int i = 0; i < 5; ++i) {
      messages[i].num = static_cast<uint16_t>(i + 1);
      messages[i].subject = subjects[i];
    }
    WriteArea(messages);
  }
};

TEST_F(SearchInReaderTest, SearchIsAModeOfTheReader) {
  WriteSubjects();
  // Two Rights lead to "beta", yet the search starts over at the first message and stops at "gamma
  // one". Right then passes over "beta" to "Gamma two", the first Esc ends the search and the last
  // leaves the reader. A picture is taken at each of the three stages.
  Read("Right Right S Enter Enter Enter Text:gamma F10 0x2300 Right 0x2300 Esc 0x2300 Esc");
  ASSERT_EQ(gShots.size(), 3u) << Dump();
  auto at = [](int shot, int row, int col, size_t n) {
    return ShotRow(gShots[shot], row).substr(col, n);
  };
  EXPECT_EQ(at(0, 0, 34, 11), " SEARCHING ") << ShotText(gShots[0]);
  EXPECT_EQ(at(0, 3, 8, 9), "gamma one") << ShotText(gShots[0]);
  EXPECT_EQ(at(1, 0, 34, 11), " SEARCHING ") << ShotText(gShots[1]);
  EXPECT_EQ(at(1, 3, 8, 9), "Gamma two") << ShotText(gShots[1]);
  // With the search ended the border is plain line again, while the message stays the same.
  EXPECT_EQ(at(2, 0, 34, 11), std::string(11, static_cast<char>(0xC4))) << ShotText(gShots[2]);
  EXPECT_EQ(at(2, 3, 8, 9), "Gamma two") << ShotText(gShots[2]);
}

TEST_F(SearchInReaderTest, LeavingTheFormKeepsTheRunningSearch) {
  WriteSubjects();
  // The second S opens the form over the running search and Esc closes only the form. Right must
  // therefore still go to the next match instead of to "beta"; after the picture one Esc ends the
  // search and another leaves.
  Read("S Enter Enter Enter Text:gamma F10 S Esc Right 0x2300 Esc Esc");
  ASSERT_EQ(gShots.size(), 1u) << Dump();
  EXPECT_EQ(ShotRow(gShots[0], 0).substr(34, 11), " SEARCHING ") << ShotText(gShots[0]);
  EXPECT_EQ(ShotRow(gShots[0], 3).substr(8, 9), "Gamma two") << ShotText(gShots[0]);
}

// Walking a search to its last match in file order and sorted by subject
// stops at the same headers, each of them the header that matches.
class SearchOrderTest : public AreaTest {
 protected:
  // The headers (by offset) a search stops at, walking forward from the
  // first message; at most `limit` steps.
  std::vector<int32_t> Walk(const SearchCriteria& criteria, size_t limit) {
    std::vector<int32_t> found;
    testArea.fti = std::fopen(FtiPath(testArea).c_str(), "r+b");
    testArea.criteria = criteria;
    // Left over from an earlier walk it would keep a search without a match going.
    testArea.hitShown = false;
    testArea.currentMessage = 0;
    StartSearch(testArea);
    backend_.PushKeys("Esc");  // "No match found!" when nothing matches
    // As in the reader, the header of the current message is read before SearchStep judges it.
    ReadHeader(testArea.fti, testArea.messages[0], &testArea.message.header);
    SearchStep(testArea);
    // A search without a match has been switched off by the first step, so the loop does not run
    // and the result is empty. The limit stops a walk that would go round for ever.
    while (testArea.searching && found.size() < limit) {
      const MessageNode& node = testArea.messages[testArea.currentMessage];
      FtiRecord header;
      // Read once more from the node's own offset, independently of the walk, so a header that
      // belongs to another message is noticed.
      EXPECT_TRUE(ReadHeader(testArea.fti, node, &header));
      EXPECT_EQ(testArea.message.header, header);
      EXPECT_TRUE(MatchesCriteria(criteria, header));
      found.push_back(node.headerOffset);
      // On the last message there is no next one, and stepping on would index past the list.
      if (testArea.currentMessage + 1 == static_cast<int>(testArea.messages.size())) break;
      // Notes the current message as the return point and moves on in one go; the old value is the
      // one stored.
      testArea.searchStart = testArea.currentMessage++;
      ReadHeader(testArea.fti, testArea.messages[testArea.currentMessage],
                 &testArea.message.header);
      SearchStep(testArea);
      // After a hit the search stays on when it runs off the end, so being back at the return
      // point is the only sign that nothing more was found.
      if (testArea.currentMessage == testArea.searchStart) break;  // ran off the end
    }
    std::fclose(testArea.fti);
    testArea.fti = nullptr;
    return found;
  }
  // What the walk should find: every matching header, in reading order.
  std::vector<int32_t> Expected(const SearchCriteria& criteria) {
    std::vector<int32_t> expected;
    // Opens its own stream, as Walk keeps the session's open only while it runs.
    std::FILE* fti = std::fopen(FtiPath(testArea).c_str(), "rb");
    for (const MessageNode& node : testArea.messages) {
      FtiRecord header;
      // A header that cannot be read is left out.
      if (ReadHeader(fti, node, &header) && MatchesCriteria(criteria, header))
        expected.push_back(node.headerOffset);
    }
    std::fclose(fti);
    return expected;
  }
};

TEST_F(SearchOrderTest, SortedAndFileOrderWalksFindTheSameHeaders) {
  const char* names[] = {"Alice Able", "BOB BAKER", "carol cook", "Dave Dune", "USER NAME"};
  const char* subjects[] = {"Banana bread", "RE: banana BREAD",
                            "Cars",         "  re: cars and boats",
                            "Weather",      "weather report for the weekend",
                            "bananas"};
  // A fixed seed gives the same messages on every run.
  std::mt19937 random(5);
  // 1500 messages share seven subjects, so the sorted order has long runs of equal ones.
  std::vector<TestMessage> msgs(1500);
  for (size_t i = 0; i < msgs.size(); ++i) {
    msgs[i].num = static_cast<uint16_t>(i + 1);
    msgs[i].from = names[random() % 5];
    msgs[i].to = names[random() % 5];
    msgs[i].subject = subjects[random() % 7];
  }
  WriteArea(msgs);
  // One case finds nothing at all. In the last one no sender contains "E B", so its hits come from
  // an "e" in the addressee or "WEEK" in the subject.
  const SearchCriteria cases[] = {
      Criteria("", "", "banana", 1),       Criteria("", "user", "", 0),
      Criteria("alice", "", "cars", 1),    Criteria("alice", "", "cars", 0),
      Criteria("", "", "no such text", 1), Criteria("E B", "e", "WEEK", 0),
  };
  for (const SearchCriteria& criteria : cases) {
    std::vector<std::vector<int32_t>> walks;
    // Each function fills the session's message list anew, the second in sorted order, so offsets
    // into the file are what the two walks have in common.
    for (int (*gather)(AreaSession&) : {GatherMessages, GatherSorted}) {
      ASSERT_EQ(gather(testArea), 0);
      std::vector<int32_t> expected = Expected(criteria);
      // No message can be found twice, so the number of messages is enough as a limit.
      std::vector<int32_t> found = Walk(criteria, msgs.size());
      // Compared in reading order first, which also checks the sequence of the hits. Only then are
      // the offsets sorted, to set one walk against the other.
      EXPECT_EQ(found, expected) << criteria.from << "/" << criteria.to << "/" << criteria.subject;
      std::sort(found.begin(), found.end());
      walks.push_back(found);
    }
    EXPECT_EQ(walks[0], walks[1]) << criteria.from << "/" << criteria.to << "/" << criteria.subject;
  }
}

}  // namespace
