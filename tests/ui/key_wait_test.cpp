/*
 * Checks how the blocking, timed and polling reads of the keyboard treat hot keys, queued keys,
 * mouse events, the idle hook and a hidden screen. Most tests push a script of named keys into the
 * headless backend, call one of the reads and compare the code that comes back. Hot-key and idle
 * routines leave their traces in file-level variables, which the fixture clears before each test.
 * A hot-key list is handed over by address, so it has to live as long as it is active.
 */
#include <initializer_list>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "ui_fixture.h"

namespace {

int gIdleCalls = 0;
std::vector<int> gNestedKeys;
int gHotKeyRuns = 0;

void CountIdle() {
  ++gIdleCalls;
}
void CountHotKey() {
  ++gHotKeyRuns;
}
// A hot-key routine with a key loop of its own, as the about window has.
void WaitInsideHotKey() {
  ++gHotKeyRuns;
  // Both waits run while the ui_get_key that fired the routine is still on the stack, so the keys
  // they take never reach that outer wait.
  gNestedKeys.push_back(ui_get_key());
  gNestedKeys.push_back(ui_get_key());
}

class KeyWaitTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gIdleCalls = 0;
    gHotKeyRuns = 0;
    gNestedKeys.clear();
  }

  // Makes hotKeys, holding these keys, the active list (ui_init drops it).
  void UseHotKeys(std::initializer_list<std::pair<int, UiRoutine>> keys) {
    for (auto [code, routine] : keys) ui_set_hotkey(hotKeys, code, routine);
    ui_swap_hotkey_list(&hotKeys);
  }

  UiHotKeyList hotKeys;
};

TEST_F(KeyWaitTest, HotKeysFireInsideAWaitAndTheWaitGoesOn) {
  UiHotKeyList list;
  ui_set_hotkey(list, key::AltI, CountHotKey);
  ui_set_hotkey(list, key::F1, CountHotKey);
  EXPECT_EQ(ui_swap_hotkey_list(&list), nullptr);
  ASSERT_TRUE(backend.PushKeys("Alt-I F1 Alt-I y"));
  // The high byte is the scan code and the low byte the character: 0x15 and 0x79 for y. The three
  // hot keys before it are used up within this one call.
  EXPECT_EQ(ui_get_key(), 0x1579);
  EXPECT_EQ(gHotKeyRuns, 3);
  EXPECT_EQ(ui_swap_hotkey_list(nullptr), &list);
  ASSERT_TRUE(backend.PushKeys("Alt-I"));
  EXPECT_EQ(ui_get_key(), key::AltI);
}

TEST_F(KeyWaitTest, ReplacingAHotKeyKeepsOneEntry) {
  UiHotKeyList list;
  ui_set_hotkey(list, key::AltD, CountHotKey);
  ui_set_hotkey(list, key::AltD, WaitInsideHotKey);
  ASSERT_EQ(list.keys.size(), 1u);
  EXPECT_EQ(list.keys[0].second, WaitInsideHotKey);
}

// A routine may carry what it works on; one that does is no other routine,
// while two made from the same function are the same one.
TEST_F(KeyWaitTest, HotKeyRoutinesCarryTheirContext) {
  std::vector<int> fired;
  UseHotKeys(
      {{key::AltD, [&fired] { fired.push_back(1); }}, {key::F1, [&fired] { fired.push_back(2); }}});
  ASSERT_TRUE(backend.PushKeys("F1 Alt-D F1 y"));
  EXPECT_EQ(ui_get_key(), 0x1579);
  EXPECT_EQ(fired, (std::vector<int>{2, 1, 2}));

  UiRoutine withContext = [&fired] { fired.clear(); };
  EXPECT_FALSE(withContext == UiRoutine(CountHotKey));
  // Not even a copy of a routine with context compares equal to it, so equality can't be used to
  // find one again.
  EXPECT_FALSE(withContext == UiRoutine(withContext));
  EXPECT_FALSE(withContext == nullptr);
  EXPECT_TRUE(UiRoutine(CountHotKey) == UiRoutine(CountHotKey));
  EXPECT_FALSE(UiRoutine(CountHotKey) == UiRoutine(CountIdle));
  EXPECT_TRUE(UiRoutine() == nullptr);
}

TEST_F(KeyWaitTest, HotKeyRoutineCanWaitForKeysItself) {
  UseHotKeys({{key::AltD, WaitInsideHotKey}, {key::F1, CountHotKey}});
  // The routine's own waits fire hot keys too, and get the keys after it.
  ASSERT_TRUE(backend.PushKeys("Alt-D a F1 b Enter"));
  // Alt-D starts the routine, whose first wait gets a; its second fires F1 and gets b, which
  // leaves Enter for this outer wait. Each routine adds one to gHotKeyRuns, hence 2.
  EXPECT_EQ(ui_get_key(), key::Enter);
  EXPECT_EQ(gHotKeyRuns, 2);
  EXPECT_EQ(gNestedKeys, (std::vector<int>{0x1E61, 0x3062}));
}

TEST_F(KeyWaitTest, HotKeysFireInsideATimedWait) {
  UseHotKeys({{key::AltI, CountHotKey}});
  ASSERT_TRUE(backend.PushKeys("Alt-I"));
  // The hot key is used up by its routine and doesn't count as an answer, so the wait still runs
  // out with -1.
  EXPECT_EQ(ui_get_key_timeout(50), -1);
  EXPECT_EQ(gHotKeyRuns, 1);
}

TEST_F(KeyWaitTest, PollingFiresNoHotKeys) {
  UseHotKeys({{key::AltI, CountHotKey}});
  ASSERT_TRUE(backend.PushKeys("Alt-I"));
  EXPECT_EQ(ui_poll_key(), key::AltI);
  EXPECT_EQ(ui_poll_key(), -1);
  EXPECT_EQ(gHotKeyRuns, 0);
}

// Keys polled and given back are read again in their order, before the
// terminal's, and a hot key among them fires as when it was typed.
TEST_F(KeyWaitTest, KeysGivenBackAfterPollingAreReadAsTyped) {
  UseHotKeys({{key::AltI, CountHotKey}});
  ASSERT_TRUE(backend.PushKeys("Alt-I a b c"));
  // Each key goes back at once, so from the second round on the poll runs with a given-back key
  // still queued. The reads below must see a, b and c in order all the same, with Alt-I firing
  // once.
  for (int i = 0; i < 3; ++i) ui_type_ahead(ui_poll_key());
  EXPECT_EQ(ui_get_key(), 0x1E61);
  EXPECT_EQ(gHotKeyRuns, 1);
  EXPECT_EQ(ui_get_key_timeout(50), 0x3062);
  EXPECT_EQ(ui_get_key(), 0x2E63);
  ui_type_ahead(0x1E61);
  ui_flush_keys();
  EXPECT_EQ(ui_get_key_timeout(5), -1);
}

TEST_F(KeyWaitTest, IdleHookRunsDuringEveryWait) {
  EXPECT_EQ(ui_set_idle_hook(CountIdle), nullptr);
  ASSERT_TRUE(backend.PushKeys("a"));
  ui_get_key();
  EXPECT_GE(gIdleCalls, 1);
  int before = gIdleCalls;
  EXPECT_EQ(ui_get_key_timeout(18), -1);
  EXPECT_GT(gIdleCalls, before);
  EXPECT_EQ(ui_set_idle_hook(nullptr), CountIdle);
}

// A terminal comes back empty-handed from an untimed read now and then; the
// wait must go on and keep the idle routine (the clock) running meanwhile.
class IdleTerminal : public HeadlessBackend {
 public:
  int emptyReads = 0;
  int ReadKey(int timeoutMs, int* row, int* col) override {
    // A negative timeout means no time limit. Timed reads go straight to the base class and use up
    // none of the empty ones.
    if (timeoutMs < 0 && emptyReads > 0) {
      --emptyReads;
      return -1;
    }
    return HeadlessBackend::ReadKey(timeoutMs, row, col);
  }
};

TEST(KeyWaitIdleTest, UntimedWaitCallsTheIdleHookUntilAKeyComes) {
  IdleTerminal terminal;
  ui_init(&terminal);
  gIdleCalls = 0;
  ui_set_idle_hook(CountIdle);
  terminal.emptyReads = 5;
  ASSERT_TRUE(terminal.PushKeys("a"));
  EXPECT_EQ(ui_get_key(), 0x1E61);
  // Five empty reads and the one that brings a make six calls of the hook.
  EXPECT_EQ(gIdleCalls, 6);
  ui_set_idle_hook(nullptr);
  ui_end();
}

TEST_F(KeyWaitTest, WaitsPresentTheScreenFirst) {
  ui_print_abs(3, 4, 0x1F, "shown");
  ASSERT_TRUE(backend.PushKeys("x"));
  // No ui_flush comes before this, so the wait itself has to bring the printed text to the
  // backend.
  ui_get_key();
  EXPECT_EQ(backend.RowText(3).substr(4, 5), "shown");
  EXPECT_EQ(backend.CellAt(3, 4).attr, 0x1F);
}

struct TimeoutCase {
  uint32_t start;
  long ticks;
};

class TimeoutTest : public KeyWaitTest, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutTest, RunsOutOnTheVirtualClock) {
  const TimeoutCase& c = GetParam();
  backend.SetTicks(c.start);
  EXPECT_EQ(ui_get_key_timeout(c.ticks), -1);
  // The tick count starts again at 0 at midnight: starting 5 ticks before it and waiting 20 ends
  // at 15, and 1 tick from the last one ends at 0.
  uint32_t expected = static_cast<uint32_t>((c.start + c.ticks) % kTicksPerDay);
  EXPECT_EQ(ui_ticks(), expected);
}

INSTANTIATE_TEST_SUITE_P(KeyWait, TimeoutTest,
                         testing::Values(TimeoutCase{18 * 3600 * 10, 1000}, TimeoutCase{1000, 1},
                                         TimeoutCase{kTicksPerDay - 5, 20},  // across midnight
                                         TimeoutCase{kTicksPerDay - 1, 1}),
                         [](const auto& c) {
                           return CaseName(std::to_string(c.param.ticks) + "_ticks", c.index);
                         });

TEST_F(KeyWaitTest, TimedWaitReturnsAKeyThatComes) {
  ASSERT_TRUE(backend.PushKeys("Enter"));
  uint32_t start = ui_ticks();
  EXPECT_EQ(ui_get_key_timeout(50), key::Enter);
  EXPECT_EQ(ui_ticks(), start);
}

TEST_F(KeyWaitTest, StuffedKeysComeFirstLastPushedFirst) {
  ASSERT_TRUE(backend.PushKeys("a"));
  ui_stuff_key(key::PgDn);
  // Stuffed keys form a stack in front of the terminal's input: Up, pushed last, comes out before
  // PgDn, and the typed a comes last.
  ui_stuff_key(key::Up);
  EXPECT_EQ(ui_get_key(), key::Up);
  EXPECT_EQ(ui_get_key_timeout(5), key::PgDn);
  EXPECT_EQ(ui_get_key(), 0x1E61);
}

TEST_F(KeyWaitTest, FlushDropsStuffedKeys) {
  ui_stuff_key(key::PgDn);
  ui_flush_keys();
  EXPECT_EQ(ui_poll_key(), -1);
}

TEST_F(KeyWaitTest, ClicksCarryTheirPosition) {
  ASSERT_TRUE(backend.PushKeys("Click:5,72 RightClick"));
  EXPECT_EQ(ui_get_key(), key::MouseClick);
  int row, col;
  ui_mouse_position(&row, &col);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 72);
  EXPECT_EQ(ui_get_key(), key::MouseCancel);
}

TEST_F(KeyWaitTest, ClicksAreDroppedWhenTheMouseIsOff) {
  ui_mouse_enable(false);
  ASSERT_TRUE(backend.PushKeys("Click:5,72 a Click:1,1 b Click:2,2 c"));
  EXPECT_EQ(ui_get_key(), 0x1E61);
  uint32_t start = ui_ticks();
  EXPECT_EQ(ui_get_key_timeout(5), 0x3062);  // a dropped click is no time-out
  EXPECT_EQ(ui_ticks(), start);
  // Even a poll passes over the dropped click and returns the c behind it, not -1.
  EXPECT_EQ(ui_poll_key(), 0x2E63);
  ui_mouse_enable(true);
  EXPECT_EQ(ui_mouse_mode(0), 3);
  ASSERT_TRUE(backend.PushKeys("RightClick b"));
  EXPECT_EQ(ui_get_key(), 0x3062);
  EXPECT_EQ(ui_mouse_mode(3), 0);
  ASSERT_TRUE(backend.PushKeys("RightClick"));
  EXPECT_EQ(ui_get_key(), key::MouseCancel);
}

TEST_F(KeyWaitTest, InputWhileTheScreenIsHiddenIsDropped) {
  // What is typed or clicked at the "enlarge the terminal" notice reaches no
  // wait of any kind, fires no hot key and is not kept for later.
  struct Case {
    const char* script;
    int (*wait)();
  };
  const Case cases[] = {
      {"Shrink Esc Enter Alt-I Click:3,3 WheelUp Enlarge y", ui_get_key},
      {"Shrink Enter Enlarge Shrink n Enlarge y", ui_get_key},
      {"Shrink Esc RightClick Enlarge y", [] { return ui_get_key_timeout(5); }},
      {"Shrink Esc Enlarge y", ui_poll_key},
  };
  for (const Case& c : cases) {
    // Esc is a hot key here too, so an Esc that slips through while the screen is hidden would
    // show in gHotKeyRuns even when it isn't returned.
    UseHotKeys({{key::AltI, CountHotKey}, {key::Esc, CountHotKey}});
    gHotKeyRuns = 0;
    ASSERT_TRUE(backend.PushKeys(c.script)) << c.script;
    EXPECT_EQ(c.wait(), 0x1579) << c.script;
    EXPECT_EQ(gHotKeyRuns, 0) << c.script;
    EXPECT_EQ(backend.PendingKeys(), 0u) << c.script;
  }
}

TEST_F(KeyWaitTest, TheWheelArrivesAsUpAndDown) {
  ASSERT_TRUE(backend.PushKeys("Click:4,9 WheelUp WheelDown WheelDown"));
  EXPECT_EQ(ui_get_key(), key::MouseClick);
  EXPECT_EQ(ui_get_key(), key::Up);
  EXPECT_EQ(ui_get_key_timeout(5), key::Down);
  EXPECT_EQ(ui_poll_key(), key::Down);
  int row, col;
  ui_mouse_position(&row, &col);  // the wheel moves no click position
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 9);
  // Off, or in mode 0, the wheel is dropped like a click.
  ui_mouse_enable(false);
  ASSERT_TRUE(backend.PushKeys("WheelUp a"));
  EXPECT_EQ(ui_get_key(), 0x1E61);
  ui_mouse_enable(true);
  ui_mouse_mode(0);
  ASSERT_TRUE(backend.PushKeys("WheelDown b"));
  EXPECT_EQ(ui_get_key(), 0x3062);
}

TEST_F(KeyWaitTest, ExhaustedScriptGivesEsc) {
  // An empty script makes the wait answer Esc instead of blocking for ever. The limit of 3 leaves
  // room for the two reads here.
  backend.exhaustedLimit = 3;
  EXPECT_EQ(ui_get_key(), key::Esc);
  EXPECT_EQ(ui_get_key(), key::Esc);
}

TEST(KeyWaitDeathTest, StuckTestAbortsWithTheScreen) {
  // The statement runs in a child process, which must die and print text matching the last
  // argument. The loop has no exit of its own, so only the backend's limit can end it, and the
  // match shows that the screen is printed on the way out.
  EXPECT_DEATH(
      {
        HeadlessBackend backend;
        backend.exhaustedLimit = 2;
        ui_init(&backend);
        ui_print_abs(0, 0, 0x07, "stuck here");
        for (;;) ui_get_key();
      },
      "stuck here");
}

}  // namespace
