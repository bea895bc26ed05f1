// The text-UI kit: windows, printing, menus, forms and keys over a virtual
// screen of CP437 cells, 80 columns by the terminal's rows (25 or more). Every screen of the
// program draws through these operations; only the backends (backend.h) touch a real terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"
#include "ui/callback.h"
#include "ui/keys.h"

using Attr = uint8_t;
using UiRoutine = UiCallback<void()>;

struct Cell {
  uint8_t ch = ' ';
  Attr attr = 0x07;
  // A character beyond CP437 that a UTF-8 terminal shows in place of ch (ch
  // then holds '?', what other terminals show); kWideTail in the cell right
  // of a character two cells wide.
  char32_t uc = 0;
  bool operator==(const Cell&) const = default;
};
constexpr char32_t kWideTail = 0x110000;

class UiBackend;

// Start and end.

// Starts the kit on a backend (the kit does not own it). The screen starts
// blank in attribute 0x07, the cursor at 0,0, no window open.
void ui_init(UiBackend* backend);
// Ends the kit: closes every window, switches the mouse off and hands the
// terminal back through the backend.
void ui_end();

// The screen's size: always 80 columns; the rows the backend has (at least
// 25). Layouts ask here rather than assume.
int ui_screen_rows();
int ui_screen_cols();
// Changes whenever the screen gets a new size.
int ui_screen_serial();

// Video options: 1 CGA snow (no effect), 2 BIOS writing (no effect),
// 3 monochrome attribute mapping.
void ui_video_option(int option);
bool ui_is_mono();
// The monochrome equivalent of a colour attribute.
Attr ui_mono_attr(Attr colour);

// Sends what changed on the virtual screen to the backend. Key waits call it
// themselves; long operations without a wait may call it to show progress.
void ui_flush();
// Interactive children: hand the real terminal over and take it back
// (the whole screen is drawn again on resume).
void ui_suspend();
void ui_resume();
// While the terminal is handed over: waits for a key there, so that what the
// child left on it can be read before the screen is drawn over it.
void ui_wait_key_suspended();

// Windows.

// Border styles 0 single, 1 double, 2 single horizontal / double vertical,
// 3 double horizontal / single vertical, 4 half-block frame, 5 none.
// OR 0x80 into the style for an exploding window.
constexpr int kBorderExplode = 0x80;
constexpr int kCentreH = 1;
constexpr int kCentreV = 2;
constexpr int kCentreBoth = kCentreH | kCentreV;

using WindowHandle = int;  // 0 = no window / failure

// Opens a window over top..bottom, left..right (screen rows and columns,
// borders included), saving what lies under it (shadow area included).
// Centring keeps the size and moves the window to the centre of the screen
// in the directions given. The interior is filled with the fill character
// in textAttr. The new window becomes the active one. Returns 0 when the
// rectangle does not fit the screen.
WindowHandle ui_open_window(int top, int left, int bottom, int right, int borderStyle,
                            Attr borderAttr, Attr textAttr, int centreFlags = 0);
// Closes a window (the active one by default), restoring what it covered.
// The window below it becomes active. Returns false if there is none.
bool ui_close_window(WindowHandle w = 0);
// Drops a window from the kit's list without touching the screen: its
// picture stays where it is.
void ui_release_window(WindowHandle w = 0);
WindowHandle ui_active_window();
// Makes an open window the active one (returns false if it is not open).
bool ui_activate_window(WindowHandle w);
int ui_window_count();

// When the backend reports a new size, the kit takes its windows off the
// screen, gives the screen its new rows and puts the windows back from the
// lowest up, each showing what it showed: an anchored window keeps its
// distance from the last row, a window opened centred from top to bottom is
// centred again, the others stay (moved up when they no longer fit). A
// window's relayout routine runs as soon as it is back, active, with nothing
// above it on the screen yet. What a screen drew outside its windows it
// draws again when ui_get_key_or_resize tells it.
constexpr int kAnchorBottom = 1;  // the bottom row follows the last row: the window stretches
constexpr int kAnchorMove = 2;    // the whole window follows the last row
void ui_window_anchor(WindowHandle w, int anchor);
void ui_window_relayout(WindowHandle w, UiRoutine routine);

// Screen rectangle of a window (borders included); false if not open.
struct WindowRect {
  int top, left, bottom, right;
};
bool ui_window_rect(WindowHandle w, WindowRect* out);
// Screen rectangle of a window's interior (all of it when it has no frame);
// false if not open.
bool ui_window_interior(WindowHandle w, WindowRect* out);

constexpr int kTitleLeft = 0;
constexpr int kTitleCentre = 1;
constexpr int kTitleRight = 2;
// Title on the top border of the active window.
void ui_window_title(const char* text, int position, Attr attr);
// Text on the top (side 0) or bottom (side 1) border, `offset` columns in
// from the left corner.
constexpr int kBorderTop = 0;
constexpr int kBorderBottom = 1;
void ui_border_text(int side, int offset, const char* text, Attr attr);
// Standard drop shadow (two columns right, one row below) on the active
// window; attr < 0 removes it.
void ui_window_shadow(int attr);
// Moves the active window so that its top-left corner is at row, col.
bool ui_move_window(int row, int col);
// Recolours the active window: the border and every interior cell.
void ui_set_colours(Attr borderAttr, Attr textAttr);
// Attribute for further printing in the active window.
void ui_set_window_attr(Attr textAttr);
Attr ui_window_attr();
// Redraws the border of the active window in another style and attribute.
void ui_set_border(int borderStyle, Attr borderAttr);
// Horizontal line across the active window at interior row `row`, joined to
// the window's frame (line style 0 single, 1 double).
void ui_hline(int row, int col, int length, int lineStyle, Attr attr);
// Writes `count` copies of a cell from screen row, col on as part of window
// w's own picture (cells outside its rectangle are left alone): where
// windows opened after w cover a cell, it goes into what they put back when
// they close, so it shows once they are gone; elsewhere it shows at once.
void ui_fill_in_window_abs(WindowHandle w, int row, int col, int count, uint8_t ch, Attr attr);
// Interior size of the active window.
int ui_window_rows();
int ui_window_cols();

// Character that fills new windows (a blank unless changed).
void ui_fill_char(uint8_t ch);
// Character echoed by password fields ('*' unless changed).
void ui_password_echo(uint8_t ch);
uint8_t ui_password_echo_char();

// Printing in the active window.

// Prints at the window cursor in the window attribute, interpreting the
// attribute escapes: ESC 'A' x, ESC 'F' x, ESC 'B' x, ESC '+', ESC '-',
// ESC 'I', backspace, newline (CR and LF), wrapping at the window edge and
// scrolling the window at its bottom.
void ui_print(const char* text);
// As ui_print, starting at interior row, col in attr.
void ui_print_at(int row, int col, Attr attr, const char* text);
// Centred on the cursor's row in the window attribute (cursor to next row).
void ui_print_centred(const char* text);
void ui_print_centred_row(int row, Attr attr, const char* text);
void ui_print_in_window(WindowHandle w, int row, int col, Attr attr, const char* text);
void ui_put_char(uint8_t ch);
void ui_put_char_at(int row, int col, Attr attr, uint8_t ch);
// Cursor inside the active window (interior coordinates).
void ui_goto(int row, int col);
void ui_window_cursor(int* row, int* col);
void ui_clear_to_eol();
void ui_clear_to_end();
// Visible width of a text: escapes and their argument bytes are not counted.
int ui_text_width(const char* text);

// Console output from the screen cursor, as a DOS console with an ANSI
// driver would show it: CR, LF, BS, TAB, BEL, the whole screen scrolling at
// the bottom, and ANSI escape sequences (SGR colours, cursor movement and
// position, erase). Bytes are CP437.
void ui_console_write(const char* bytes, size_t n);
void ui_console_write(const std::string& text);
// Attribute the console writes in (0x07 at start; SGR changes it).
void ui_console_attr(Attr attr);

// The whole screen (absolute positions).

void ui_print_abs(int row, int col, Attr attr, const char* text);
void ui_put_cell_abs(int row, int col, uint8_t ch, Attr attr);
// Writes a cell as it is, content and attribute.
void ui_set_cell_abs(int row, int col, Cell cell);
// Writes UTF-8 text into the cells of a row from col to lastCol at most, with
// no print escapes: a character with a CP437 form as that byte, another as
// a Unicode cell (two for a wide one), one the terminal cannot show as '?';
// a wide character that would pass lastCol ends the text as a blank.
// Returns the column after the last cell written.
int ui_put_text_abs(int row, int col, Attr attr, std::string_view utf8, int lastCol);
// As far as the row goes.
inline int ui_put_text_abs(int row, int col, Attr attr, std::string_view utf8) {
  return ui_put_text_abs(row, col, attr, utf8, ui_screen_cols() - 1);
}
void ui_fill_attr_abs(int top, int left, int bottom, int right, uint8_t ch, Attr attr);
void ui_draw_box_abs(int top, int left, int bottom, int right, int borderStyle, Attr attr);
void ui_clear_region_abs(int top, int left, int bottom, int right, Attr attr);
// Scrolls a region by `lines` rows: positive moves the contents up, negative
// down; opened rows are blank in attr.
void ui_scroll_abs(int top, int left, int bottom, int right, int lines, Attr attr);
// Clears the whole screen in attr and homes the cursor.
void ui_clear_screen(Attr attr);
Cell ui_cell(int row, int col);

struct WindowStack;  // the kit's own
struct ScreenImage {
  std::vector<Cell> cells;  // rows * columns of the screen, row by row
  int cursorRow = 0, cursorCol = 0;
  int cursorShape = 1;
  std::shared_ptr<const WindowStack> windows;  // the windows as they were
};
ScreenImage ui_save_screen();
// Puts a saved screen back. One saved at another size comes back as it was
// and then takes the present size as a resize would (ui_window_anchor): a
// screen drawn over the windows is put back right after the terminal was
// resized under it.
void ui_restore_screen(const ScreenImage& image);

// Cursor shapes.
constexpr int kCursorHidden = 0;
constexpr int kCursorNormal = 1;
constexpr int kCursorBlock = 2;
void ui_cursor(int shape);
int ui_cursor_shape();
// Absolute cursor position.
void ui_cursor_abs(int row, int col);
void ui_get_cursor_abs(int* row, int* col);

// Keys, hot keys, idle hook, mouse.

// Waits for a key. While waiting the idle hook runs over and over and hot
// keys of the active list fire (their routine runs, the wait goes on).
int ui_get_key();
// As ui_get_key, but returns key::Resize instead once the screen's serial is
// no longer `serial` (at once when it changed before the call): the caller
// lays its screen out again for the new size.
int ui_get_key_or_resize(int serial);
// As ui_get_key but gives up after `ticks` clock ticks; -1 when none came.
int ui_get_key_timeout(long ticks);
// A key if one is waiting, else -1; never blocks, fires no hot keys.
int ui_poll_key();
void ui_flush_keys();
// Pushes a key in front of the queue: the next wait returns it.
void ui_stuff_key(int key);
// Gives back a key taken with ui_poll_key as if it were still waiting to be
// read: waits take it after the stuffed keys and before the terminal's, and
// a hot key fires as when typed. Keys go back in the order they came.
void ui_type_ahead(int key);

struct UiHotKeyList {
  std::vector<std::pair<int, UiRoutine>> keys;
};
// Adds (or replaces) a hot key of a list.
void ui_set_hotkey(UiHotKeyList& list, int key, UiRoutine routine);
// Makes a list the active one (nullptr: none); returns the previous one.
UiHotKeyList* ui_swap_hotkey_list(UiHotKeyList* list);
UiHotKeyList* ui_active_hotkey_list();

// Routine called while the kit waits for a key; returns the previous one.
UiRoutine ui_set_idle_hook(UiRoutine hook);
UiRoutine ui_idle_hook();

// BIOS clock ticks since midnight (platform::kTicksPerSecond a second).
using platform::kTicksPerDay;
uint32_t ui_ticks();

// Mouse: mode 0 off, 3 buttons as key codes (the mode at start); returns the
// previous mode.
int ui_mouse_mode(int mode);
bool ui_mouse_present();
// Enables or disables mouse events altogether (setup's Mouse Support).
void ui_mouse_enable(bool on);
bool ui_mouse_enabled();
void ui_mouse_show(bool visible);
// Screen row and column of the last click.
void ui_mouse_position(int* row, int* col);
void ui_mouse_home(int row, int col);

// Menus.

// A menu is defined by ui_menu_begin, its items (ui_menu_item, optionally
// followed by ui_menu_item_hooks) and ui_menu_end. A ui_menu_begin right after
// an item of a horizontal bar starts that item's pull-down, ended by its own
// ui_menu_end. ui_menu_run then runs the outermost menu.
constexpr int kMenuVertical = 0;
constexpr int kMenuHorizontal = 1;
constexpr int kItemQuit = 0x01;      // choosing the item leaves the menu
constexpr int kItemDisabled = 0x02;  // shown in the disabled attribute, never chosen
constexpr int kItemEscape = 0x04;    // Esc anywhere in the menu chooses it (outermost items)

using UiMenuOpen = UiCallback<void()>;
using UiItemAction = UiCallback<void()>;
using UiItemHook = UiCallback<void(int tag)>;

int ui_menu_begin(int top, int left, int bottom, int right, int borderStyle, Attr borderAttr,
                  Attr textAttr, UiMenuOpen openRoutine);
int ui_menu_item(int row, int col, const char* text, char hotKey, int tag, int flags,
                 UiItemAction action);
// Highlight hook of the last item defined: runs whenever the bar moves onto it
// and again after the item's action (the screen may have changed under it).
int ui_menu_item_hooks(UiItemHook highlight);
// barWidth 0: the bar covers the item text and textOffset blanks on either
// side; textOffset: columns the item text is indented by inside the bar.
int ui_menu_end(int initialTag, int menuType, int barWidth, int textOffset, Attr itemAttr,
                Attr hotKeyAttr, Attr disabledAttr, Attr barAttr);
// Runs the menu defined last (with its pull-downs). Returns the tag of the
// item that left the menu, or -1 after Esc at the outermost level or when
// the menu could not be opened (ui_menu_failed() then says so).
int ui_menu_run();
bool ui_menu_failed();
void ui_menu_disable_item(int tag);
void ui_menu_enable_item(int tag);
// Marks an item to be drawn again the next time the menu waits for a key.
void ui_menu_item_redraw(int tag);
// Tag of the item the running menu has selected.
int ui_menu_current_tag();

// A scrolling list in a window of its own: returns the chosen index or -1
// after Esc.
int ui_pick_string(int top, int left, int bottom, int right, int borderStyle, Attr borderAttr,
                   Attr textAttr, Attr barAttr, const std::vector<std::string>& items, int initial,
                   UiMenuOpen openRoutine, int centreFlags = 0);

// A choice among a few texts in one place of the active window (interior
// row, col), starting on `initial`: Up, Left, Down, Right and Space step
// through them (round), a letter goes to the next text that begins with it,
// Enter takes the text shown and returns its index, Esc returns -1. The
// texts are drawn in attr, padded to the longest.
int ui_pick_in_place(int row, int col, Attr attr, const std::vector<std::string>& items,
                     int initial);

// Entry forms.

// Templates: '*' any character, '#' a digit, 'P' any character echoed as the
// password character, 'F' a file-name character (letters, digits and
// . _ - / \ : ~ ! # $ % & ' ( ) @ ^ { }), 'Y' Y or N (y and n are stored in
// capitals). The template's length is the field's length; buffer must hold
// that many characters + NUL.
constexpr int kFieldLocked = 0x01;
// A field check runs when the cursor leaves the field and for every field on
// acceptance: 0 accepts, anything else refuses (the cursor stays). It gets
// the caller's buffer holding the text without trailing blanks; it may
// rewrite the text and set the cursor column inside the field.
using UiFieldCheck = UiCallback<int(char* text, int* cursor)>;
// A key routine sees every key first and returns the key to act on
// (0 to ignore it); return key::CtrlEnter to accept the form.
using UiFormKey = UiCallback<int(int key)>;

// A form's own check on acceptance, after every field's check, with the
// callers' buffers holding the texts: -1 accepts; a field's index (in the
// order the fields were added) refuses and puts the cursor in that field.
// It tells the user why itself.
using UiFormCheck = UiCallback<int()>;

int ui_form_begin(Attr fieldAttr, Attr activeAttr);
int ui_form_field(int row, int col, char* buffer, const char* templ, UiFieldCheck check,
                  int flags = 0);
void ui_form_callbacks(UiFormKey keyRoutine);
void ui_form_check(UiFormCheck check);
// Attribute of locked fields.
void ui_form_attr(Attr lockedAttr);
// Runs the form in the active window. 0 accepted (trailing blanks removed
// from every field), 1 aborted with Esc (every field restored).
int ui_form_run();

// Other services.

// Bell (a terminal has no pitch control).
void ui_tone(int divisor, int ticks);
void ui_bell();
// Sends bytes to the printer as they are (the print command of a POSIX
// system takes LF line ends). 0 on success, else -1 (the error box is the
// caller's).
int ui_printer_write(const char* bytes, size_t n);
// True when the text holds no character above a blank.
bool ui_is_blank(const char* text);
// Occurrences of pattern in text, ignoring letter case when asked.
int ui_count_occurrences(const char* text, const char* pattern, bool ignoreCase = true);
