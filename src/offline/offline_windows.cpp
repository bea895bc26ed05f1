/*
 * Draws each item of the offline configuration from offline.working into its own window and hands
 * back the window's handle, or 0 when none could be opened. OpenItemWindow gives them all the same
 * colours, and each opener then prints into the window just opened, which stays up for the caller.
 * The working copy is only read here.
 */
#include "offline/offline_windows.h"

#include <array>
#include <string>

#include "offline/offline_config.h"

namespace {

constexpr Attr kItemBorder = 0x0B;
constexpr Attr kItemText = 0x09;
constexpr Attr kItemTitle = 0x1E;
constexpr Attr kValue = 0x0B;
constexpr const char* kNoneDefined = "  -=> None Defined <=-";

WindowHandle OpenItemWindow(int top, int left, int bottom, int right, const char* title,
                            int titlePosition) {
  WindowHandle w = ui_open_window(top, left, bottom, right, 0, kItemBorder, kItemText, kCentreH);
  if (w) ui_window_title(title, titlePosition, kItemTitle);
  return w;
}

// A template because the word lists hold ten 21-byte slots and the macros three 78-byte ones,
// which are different array types.
template <typename Slots>
bool AllEmpty(const Slots& slots) {
  for (const auto& s : slots)
    if (!FieldText(s).empty()) return false;
  return true;
}

// Ten door words in two columns of five, or the none line.
WindowHandle OpenWordsWindow(const char* title,
                             const std::array<FixedText<21>, kPdqKeywords>& words) {
  WindowHandle w = OpenItemWindow(5, 2, 11, 56, title, kTitleLeft);
  if (!w) return 0;
  if (AllEmpty(words)) {
    // Rows count from 0 and the borders leave five, so row 2 is the middle one.
    ui_print_centred_row(2, kValue, kNoneDefined);
    return w;
  }
  // Slot 7 lands on row 7 % 5 = 2 of the right column, at 30. An empty slot prints nothing but
  // keeps its place, so a word's position shows its slot.
  for (size_t i = 0; i < kPdqKeywords; ++i)
    ui_print_at(static_cast<int>(i % 5), i < 5 ? 1 : 30, kValue, FieldText(words[i]).c_str());
  return w;
}

}  // namespace

WindowHandle OpenPasswordWindow(const OfflineState& offline) {
  WindowHandle w = OpenItemWindow(5, 1, 8, 31, "Password Information", kTitleCentre);
  if (!w) return 0;
  const PdqHeader& h = offline.working;
  std::string password = FieldText(h.password);
  // Without a password the stored type is not looked at.
  if (password.empty()) {
    ui_print_centred_row(0, kValue, "No active password");
    ui_print_centred_row(1, kValue, "------");
    return w;
  }
  // The password stays out of sight: one echo character a letter.
  ui_print_centred_row(0, kValue, std::string(password.size(), ui_password_echo_char()).c_str());
  std::string status = h.passwordType == kPasswordInactive
                           ? PasswordTypeStatus(h.passwordType)
                           : std::string("Active in ") + PasswordTypeStatus(h.passwordType);
  ui_print_centred_row(1, kValue, status.c_str());
  return w;
}

WindowHandle OpenKeywordsWindow(const OfflineState& offline) {
  return OpenWordsWindow("Keywords", offline.working.keywords);
}

WindowHandle OpenFiltersWindow(const OfflineState& offline) {
  return OpenWordsWindow("Filters", offline.working.filters);
}

WindowHandle OpenMacrosWindow(const OfflineState& offline) {
  WindowHandle w = OpenItemWindow(5, 0, 9, 70, "Bundling Command Macros", kTitleLeft);
  if (!w) return 0;
  const auto& macros = offline.working.macros;
  if (AllEmpty(macros)) {
    ui_print_centred_row(1, kValue, kNoneDefined);
    return w;
  }
  // A macro longer than the window shows its beginning.
  const size_t room = static_cast<size_t>(ui_window_cols() - 1);
  // Text starts at column 1, so room is one less than the width: 69 columns would show 68
  // characters. The width is asked for without a handle, hence only after the window is open.
  for (size_t i = 0; i < kPdqMacros; ++i)
    ui_print_at(static_cast<int>(i), 1, kValue, FieldText(macros[i]).substr(0, room).c_str());
  return w;
}

WindowHandle OpenBbsWindow(const OfflineState& offline) {
  WindowHandle w = OpenItemWindow(5, 0, 12, 27, "BBS Configuration", kTitleLeft);
  if (!w) return 0;
  uint16_t flags = offline.working.doorFlags;
  // The last flag is stored the other way round: 0x0011 shows Yes for hotkeys and No for the other
  // three, while 0 shows Yes only for the user's own messages.
  const struct {
    const char* label;
    bool yes;
  } rows[] = {{"Door Hotkeys", (flags & pdqHotkeys) != 0},
              {"Door Xpert Mode", (flags & pdqXpert) != 0},
              {"Door Graphics", (flags & pdqGraphics) != 0},
              {"D/L Msgs From You", (flags & pdqNoOwnMail) == 0}};
  int row = 1;
  for (const auto& r : rows) {
    ui_print_at(row, 1, 0x0B, r.label);
    ui_print_at(row, 22, 0x0F, r.yes ? kYes : kNo);
    ++row;
  }
  return w;
}
