/*
 * Edits the working copy one menu item at a time: the password and its type, keywords, filters,
 * macros and four door options. Each editor opens its item's window, runs a form or in-place picks
 * in it and closes it again. The word and macro forms are given the slots of offline.working
 * themselves, so what is typed lands there directly; the password goes through a buffer of its
 * own. No file is written here: offlineChanged tells WritePdqHeader that there is something to
 * save.
 */
#include "offline/offline_item_editors.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "offline/offline_config.h"
#include "offline/offline_windows.h"
#include "packet/packet_formats.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

constexpr Attr kFieldAttr = 0x0B;
constexpr Attr kActiveAttr = 0x3E;
constexpr const char* kSaveOrAbort = " Press F10 to Save, or ESC to abort edit. ";
constexpr const char* kWordTemplate = "********************";
// The macro fields are as wide as the window allows; the slots hold more.
constexpr size_t kMacroFieldLength = 67;

void EditWords(OfflineState& offline, WindowHandle (*open)(const OfflineState&),
               std::array<FixedText<21>, kPdqKeywords>& words) {
  WindowHandle w = open(offline);
  if (!w) return;
  ui_goto(0, 0);
  ui_clear_to_end();
  ui_border_text(kBorderBottom, 7, kSaveOrAbort, 0x0C);
  ui_form_begin(kFieldAttr, kActiveAttr);
  // Five rows to a column: word 7 goes to row 2 of the column at 30.
  for (size_t i = 0; i < kPdqKeywords; ++i)
    ui_form_field(static_cast<int>(i % 5), i < 5 ? 1 : 30, words[i].data(), kWordTemplate, nullptr);
  ui_form_callbacks(AcceptOnF10);
  ui_form_run();
  offline.offlineChanged = true;
  ui_close_window(w);
}

std::string Trimmed(const std::string& text) {
  // Text of spaces alone gives an empty string.
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

void EditPassword(OfflineState& offline) {
  WindowHandle w = OpenPasswordWindow(offline);
  if (!w) return;
  PdqHeader& h = offline.working;
  // Room for the template's twenty characters and the end mark; the zeros end a shorter password.
  char buffer[21] = {};
  std::string old = FieldText(h.password);
  std::memcpy(buffer, old.data(), old.size());
  ui_goto(0, 1);
  ui_clear_to_eol();
  ui_form_begin(kFieldAttr, kActiveAttr);
  // Typed out of sight like every password field.
  ui_form_field(0, 1, buffer, "PPPPPPPPPPPPPPPPPPPP", [](char* text, int* cursor) {
    // Stops at the first character that cannot be stored, puts the cursor on it and returns 1; 0
    // means the whole text passed.
    for (int i = 0; text[i]; ++i) {
      if (PasswordCharStorable(static_cast<uint8_t>(text[i]))) continue;
      std::string why = std::string("Password: the character ") + text[i] + " cannot be stored.";
      ShowError(why.c_str());
      *cursor = i;
      return 1;
    }
    return 0;
  });
  ui_form_callbacks(AcceptOnF10);
  ui_form_run();
  h.password.set(buffer);

  ui_border_text(kBorderBottom, 2, "Use ARROWS to toggle types", 0x0F);
  ui_goto(1, 1);
  ui_clear_to_eol();
  std::vector<std::string> types;
  for (int t = 0; t < kPasswordTypes; ++t) types.push_back(PasswordTypeName(t));
  // A stored type outside the known ones starts the pick at 0, and a negative result keeps the
  // type as it was.
  int type = ui_pick_in_place(1, 1, kActiveAttr, types,
                              h.passwordType < kPasswordTypes ? h.passwordType : 0);
  if (type >= 0) h.passwordType = static_cast<uint8_t>(type);
  ui_close_window(w);
  offline.offlineChanged = true;
}

void EditKeywords(OfflineState& offline) {
  EditWords(offline, OpenKeywordsWindow, offline.working.keywords);
}

void EditFilters(OfflineState& offline) {
  EditWords(offline, OpenFiltersWindow, offline.working.filters);
}

void EditMacros(OfflineState& offline) {
  WindowHandle w = OpenMacrosWindow(offline);
  if (!w) return;
  auto& macros = offline.working.macros;
  // Taken before the form runs, because the form writes into the slots.
  std::array<std::string, kPdqMacros> before;
  for (size_t i = 0; i < kPdqMacros; ++i) before[i] = FieldText(macros[i]);
  ui_goto(0, 0);
  ui_clear_to_end();
  ui_border_text(kBorderBottom, 15, kSaveOrAbort, 0x0C);
  const std::string templ(kMacroFieldLength, '*');
  ui_form_begin(kFieldAttr, kActiveAttr);
  for (size_t i = 0; i < kPdqMacros; ++i)
    ui_form_field(static_cast<int>(i), 1, macros[i].data(), templ.c_str(), nullptr);
  ui_form_callbacks(AcceptOnF10);
  ui_form_run();
  // A door's macro longer than its field comes back cut to the field;
  // unless the user changed what the field showed, it keeps its end.
  for (size_t i = 0; i < kPdqMacros; ++i) {
    // A macro of 75 characters shows its first 67. If those come back unchanged, trailing spaces
    // aside, all 75 are put back; if not, the edited text stands. Macros of 67 or fewer fit their
    // field and are skipped.
    const std::string& old = before[i];
    if (old.size() > kMacroFieldLength &&
        FieldText(macros[i]) == Trimmed(old.substr(0, kMacroFieldLength)))
      macros[i].set(old);
  }
  offline.offlineChanged = true;
  ui_close_window(w);
}

void EditBbsConfiguration(OfflineState& offline) {
  WindowHandle w = OpenBbsWindow(offline);
  if (!w) return;
  uint16_t& flags = offline.working.doorFlags;
  const uint16_t old = flags;
  // Each question's bit, and whether "Yes" sets it.
  const struct {
    uint16_t bit;
    bool yesSets;
  } questions[] = {
      {pdqHotkeys, true}, {pdqXpert, true}, {pdqGraphics, true}, {pdqNoOwnMail, false}};
  const std::vector<std::string> answers = {kYes, kNo};
  flags = 0;
  int row = 1;
  for (const auto& q : questions) {
    // pdqNoOwnMail is the reversed one: with its bit set, bitSet is true and yesSets false, so the
    // pick starts at 1, No. Answering No makes both sides of the test below false, which sets the
    // bit again.
    bool bitSet = (old & q.bit) != 0;
    int startsOn = bitSet == q.yesSets ? 0 : 1;
    int answer = ui_pick_in_place(row, 22, 0x70, answers, startsOn);
    // An aborted pick brings back the old flags, including those of questions answered already.
    if (answer < 0) {
      flags = old;
      break;
    }
    if ((answer == 0) == q.yesSets) flags |= q.bit;
    offline.offlineChanged = true;
    ui_print_at(row, 22, 0x0F, answers[answer].c_str());
    ++row;
  }
  ui_close_window(w);
}
