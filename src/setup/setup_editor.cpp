/*
 * Turns a table of pull-downs into a running menu over the live configuration. The entry function
 * prepares hot keys, clock and cursor, then hands a changed flag down to the menu callbacks. When
 * an item is chosen, its tag is looked up in the table, its action runs and the pull-down's values
 * are printed again. The same tag also selects the help text, the option or the archive type, so
 * tags tie the tables together. Once the bar is left, the flag decides whether saving is offered.
 */
#include "setup/setup_editor.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/kestrel_settings.h"
#include "config/reader_config.h"
#include "packet/open_packet.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "setup/colour_editor.h"
#include "setup/setup_fields.h"
#include "setup/setup_options.h"
#include "ui/ui.h"

namespace {

constexpr int kQuitTag = 35;
constexpr int kHelpTags = 43;

// Indexed by menu tag, so an entry's position matters: tag 21 is the ZIP item and finds the ZIP
// text at index 21. A nullptr holds the place of a number without help, and a new tag needs both
// its entry here and a larger kHelpTags.
const char* const kHelpTexts[kHelpTags] = {
    "Allows you to enter your User Defineable Strings.",
    nullptr,
    nullptr,
    "Define Kestrel's Directory Setup.",
    "Path to your newly downloaded mail packets.",
    "Path to save your upload reply packets to.",
    "Path to temporarily unpack mail packets to.",
    "Path and filename of your favorite text editor.",
    "Path to Kestrel's SWAP directory, if active.",
    "Allows you to toggle reader's options On/Off.",
    "Turns the on-screen clock and date On/Off.",
    nullptr,
    nullptr,
    "Do you want the reader to BEEP on mail addressed to you?",
    "Do you want the reader to make noise on error messages?",
    "Select how you want a SIGNATURE to be appended to your messages, if any.",
    "Select how the reader should quote messages; Always, Never, or Prompt first.",
    "Do you want to append the Quote Header to your messages?",
    "Should the reader perform a \"Memory Swap\" before executing external progs.?",
    nullptr,
    "Compression and Decompression Command Lines.",
    "Edit command lines for ZIP compression.",
    "Edit command lines for ARC compression.",
    "Edit command lines for LZH compression.",
    "Edit command lines for PAK compression.",
    "Edit command lines for ARJ compression.",
    "Command lines for unrecognized compression types.",
    "Default name used for a base which allows ANY Name in 'From:' Field.",
    "Enter the Path and Filename of the file to get Signatures from.",
    "Enable/Disable Mouse Support within the reader.",
    "Enable/Disable Exploding Window Frames throughout the reader.",
    "Do you want an Automatic Title Scan after selecting message area to read?",
    "Change color scheme while reading Messages.",
    "Customize your colors.",
    "Set Kestrel Version 2.00 Colors.",
    "Return to Kestrel Main Menu.",
    "Save Message Read/Reply Pointers?  (Always/Never/Prompt First)",
    "Send Printer A Form Feed After Printing Each Message",
    "Sort Messages By Subject",
    "Set Kestrel Version 1.00 Colors.",
    "Define the Quote Header used when Quoting a message.",
    "Default the Message Save File <ALT-S> to Message Area's Name?",
    "Keep every packet's messages in the archive (KESTREL.DB) to search them later?",
};

// An item of a pull-down: what it runs (with its row and the menu's value
// column, where a field editor puts its form) and the value it shows.
struct SetupItem {
  const char* text;
  char hotKey;
  int tag;
  std::function<void(int tag, int row, int col)> run;
  std::function<std::string(int tag)> value = nullptr;  // none: shows none
  bool directory = false;                               // disabled while a packet is in use
  bool colours = false;                                 // the colour file has its own question
};

// The corners include the border, so the interior is right - left - 1 columns wide and bottom -
// top - 1 rows high.
struct Frame {
  int top, left, bottom, right;
};

// The pull-down's item on the bar.
struct BarItem {
  const char* text;
  char hotKey;
  int tag;
  int col;
};

struct Look {
  int barWidth;  // 0: the whole interior
  int valueCol;  // -1: no values
  Attr disabledAttr;
};

struct PullDown {
  BarItem bar;
  Frame frame;
  Look look;
  std::vector<SetupItem> items;
};

void Option(int tag, int, int) {
  ApplyOption(tag);
}
void Archiver(int tag, int, int) {
  // Tags 21 to 26 map to archive types 0 to 5, so the archiver items must keep consecutive tags in
  // the order of the types.
  EditCommandLines(tag - 21);
}
void CustomColours(int, int, int) {
  ColourEditor();
}

// A field of the record: its editor puts the form at the item's row and the
// value column.
template <typename Text>
SetupItem FieldItem(const char* text, char hotKey, int tag, void (*edit)(int row, int col),
                    Text ReaderConfig::*member, bool directory = false) {
  // The lambdas keep the edit function and the member pointer, not the text, so the value shown is
  // read from the record each time it is asked for.
  return {text,
          hotKey,
          tag,
          [edit](int, int row, int col) { edit(row, col); },
          [member](int) { return (gConfig.cfg.*member).str(); },
          directory};
}

SetupItem ColourItem(const char* text, char hotKey, int tag,
                     std::function<void(int, int, int)> run) {
  // The last flag keeps RunChosenItem from marking the configuration as changed, and the nullptr
  // means no value is printed beside the item.
  return {text, hotKey, tag, std::move(run), nullptr, false, true};
}

SetupItem ColourSetItem(const char* text, char hotKey, int tag, int version) {
  return ColourItem(text, hotKey, tag, [version](int, int, int) { ApplyColourSet(version); });
}

std::vector<SetupItem> OptionItems() {
  std::vector<SetupItem> items;
  for (const OptionItem& o : kOptionItems)
    items.push_back({o.text, o.hotKey, o.tag, Option, OptionValueText});
  return items;
}

const std::vector<PullDown>& PullDowns() {
  using RC = ReaderConfig;
  // Built on the first call and kept until the program ends, so the references and pointers handed
  // out to menu callbacks stay valid. Frames must fit their items by hand: rows 2 to 9 leave six
  // interior rows for the six directory fields, and the Options frame, rows 2 to 18, leaves 15 for
  // whatever kOptionItems holds.
  static const std::vector<PullDown> menus = {
      {{"User Strings", 'U', 0, 2},
       {2, 2, 5, 60},
       {19, 21, 0x07},
       {FieldItem("\"Any Name\" Default", 'A', 27, EditAnyName, &RC::anyName),
        FieldItem("Quote Header String", 'Q', 40, EditQuoteHeader, &RC::quoteHeader)}},
      {{"Directories", 'D', 3, 19},
       {2, 19, 9, 78},
       {18, 19, 0x07},
       {FieldItem("Download Directory", 'D', 4, EditDownloadDirectory, &RC::downloadDir, true),
        FieldItem("Upload Directory", 'U', 5, EditUploadDirectory, &RC::uploadDir, true),
        FieldItem("Work Directory", 'W', 6, EditWorkDirectory, &RC::workDir, true),
        FieldItem("Editor FilePath", 'E', 7, EditEditorPath, &RC::editorPath),
        FieldItem("Swap Directory", 'S', 8, EditSwapDirectory, &RC::swapDir),
        FieldItem("Signature Filename", 'F', 28, EditSignatureFile, &RC::signatureFile)}},
      {{"Options", 'O', 9, 34}, {2, 34, 18, 70}, {24, 26, 0x07}, OptionItems()},
      {{"Archivers", 'A', 20, 45},
       {2, 45, 9, 54},
       {0, -1, 0x08},
       {{ArchiveTypeName(kArchiveZip), 'Z', 21, Archiver},
        {ArchiveTypeName(kArchiveArc), 'A', 22, Archiver},
        {ArchiveTypeName(kArchiveLzh), 'L', 23, Archiver},
        {ArchiveTypeName(kArchivePak), 'P', 24, Archiver},
        {ArchiveTypeName(kArchiveArj), 'J', 25, Archiver},
        {ArchiveTypeName(kArchiveExternal), 'E', 26, Archiver}}},
      {{"Colors", 'C', 32, 58},
       {2, 58, 6, 76},
       {0, -1, 0x08},
       {ColourItem("Custom Colors", 'M', 33, CustomColours),
        ColourSetItem("Version 1.00", '1', 39, 1), ColourSetItem("Version 2.00", '2', 34, 2)}},
  };
  return menus;
}

// Searches the items, not the bar entries, and the first match wins, so a tag must be unique
// across all pull-downs. Tag 28 gives Directories and row 5; an unknown tag gives nullptr and
// leaves *row untouched.
const PullDown* PullDownOf(int tag, int* row) {
  for (const PullDown& menu : PullDowns())
    for (size_t i = 0; i < menu.items.size(); ++i)
      if (menu.items[i].tag == tag) {
        *row = static_cast<int>(i);
        return &menu;
      }
  return nullptr;
}

void ShowHelpLine(int tag) {
  int row = ScreenLines() - 2;
  // Blanked first, so a shorter text leaves nothing of the previous one, and a tag without help
  // leaves the line empty.
  ui_fill_attr_abs(row, 1, row, 78, ' ', 0x00);
  if (tag >= 0 && tag < kHelpTags && kHelpTexts[tag]) ui_print_abs(row, 2, 0x0E, kHelpTexts[tag]);
}

// The values of a pull-down in its window (the active one), each cut to
// the room right of its label; the record itself keeps them whole.
void PrintValues(const PullDown& menu) {
  if (menu.look.valueCol < 0) return;
  // An interior of 58 columns with values from column 19 leaves room for 39 characters.
  int room = ui_window_cols() - menu.look.valueCol;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const SetupItem& item = menu.items[i];
    if (!item.value) continue;
    std::string value = item.value(item.tag);
    // Pads as well as cuts: the blanks overwrite the tail of a longer value printed before. The
    // test for a positive room keeps a negative number from turning into a huge size.
    value.resize(room > 0 ? room : 0, ' ');
    // Put as cells: a value may hold any byte, none of which is an escape.
    for (int c = 0; c < static_cast<int>(value.size()); ++c)
      ui_put_char_at(static_cast<int>(i), menu.look.valueCol + c, 0x0B,
                     static_cast<uint8_t>(value[c]));
  }
}

UiMenuOpen PullDownWindow(const PullDown& menu) {
  // Captures the menu by reference, so it must be given an element of the static table, not a
  // temporary. The values are printed when the window opens, not when the menu is defined.
  return [&menu] {
    AddShadow();
    PrintValues(menu);
  };
}

// Every item's action: the menu says which item was chosen; *changed is
// set when it was one whose change leaving asks to save.
void RunChosenItem(bool* changed) {
  int tag = ui_menu_current_tag();
  int row = 0;
  const PullDown* menu = PullDownOf(tag, &row);
  if (!menu) return;
  const SetupItem& item = menu->items[row];
  // Runs before the values are printed again, so an edit shows at once. The window the action
  // opens must be closed by then, because PrintValues writes to the active one.
  item.run(tag, row, menu->look.valueCol);
  // An action returns nothing, so the flag records that an item was run, not that a value differs;
  // a form left with Esc sets it too.
  if (!item.colours) *changed = true;
  PrintValues(*menu);
}

void DrawSetupScreen() {
  // Read on each call, so a redraw after a resize uses the new height.
  int lines = ScreenLines();
  Attr frame = Colours().frameColour();
  ui_hline(1, 0, 78, 1, frame);
  ui_fill_attr_abs(3, 1, lines - 4, 78, 0xB0, 0x3B);
  ui_hline(lines - 4, 0, 78, 1, frame);
}

// The bar's open routine: the setup screen, which a resize stretches to the
// last row and draws again, with the help of the item under the bar.
void OpenSetupScreen() {
  // Taken while the open routine runs, when the bar's window is the active one; the anchor and the
  // redraw routine are attached to that handle.
  WindowHandle bar = ui_active_window();
  ui_window_anchor(bar, kAnchorBottom);
  ui_window_relayout(bar, [] {
    // On a 25-line screen this clears rows 22 and 23. It has to come before ShowHelpLine, which
    // writes its text on row 23.
    ui_fill_attr_abs(ScreenLines() - 3, 1, ScreenLines() - 2, 78, ' ', 0x09);
    DrawSetupScreen();
    ShowHelpLine(ui_menu_current_tag());
  });
  DrawSetupScreen();
}

void DefinePullDown(const PullDown& menu, bool directoriesEditable, bool* changed) {
  const Frame& f = menu.frame;
  ui_menu_begin(f.top, f.left, f.bottom, f.right, 3, 0x0B, 0x0E, PullDownWindow(menu));
  int startTag = menu.items.front().tag;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const SetupItem& item = menu.items[i];
    bool disabled = item.directory && !directoriesEditable;
    // Moves the starting item past disabled ones. With directories locked, Directories goes from
    // tag 4 to 5, 6 and then 7, the editor path. It reads the next element, so an item that can be
    // disabled must be followed by one that cannot.
    if (disabled && startTag == item.tag) startTag = menu.items[i + 1].tag;
    // All items share one callback, which finds out by tag what was chosen. It holds the caller's
    // pointer, so the flag must outlive the menu run.
    ui_menu_item(static_cast<int>(i), 0, item.text, item.hotKey, item.tag,
                 disabled ? kItemDisabled : 0, [changed] { RunChosenItem(changed); });
    ui_menu_item_hooks(ShowHelpLine);
  }
  // A width of 0 becomes the interior: Archivers, columns 45 to 54, gets 8. Pull-downs with values
  // give a width that ends before the value column, so the bar covers only the label.
  int barWidth = menu.look.barWidth ? menu.look.barWidth : f.right - f.left - 1;
  ui_menu_end(startTag, kMenuVertical, barWidth, 0, 0x03, 0x03, menu.look.disabledAttr, 0x1B);
}

void RunBar(bool directoriesEditable, bool* changed) {
  // Each pull-down is defined directly after its bar item and before the next one, which nests it
  // under that item. The bar's own ui_menu_end comes after all of them, and only then may the menu
  // run.
  ui_menu_begin(0, 0, ScreenLines() - 1, 79, 1, 0x0B, 0x09, OpenSetupScreen);
  for (const PullDown& menu : PullDowns()) {
    ui_menu_item(0, menu.bar.col, menu.bar.text, menu.bar.hotKey, menu.bar.tag, 0, nullptr);
    ui_menu_item_hooks(ShowHelpLine);
    DefinePullDown(menu, directoriesEditable, changed);
  }
  ui_menu_item(0, 70, "Quit", 'Q', kQuitTag, kItemQuit | kItemEscape, nullptr);
  ui_menu_item_hooks(ShowHelpLine);
  ui_menu_end(0, kMenuHorizontal, 0, 1, 0x0B, 0x0B, 0x08, 0x1E);
  ui_menu_run();
}

void AskToSave() {
  // The steps are chained: the settings file is written only after the configuration was saved, so
  // a failure there leaves the configuration already on disk. A no leaves the edited record in
  // force for this session.
  if (!AskInBox(45,
                "\n Permanently save your configuration?  \x1B"
                "AnY\b")) {
    ShowNotice("Configuration not saved.");
  } else if (!SaveConfiguration()) {
    ShowError("Trouble opening configuration file.  Parameters not saved!");
  } else if (!SaveKestrelSettings(SettingsPathFor(gConfig.configPath), gConfig.settings)) {
    ShowError(
        ("Trouble writing " + std::string(kSettingsFileName) + ".  Settings not saved!").c_str());
  } else {
    ShowNotice("Configuration Saved.");
  }
}

}  // namespace

void SetupEditor(bool directoriesEditable, PacketSession* packet) {
  // A copy, because the fields are edited in place and the old path is needed for the comparison
  // at the end.
  const std::string editorBefore = gConfig.cfg.editorPath.str();
  // While setup runs, the hot keys around it stay but Alt-C, which would
  // enter it again, does nothing.
  UiHotKeyList* around = ui_active_hotkey_list();
  // A copy of the surrounding list, or an empty one if there is none, so the Alt-C override never
  // touches the original. It lives on this stack frame, so the old list must be swapped back
  // before returning.
  UiHotKeyList inside = around ? *around : UiHotKeyList{};
  ui_set_hotkey(inside, key::AltC, [] {});
  ui_swap_hotkey_list(&inside);
  bool changed = false;
  Attr clockColour = gClock.attribute;
  SetClockColour(kFrameClockColour);
  // Only the clock's own hook is taken out; any other idle hook keeps running and is not touched
  // at the end either.
  bool clockStopped = ui_idle_hook() == ClockTick;
  if (clockStopped) ui_set_idle_hook(nullptr);
  int shape = ui_cursor_shape();

  // Queues the hot key of User Strings, so the bar starts with that pull-down opened.
  ui_stuff_key('U');
  RunBar(directoriesEditable, &changed);

  SetClockColour(clockColour);
  if (changed) AskToSave();
  ui_cursor(shape);
  // Compares the record, not the file, so a changed path is looked up even if the user declined to
  // save it.
  if (packet && gConfig.cfg.editorPath.str() != editorBefore) FindEditor(*packet);
  ui_swap_hotkey_list(around);
  // A clock switched off in setup stays off.
  if (clockStopped && gConfig.option(optClock)) ui_set_idle_hook(ClockTick);
}
