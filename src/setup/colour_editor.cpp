/*
 * Lets the user change display colours against a live sample message and applies the fixed colour
 * sets. The editor loops on a pick list; a chosen item leads either to a key loop on one attribute
 * byte or, for the background item, to one step applied to a group of bytes. Both write straight
 * into gConfig.colours and then redraw the sample from it, so no change waits for a later commit.
 * Saving is a separate step that writes those colours to the file, and declining it undoes
 * nothing.
 */
#include "setup/colour_editor.h"

#include <vector>

#include "services/boxes.h"
#include "services/clock.h"
#include "services/pick_list.h"
#include "setup/colour_sample.h"
#include "ui/ui.h"

namespace {

// byte indexes gConfig.colours.bytes. The -1 marks the background item, which has no byte of its
// own and must not reach EditAttribute, where the value becomes an index.
struct ColourItem {
  const char* text;
  int byte;
  SamplePart part;
};

const ColourItem kColourItems[] = {
    {"Normal Text", kTextColour, SamplePart::kNormalText},
    {"Quoted Text", kQuoteColour, SamplePart::kQuotedText},
    {"Signature Lines", kSignatureColour, SamplePart::kSignature},
    {"Tear Lines", kTearColour, SamplePart::kTearLine},
    {"Origin Lines", kOriginColour, SamplePart::kOriginLine},
    {"Message Header Titles", kHeaderTitleColour, SamplePart::kHeaderFrame},
    {"Message Headers", kHeaderColour, SamplePart::kHeaderValues},
    {"Status Line", kStatusColour, SamplePart::kStatusLine},
    {"Background Color", -1, SamplePart::kArea},
};
// Both constants are positions in kColourItems, compared with the index the pick list returns, so
// they must follow any insertion or reordering in that table.
constexpr int kStatusItem = 7;
constexpr int kBackgroundItem = 8;

// The message colours "Background Color" moves (byte 6 is a spare that
// moves with them).
constexpr int kMessageColourBytes[] = {2, 3, 6, 10, 11, 12, 13, 14};

constexpr int kItemTop = 14, kItemBottom = 24, kItemWidth = 25;
// Worked out on each call from the current width: 80 columns give (80 - 25) / 2 = 27.
int ItemLeft() {
  return (ui_screen_cols() - kItemWidth) / 2;
}

void PutText(int row, int col, Attr attr, const char* text) {
  for (int i = 0; text[i]; ++i) ui_put_char_at(row, col + i, attr, static_cast<uint8_t>(text[i]));
}

// One byte of the scheme under the arrow keys, its part of the sample
// redrawn after every key.
void EditAttribute(int byte, SamplePart part, bool background) {
  // The item window moves to columns 0 to 24 so that the key help at columns 39 to 76 does not
  // cover it. The last line of the function moves it back whether or not the help window opened.
  ui_move_window(kItemTop, 0);
  if (ui_open_window(kItemTop, 39, kItemBottom, 76, 0, 0x1B, 0x1B)) {
    PutText(0, 12, 0x1E, "Command Keys");
    PutText(1, 1, 0x1B, "\x1A)  Increment Foreground Attribute");
    PutText(2, 1, 0x1B, "\x1B)  Decrement Foreground Attribute");
    if (background) {
      PutText(4, 1, 0x1B, "\x18)  Increment Background Attribute");
      PutText(5, 1, 0x1B, "\x19)  Decrement Background Attribute");
    }
    PutText(7, 3, 0x1C, "Press <ESC> or <ENTER> to Quit");
    // A reference into the live scheme, so a step is already in force when DrawSamplePart reads
    // it. No earlier value is kept: a cancel key ends the loop just as Enter does.
    Attr& attr = gConfig.colours.bytes[byte];
    for (;;) {
      int k = ui_get_key();
      if (k == key::Right) attr = StepForeground(attr, 1);
      if (k == key::Left) attr = StepForeground(attr, -1);
      if (background && k == key::Up) attr = StepBackground(attr, 1);
      if (background && k == key::Down) attr = StepBackground(attr, -1);
      DrawSamplePart(part);
      if (k == key::Enter || k == key::KeypadEnter || key::IsCancel(k)) break;
    }
    ui_close_window();
  }
  ui_move_window(kItemTop, ItemLeft());
}

void ItemWindowOpen() {
  ui_border_text(kBorderTop, 2, " F10 - Save and Exit ", 0x1E);
}

// Writes the colour file; the colours stay in force whatever happens.
bool SaveColours() {
  if (WriteColourFile()) return true;
  ShowError("Trouble writing the color file.  Colors not saved!");
  return false;
}

}  // namespace

Attr StepForeground(Attr attr, int step) {
  // The mask keeps the sum from carrying into the background: 0x1F + 1 is 0x20, whose low nibble 0
  // gives 0x10, and 0x10 stepped down gives 0x1F.
  return static_cast<Attr>((attr & 0xF0) | ((attr + step) & 0x0F));
}

Attr StepBackground(Attr attr, int step) {
  int background = attr >> 4;
  // Only the low three bits are stepped. For 0x8B and -1 the background is 8, the shade (0 - 1) &
  // 7 = 7, and the result 0xFB.
  int shade = ((background & 0x07) + step) & 0x07;
  return static_cast<Attr>(((background & 0x08) | shade) << 4 | (attr & 0x0F));
}

void StepMessageBackgrounds(ColourScheme* colours) {
  // Each byte steps from its own value, so backgrounds that differ stay the same distance apart
  // instead of becoming equal.
  for (int byte : kMessageColourBytes)
    colours->bytes[byte] = StepBackground(colours->bytes[byte], -1);
}

void ColourEditor() {
  bool changed = false;
  ScreenImage saved = ui_save_screen();
  UiRoutine idle = ui_set_idle_hook(nullptr);
  ui_clear_screen(0x0B);
  DrawSampleMessage();
  // DrawSampleMessage leaves this part out, so it is drawn separately.
  DrawSamplePart(SamplePart::kStatusLine);

  bool saveNow = false;
  if (ui_open_window(kItemTop, 0, kItemBottom, kItemWidth - 1, 0, 0x1B, 0x1B, kCentreH)) {
    ItemWindowOpen();
    std::vector<std::string> texts;
    for (const ColourItem& item : kColourItems) texts.push_back(item.text);
    // Carried into the next round as the initial item, so the list comes back on the last choice.
    int chosen = 0;
    for (;;) {
      PickArgs args;
      args.top = kItemTop;
      args.left = ItemLeft();
      args.bottom = kItemBottom;
      args.right = ItemLeft() + kItemWidth - 1;
      args.borderStyle = 0;
      args.frameAttr = args.normalAttr = 0x1B;
      args.barAttr = 0x70;
      args.items = texts;
      args.initial = chosen;
      args.extraKey = key::F10;
      PickResult result = PickList(args);
      if (result.exit == PickExit::kExtraKey) {
        saveNow = true;
        break;
      }
      if (result.exit != PickExit::kChosen) break;
      chosen = result.index;
      // Set by the choice itself, even if no colour key follows.
      changed = true;
      if (chosen == kBackgroundItem) {
        StepMessageBackgrounds(&gConfig.colours);
        DrawSampleMessage();
      } else {
        const ColourItem& item = kColourItems[chosen];
        EditAttribute(item.byte, item.part, chosen == kStatusItem);
      }
    }
    ui_close_window();
  }
  if (saveNow) {
    SaveColours();
    // F10 has already tried to save, so the question below is skipped, also after a failed write.
    changed = false;
  }
  if (changed) {
    if (AskInBox(37,
                 "\n Save your color configuration?  \x1B"
                 "AnY\b")) {
      if (SaveColours()) ShowNotice("Color Configuration Saved.");
    } else {
      ShowNotice("Color Configuration not saved.");
    }
  }
  ui_restore_screen(saved);
  ui_set_idle_hook(idle);
  SetClockColour(kFrameClockColour);
}

void ApplyColourSet(int version) {
  // The set is in force before the question, which decides only about the file. SaveColours
  // reports its own failure, so a notice follows only a no or a success.
  SetVersionColours(version);
  bool yes = version == 1 ? AskInBox(41,
                                     "\n Save default color configuration?  \x1B"
                                     "AnY\b")
                          : AskInBox(46,
                                     "\n Save version 2.00 color configuration?  \x1B"
                                     "AnY\b");
  if (!yes) {
    ShowNotice("Color Configuration not Saved.");
  } else if (SaveColours()) {
    ShowNotice("Color Configuration Saved.");
  }
}
