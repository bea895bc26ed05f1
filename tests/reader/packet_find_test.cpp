// Finding a text in every area of the packet: the scan's hits, in area and
// reading order, and the list of them the area list's '/' shows.
#include "reader/packet_find.h"

#include <cstdio>
#include <string>
#include <vector>

#include "packet/packet_home.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/packet_scan.h"
#include "reader/read_area.h"
#include "reader/reader_state.h"

namespace {

// A message of the description: its subject and text (CR line ends; any
// bytes).
struct Msg {
  std::string subject;
  std::string text;
};

std::string Describe(const std::vector<std::vector<Msg>>& areas) {
  std::string d = "board TEST\n";
  for (size_t a = 0; a < areas.size(); ++a) {
    d += "area " + std::to_string(a + 1) + " AREA" + std::to_string(a + 1) + " \"Area " +
         std::to_string(a + 1) + "\"\n";
    for (const Msg& m : areas[a]) {
      d += "msg from=\"Alice Able\" to=\"Bob Baker\" subj=\"" + m.subject + "\"\n";
      std::string text = m.text;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      for (char& c : text)
        if (c == '\r') c = '\n';
      d += text + "\n.\n";
    }
  }
  return d;
}

class PacketFindTest : public PacketHome {
 protected:
  void Open(const std::vector<std::vector<Msg>>& areas) {
    BuildPacketFile(Describe(areas), "TEST.MO1");
    ASSERT_TRUE(OpenMailPacket(testPacket)) << Screens();
    backend_.screens.clear();
    testArea.packet = &testPacket;
  }

  // Each hit as "area:number:line".
  std::vector<std::string> Find(const std::string& find, bool withControlLines = false,
                                bool bySubject = false, ScanEnd* end = nullptr,
                                int stopAtArea = -1) {
    std::FILE* fti = std::fopen(FtiPath(testArea).c_str(), "rb");
    std::FILE* dat = std::fopen(DatPath(testArea).c_str(), "rb");
    EXPECT_TRUE(fti && dat);
    ScanRequest request;
    request.fti = fti;
    request.dat = dat;
    request.areas = &testPacket.areaList;
    request.needle = platform::MakeTextNeedle(find);
    request.withControlLines = withControlLines;
    request.bySubject = bySubject;
    request.progress = [stopAtArea](int done, int) { return done != stopAtArea; };
    const PacketScan scan = ScanPacket(request);
    if (end) *end = scan.end;
    std::vector<std::string> hits;
    for (const PacketHit& hit : scan.hits) {
      uint8_t bytes[kFtiRecordSize] = {};
      platform::ReadAt(fti, hit.headerOffset, bytes, sizeof bytes);
      FtiRecord header;
      DecodeFtiRecord(bytes, &header);
      hits.push_back(std::to_string(hit.area + 1) + ":" + std::to_string(header.msgNum) + ":" +
                     std::to_string(hit.line));
    }
    std::fclose(fti);
    std::fclose(dat);
    return hits;
  }
};

using Hits = std::vector<std::string>;

// Row r of a screen as the backend keeps it.
std::string RowOf(const std::string& screen, int r) {
  size_t start = 0;
  for (int i = 0; i < r && start != std::string::npos; ++i) start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

const std::vector<std::vector<Msg>> kThreeAreas = {
    {{"Hello", "Nothing here.\r"},
     {"News", "The new FIRMWARE is out.\r"},
     {"Kludge", "\x01MSGID: firmware 1\rno match in the text\r"}},
    {{"About firmware", "plain text\r"},
     {"Long", "Line 1\rLine 2\rLine 3\rgot the firmware at last\r"}},
    {{"CP437", "Wir sind in K\x99LN.\r"},
     {"UTF-8",
      "\x01"
      "CHRS: UTF-8 4\rGr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln\r"},
     {"Nothing", "firm\rware\r"}},
};

TEST_F(PacketFindTest, FindsTheTextInEveryAreaAsTheReaderShowsIt) {
  Open(kThreeAreas);
  const struct {
    const char* name;
    std::string find;
    bool withControlLines;
    Hits hits;
  } cases[] = {
      // A header hit has no line; a kludge line is no text while hidden.
      {"texts and headers", "firmware", false, {"1:2:0", "2:1:-1", "2:2:3"}},
      {"with the control lines", "FirmWare", true, {"1:2:0", "1:3:0", "2:1:-1", "2:2:3"}},
      {"letters beyond ASCII in every set", "k\xC3\x96LN", false, {"3:1:0", "3:2:0"}},
      {"never across a line end", "firmware\rware", false, {}},
      {"a text no message holds", "xylophone", false, {}},
      {"the empty text", "", false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.find, c.withControlLines), c.hits) << c.name;
}

TEST_F(PacketFindTest, HitsComeInTheReadersOrderOfEachArea) {
  Open({{{"Zeta firmware", "a\r"}, {"Alpha firmware", "b\r"}, {"Re: Beta firmware", "c\r"}},
        {{"Gamma", "firmware\r"}}});
  EXPECT_EQ(Find("firmware"), (Hits{"1:1:-1", "1:2:-1", "1:3:-1", "2:1:0"}));
  EXPECT_EQ(Find("firmware", false, true), (Hits{"1:2:-1", "1:3:-1", "1:1:-1", "2:1:0"}));
}

TEST_F(PacketFindTest, ATextLongerThanABlockIsLookedAtInPiecesThatOverlap) {
  const size_t block = DatBlocks::kBlockSize;
  Open({{{"Before", "short\r"},
         // The match stands across the end of the first piece.
         {"Across", std::string(block - 3, 'a') + " firmware\r" + std::string(block, 'b') + "\r"},
         {"At the end", std::string(2 * block + 10, 'c') + " firmware\r"},
         {"Absent", std::string(3 * block, 'd') + "\r"}}});
  const Hits hits = Find("firmware");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].substr(0, 4), "1:2:");
  EXPECT_EQ(hits[1].substr(0, 4), "1:3:");
}

TEST_F(PacketFindTest, TheProgressRoutineStopsTheScan) {
  Open(kThreeAreas);
  ScanEnd end = ScanEnd::kDone;
  EXPECT_EQ(Find("firmware", false, false, &end, 1), Hits{"1:2:0"});
  EXPECT_EQ(end, ScanEnd::kStopped);
}

TEST(DatBlocks, GivesTheBytesAskedForForwardBackAndAtTheEnd) {
  ScratchDir dir{"kestrel_blocks_"};
  const std::string path = dir.path() + "TEST.DAT";
  std::string bytes;
  for (size_t i = 0; i < DatBlocks::kBlockSize * 2 + 100; ++i)
    bytes += static_cast<char>('a' + i % 26);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  f = std::fopen(path.c_str(), "rb");
  DatBlocks blocks(f);
  const struct {
    int64_t offset;
    size_t length;
  } reads[] = {{0, 10},
               {5, 100},
               {static_cast<int64_t>(DatBlocks::kBlockSize) - 4, 50},  // past the block
               {3, 7},                                                 // behind it
               {static_cast<int64_t>(bytes.size()) - 20, 100},         // cut by the end
               {static_cast<int64_t>(bytes.size()) + 5, 10}};          // past the end
  for (const auto& r : reads) {
    const size_t at = std::min(static_cast<size_t>(r.offset), bytes.size());
    EXPECT_EQ(blocks.Bytes(r.offset, r.length), bytes.substr(at, r.length)) << r.offset;
  }
  std::fclose(f);
}

// The hit list, and the reader opened from it: the second hit's message at
// the line of its match, the match standing out; Esc back to the list, and
// again to the area list.
class FindListBackend : public RecordingBackend {
 public:
  // The cells of the text area's first row that stand out, at each wait.
  std::vector<std::string> marks;
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override {
    if (timeoutMs != 0) {
      std::string row;
      for (int c = 0; c < 40; ++c) row += CellAt(kTextTop, c).attr == match ? '^' : '.';
      marks.push_back(row);
    }
    return RecordingBackend::ReadKey(timeoutMs, mouseRow, mouseCol);
  }
  Attr match = 0;
};

TEST_F(PacketFindTest, SlashInTheAreaListListsTheHitsAndOpensOneAtItsMatch) {
  ui_end();
  FindListBackend backend;
  ui_init(&backend);
  Open({{{"Hello", "nothing\r"}, {"Second", "Only here: the xylophone.\r"}},
        {{"Other", "nothing either\r"}},
        {{"Third", "Line 1\rLine 2\rLine 3\rThe XYLOPHONE again\r"}}});
  backend.match = MatchColour(Colours().textColour());
  ASSERT_TRUE(backend.PushKeys("/ Text:xylophone F10 Down Enter Esc Esc Esc"));
  ReadMailPacket(testArea);
  const std::vector<std::string>& screens = backend.screens;
  // The waits: the area list, the form, the list, the list again (Down),
  // the reader, the list, the area list.
  auto shows = [&](size_t wait, const std::string& text) {
    return wait < screens.size() && screens[wait].find(text) != std::string::npos;
  };
  size_t list = 0;
  while (list < screens.size() && !shows(list, "\"xylophone\": 2 messages")) ++list;
  ASSERT_LT(list, screens.size()) << backend.AllScreens();
  EXPECT_TRUE(shows(list, "    1     2 Alice Able   Second           Only here: the xylophone."))
      << screens[list];
  EXPECT_TRUE(shows(list, "    3     1 Alice Able   Third            The XYLOPHONE again"))
      << screens[list];
  const size_t reader = list + 2;
  ASSERT_TRUE(shows(reader, "Subj: Third")) << backend.AllScreens();
  EXPECT_EQ(RowOf(screens[reader], kTextTop).substr(0, 19), "The XYLOPHONE again");
  EXPECT_EQ(backend.marks[reader].substr(0, 14), "....^^^^^^^^^.");
  EXPECT_TRUE(shows(reader + 1, "\"xylophone\": 2 messages")) << screens[reader + 1];
  EXPECT_TRUE(shows(reader + 2, "Choose Area to Read")) << screens[reader + 2];
  EXPECT_EQ(screens.size(), reader + 3) << backend.AllScreens();
  ui_end();
  ui_init(&backend_);
}

// A backend whose keys also answer the polls of a running scan, as a
// terminal's typed keys do.
class TypingBackend : public RecordingBackend {
 public:
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override {
    if (timeoutMs == 0) return HeadlessBackend::ReadKey(timeoutMs, mouseRow, mouseCol);
    return RecordingBackend::ReadKey(timeoutMs, mouseRow, mouseCol);
  }
};

TEST_F(PacketFindTest, EscStopsTheScanAndOtherKeysTypedGoToTheList) {
  ui_end();
  TypingBackend backend;
  ui_init(&backend);
  Open(kThreeAreas);
  // Down and Enter come while the scan runs: the list takes them and reads
  // the second hit. (Once the keys run out, every wait gets Esc.)
  ASSERT_TRUE(backend.PushKeys("/ Text:firmware F10 Down Enter"));
  ReadMailPacket(testArea);
  EXPECT_TRUE(backend.Showed("Subj: About firmware")) << backend.AllScreens();
  backend.screens.clear();
  ASSERT_TRUE(backend.PushKeys("/ F10 Esc"));
  ReadMailPacket(testArea);
  EXPECT_TRUE(backend.Showed("The search was stopped.")) << backend.AllScreens();
  EXPECT_FALSE(backend.Showed("\"firmware\":")) << backend.AllScreens();
  ui_end();
  ui_init(&backend_);
}

// Tab past the area's last unread message, in a message read from the list,
// goes on to the next area with unread messages as from the area list.
TEST_F(PacketFindTest, TabFromAHitGoesOnIntoTheNextArea) {
  Open(kThreeAreas);
  ASSERT_TRUE(backend_.PushKeys("/ Text:firmware F10 Enter Tab Tab Esc Esc"));
  ReadMailPacket(testArea);
  std::vector<std::string> shown;
  for (const std::string& screen : backend_.screens) {
    // The reader's header; the list names the fields of a header hit too.
    for (const char* s : {"\u2502 Subj: News", "\u2502 Subj: Kludge", "\u2502 Subj: About firmware",
                          "\"firmware\": 3 messages"})
      if (screen.find(s) != std::string::npos && (shown.empty() || shown.back() != s))
        shown.push_back(s);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"\"firmware\": 3 messages", "\u2502 Subj: News",
                                             "\u2502 Subj: Kludge", "\u2502 Subj: About firmware"}))
      << Screens();
  EXPECT_NE(backend_.screens.back().find("Choose Area to Read"), std::string::npos) << Screens();
}

TEST_F(PacketFindTest, QLeavesTheHitListAndNoHitSaysSo) {
  Open(kThreeAreas);
  ASSERT_TRUE(backend_.PushKeys("/ Text:xylophone F10 Esc / Text:firmware F10 q Esc"));
  ReadMailPacket(testArea);
  EXPECT_TRUE(backend_.Showed("No message holds that text.")) << Screens();
  EXPECT_TRUE(backend_.Showed("\"firmware\": 3 messages")) << Screens();
  EXPECT_TRUE(backend_.screens.back().find("Choose Area to Read") != std::string::npos)
      << Screens();
}

}  // namespace
