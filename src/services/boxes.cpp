#include "services/boxes.h"

#include <cstring>

#include "config/reader_config.h"

void AddShadow() {
  ui_window_shadow(0x08);
}

void ShowError(const char* message) {
  // The last column is width + 3, so a 29-character message gets 33 columns: the text, the blank
  // printed before it, one after it and the frame.
  int width = ui_text_width(message);
  int row = 0, col = 0;
  ui_get_cursor_abs(&row, &col);
  ui_mouse_show(false);
  if (ui_open_window(0, 0, 2, width + 3, 0, 0x4F, 0x4F, kCentreBoth)) {
    AddShadow();
    ui_window_title("[ Error ]", kTitleCentre, 0x4F);
    ui_set_window_attr(0x4E);
    ui_goto(0, 0);
    ui_print(" ");
    ui_print(message);
    if (gConfig.option(optNoiseOnErrors)) ui_bell();
    // Keys typed ahead are dropped, or one of them would dismiss the error before it was read.
    ui_flush_keys();
    ui_get_key();
    ui_close_window();
    ui_cursor_abs(row, col);
  }
  ui_mouse_show(true);
}

// Folds both letter cases and the mouse buttons into four results, so callers compare with one
// code per answer. Other keys are ignored and the wait goes on.
int ReadYesNoKey() {
  ui_mouse_mode(3);
  for (;;) {
    switch (ui_get_key()) {
      case 0x1559:
      case 0x1579:
      case key::MouseClick:
        return kYesKey;
      case 0x314E:
      case 0x316E:
      case key::MouseCancel:
        return kNoKey;
      case key::Enter:
        return key::Enter;
      case key::Esc:
        return key::Esc;
      default:
        break;
    }
  }
}

bool ReadAnswerAndClose(YesNoDefault answer) {
  ui_flush_keys();
  ui_cursor(kCursorNormal);
  int k = ReadYesNoKey();
  ui_cursor(kCursorHidden);
  ui_close_window();
  return k == kYesKey || (k == key::Enter && answer == YesNoDefault::kDefaultYes);
}

bool AskYesNo(const char* question, YesNoDefault answer) {
  int width = static_cast<int>(std::strlen(question)) + 7;
  if (!ui_open_window(0, 0, 2, width - 1, 1, 0x4F, 0x4F, kCentreBoth)) return false;
  AddShadow();
  // The question and its default answer centred together on the one row.
  ui_goto(0, 2);
  ui_print(question);
  ui_print(answer == YesNoDefault::kDefaultYes ? "\x1B"
                                                 "AnY\b"
                                               : "\x1B"
                                                 "AnN\b");
  return ReadAnswerAndClose(answer);
}

bool AskInBox(int cols, const char* question) {
  if (!ui_open_window(0, 0, 4, cols - 1, 0 | ExplodeStyle(), 0x4F, 0x4F, kCentreBoth)) return false;
  AddShadow();
  ui_print(question);
  return ReadAnswerAndClose();
}

void ShowTimedBox(int cols, int borderStyle, Attr attr, const char* text, long ticks) {
  if (!ui_open_window(0, 0, 2, cols - 1, borderStyle, attr, attr, kCentreBoth)) return;
  AddShadow();
  ui_print_centred_row(0, attr, text);
  ui_cursor(kCursorHidden);
  ui_get_key_timeout(ticks);
  ui_close_window();
}

void ShowNotice(const char* text) {
  ShowTimedBox(static_cast<int>(std::strlen(text)) + 7, 0 | ExplodeStyle(), 0x4F, text, 50);
}

int AcceptOnF10(int k) {
  return k == key::F10 ? key::CtrlEnter : k;
}

bool RunOneFieldForm(int row, int col, char* text, const std::string& templ) {
  ui_form_begin(0x70, 0x70);
  ui_form_field(row, col, text, templ.c_str(), nullptr);
  ui_form_callbacks(AcceptOnF10);
  int aborted = ui_form_run();
  ui_close_window();
  ui_cursor(kCursorHidden);
  return aborted == 0;
}
