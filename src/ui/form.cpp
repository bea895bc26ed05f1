// Entry forms. Each ui_form_begin starts a definition of its own and
// ui_form_run takes it over, so a field check may run a form of its own.
// Fields are edited as blank-padded copies; the callers' buffers get the text
// when the cursor leaves a field (for its check) and on acceptance, and get
// their old bytes back on Esc. What was typed is never altered: a key the
// field cannot take (a character its template refuses, one more than a full
// field holds) rings the bell and changes nothing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace {

struct FormField {
  int row = 0, col = 0;
  char* buffer = nullptr;
  std::string templ;
  UiFieldCheck check = nullptr;
  int flags = 0;
  std::string text;      // always templ.size() characters, blank-padded
  std::string original;  // the buffer's Length() + 1 bytes before the run
  int Length() const { return static_cast<int>(templ.size()); }
  bool Locked() const { return flags & kFieldLocked; }
};

struct FormDef {
  Attr fieldAttr = 0, activeAttr = 0, lockedAttr = 0;
  UiFormKey keyRoutine = nullptr;
  UiFormCheck formCheck = nullptr;
  std::vector<FormField> fields;
};

// Forms begun and not yet run, innermost last.
std::vector<std::unique_ptr<FormDef>> gForms;

bool IsFileNameChar(int ch) {
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) return true;
  return ch != 0 && std::strchr(" ._-/\\:~!#$%&'()@^{}", ch) != nullptr;
}

// The character to store for a typed one, or 0 when the template refuses it.
int Accepts(char templ, int ch) {
  switch (templ) {
    case '#':
      return ch >= '0' && ch <= '9' ? ch : 0;
    case 'F':
      return IsFileNameChar(ch) ? ch : 0;
    case 'Y':
      if (ch == 'y' || ch == 'Y') return 'Y';
      if (ch == 'n' || ch == 'N') return 'N';
      return 0;
    default:
      return ch;
  }
}

std::string Trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void LoadText(FormField& f) {
  const size_t n = strnlen(f.buffer, f.Length());
  f.text.assign(f.buffer, n);
  f.text.resize(f.Length(), ' ');
}

void StoreText(FormField& f) {
  const std::string t = Trimmed(f.text);
  std::memcpy(f.buffer, t.c_str(), t.size() + 1);
}

// Positions are interior coordinates of the window that was active when the
// form started; checks may open and close windows meanwhile.
struct FormRun {
  FormDef& form;
  WindowHandle window = 0;
  int current = -1;  // index of the field being edited, -1 when none can be
  // Column inside the current field; the field's length when the last
  // column was typed, so a further character finds no room.
  int cursor = 0;
  bool insert = true;
  // The field was just entered and nothing edited yet: a character typed
  // now replaces the old text instead of overwriting its first letter.
  bool fresh = true;

  explicit FormRun(FormDef& f) : form(f), window(ui_active_window()) {}

  void Origin(int* row, int* col) const {
    WindowRect interior;
    *row = *col = 0;
    if (!ui_window_interior(window, &interior)) return;
    *row = interior.top;
    *col = interior.left;
  }

  void Draw(int index) const {
    const FormField& f = form.fields[index];
    int top, left;
    Origin(&top, &left);
    Attr attr = f.Locked() ? form.lockedAttr : index == current ? form.activeAttr : form.fieldAttr;
    const bool password = !f.templ.empty() && f.templ[0] == 'P';
    const size_t shown = Trimmed(f.text).size();
    for (int i = 0; i < f.Length(); ++i) {
      uint8_t ch = static_cast<uint8_t>(f.text[i]);
      if (password) ch = static_cast<size_t>(i) < shown ? ui_password_echo_char() : ' ';
      ui_put_cell_abs(top + f.row, left + f.col + i, ch, attr);
    }
  }

  void DrawAll() const {
    for (int i = 0; i < static_cast<int>(form.fields.size()); ++i) Draw(i);
  }

  void PlaceCursor() const {
    if (current < 0) {
      ui_cursor(kCursorHidden);
      return;
    }
    int top, left;
    Origin(&top, &left);
    const FormField& f = form.fields[current];
    ui_cursor_abs(top + f.row, left + f.col + std::min(cursor, f.Length() - 1));
    // The block shows overwriting, as on the classic PC screens.
    ui_cursor(insert ? kCursorNormal : kCursorBlock);
  }

  int NextEditable(int from, int step) const {
    const int n = static_cast<int>(form.fields.size());
    for (int i = 1; i <= n; ++i) {
      const int at = ((from + step * i) % n + n) % n;
      if (!form.fields[at].Locked()) return at;
    }
    return -1;
  }

  int LastEditable() const {
    for (int i = static_cast<int>(form.fields.size()) - 1; i >= 0; --i)
      if (!form.fields[i].Locked()) return i;
    return -1;
  }

  // Runs a field's check; on refusal the field becomes the current one with
  // the cursor where the check put it.
  bool Check(int index, int startCursor) {
    FormField& f = form.fields[index];
    StoreText(f);
    int col = startCursor;
    const int result = f.check ? f.check(f.buffer, &col) : 0;
    LoadText(f);
    if (result == 0) {
      Draw(index);
      return true;
    }
    const int old = current;
    current = index;
    cursor = std::clamp(col, 0, f.Length() - 1);
    if (old >= 0 && old != index) Draw(old);
    Draw(index);
    return false;
  }

  void GoTo(int index) {
    if (index < 0 || index == current) return;
    if (current >= 0 && !Check(current, cursor)) return;
    const int old = current;
    current = index;
    cursor = 0;
    fresh = true;
    if (old >= 0) Draw(old);
    Draw(current);
  }

  bool Accept() {
    if (current >= 0 && !Check(current, cursor)) return false;
    for (int i = 0; i < static_cast<int>(form.fields.size()); ++i)
      if (i != current && !form.fields[i].Locked() && !Check(i, 0)) return false;
    for (FormField& f : form.fields) StoreText(f);
    const int refused = form.formCheck ? form.formCheck() : -1;
    if (refused < 0 || refused >= static_cast<int>(form.fields.size())) return true;
    for (FormField& f : form.fields) LoadText(f);
    const int old = current;
    current = refused;
    cursor = std::min(static_cast<int>(Trimmed(form.fields[current].text).size()),
                      form.fields[current].Length() - 1);
    fresh = false;
    if (old >= 0 && old != current) Draw(old);
    Draw(current);
    return false;
  }

  void Abort() {
    for (FormField& f : form.fields) std::memcpy(f.buffer, f.original.data(), f.original.size());
  }

  void Edit(int k) {
    FormField& f = form.fields[current];
    const int len = f.Length();
    const bool replaces = fresh && cursor == 0;
    fresh = false;
    switch (k) {
      case key::Left:
        cursor = std::min(std::max(cursor - 1, 0), len - 1);
        return;
      case key::Right:
        if (cursor < len - 1) ++cursor;
        return;
      case key::Home:
        cursor = 0;
        return;
      case key::End:
        cursor = std::min(static_cast<int>(Trimmed(f.text).size()), len);
        return;
      case key::Ins:
        insert = !insert;
        return;
      case key::Del:
        if (cursor >= len) return;
        f.text.erase(cursor, 1);
        f.text.push_back(' ');
        break;
      case key::Backspace:
        if (cursor == 0) return;
        --cursor;
        f.text.erase(cursor, 1);
        f.text.push_back(' ');
        break;
      default: {
        const int typed = key::Char(k);
        if (typed < ' ') return;
        const bool full = !replaces && (cursor >= len || (insert && f.text.back() != ' '));
        const int ch = full ? 0 : Accepts(f.templ[cursor], typed);
        if (!ch) {
          ui_bell();
          return;
        }
        if (replaces) f.text.assign(len, ' ');
        if (insert) {
          f.text.insert(f.text.begin() + cursor, static_cast<char>(ch));
          f.text.pop_back();
        } else {
          f.text[cursor] = static_cast<char>(ch);
        }
        ++cursor;
      }
    }
    Draw(current);
  }

  // 0 accepted, 1 aborted, -1 go on.
  int Handle(int k) {
    if (key::IsCancel(k)) {
      Abort();
      return 1;
    }
    const bool enter = k == key::Enter || k == key::KeypadEnter;
    // Enter on the last field (or with none to edit) accepts the form.
    if (k == key::CtrlEnter || (enter && (current < 0 || current == LastEditable())))
      return Accept() ? 0 : -1;
    if (current < 0) return -1;
    if (enter) {
      GoTo(NextEditable(current, 1));
    } else if (k == key::Tab || k == key::Down) {
      GoTo(NextEditable(current, 1));
    } else if (k == key::ShiftTab || k == key::Up) {
      GoTo(NextEditable(current, -1));
    } else {
      Edit(k);
    }
    return -1;
  }
};

}  // namespace

int ui_form_begin(Attr fieldAttr, Attr activeAttr) {
  auto form = std::make_unique<FormDef>();
  form->fieldAttr = fieldAttr;
  form->activeAttr = activeAttr;
  form->lockedAttr = fieldAttr;
  gForms.push_back(std::move(form));
  return 0;
}

int ui_form_field(int row, int col, char* buffer, const char* templ, UiFieldCheck check,
                  int flags) {
  if (gForms.empty() || !buffer || !templ || !*templ) return 1;
  FormField f;
  f.row = row, f.col = col, f.buffer = buffer, f.templ = templ;
  f.check = check, f.flags = flags;
  gForms.back()->fields.push_back(std::move(f));
  return 0;
}

void ui_form_callbacks(UiFormKey keyRoutine) {
  if (!gForms.empty()) gForms.back()->keyRoutine = keyRoutine;
}

void ui_form_check(UiFormCheck check) {
  if (!gForms.empty()) gForms.back()->formCheck = std::move(check);
}

void ui_form_attr(Attr lockedAttr) {
  if (!gForms.empty()) gForms.back()->lockedAttr = lockedAttr;
}

int ui_form_run() {
  if (gForms.empty()) return 1;
  std::unique_ptr<FormDef> form = std::move(gForms.back());
  gForms.pop_back();
  for (FormField& f : form->fields) {
    f.original.assign(f.buffer, f.Length() + 1);
    LoadText(f);
  }
  const int shape = ui_cursor_shape();
  FormRun run(*form);
  run.current = form->fields.empty() ? -1 : run.NextEditable(-1, 1);
  run.DrawAll();
  int result = -1;
  while (result < 0) {
    run.PlaceCursor();
    int k = ui_get_key();
    if (form->keyRoutine) k = form->keyRoutine(k);
    if (k) result = run.Handle(k);
  }
  // The fields stay on screen with their final values, none marked active.
  for (FormField& f : form->fields) LoadText(f);
  run.current = -1;
  run.DrawAll();
  ui_cursor(shape);
  return result;
}
