#include <cstdio>
#include <cstring>
#include <string>

#include "config/reader_config.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/clock.h"
#include "ui/ui.h"

namespace {

constexpr const char* kPressAnyKey = "Press any key to Continue";
constexpr const char* kMore = "-- More --";

// Compares only the beginning, so text after the word is ignored. A line shorter than the word
// stops at its own NUL, which differs from the letter expected there.
bool StartsWithNoCase(const char* line, const char* word) {
  for (; *word; ++line, ++word)
    if (AsciiUpper(*line) != AsciiUpper(*word)) return false;
  return true;
}

void NewPage() {
  ui_clear_screen(0x0B);
  ui_console_attr(0x0B);
}

// The lines of a text file up to a Ctrl-Z, which ends a DOS text file:
// what follows it (often a record describing the art) is not meant to be
// shown. Read one at a time, a file of any length costs one line.
class TextLines {
 public:
  explicit TextLines(std::FILE* f) : f_(f) {}
  // The next line (a long one comes in parts); false after the last.
  bool Next(std::string* out) {
    if (ended_ || !std::fgets(line_, sizeof line_, f_)) return false;
    if (char* eof = std::strchr(line_, 0x1A)) {
      *eof = '\0';
      ended_ = true;
      if (eof == line_) return false;
    }
    out->assign(line_);
    return true;
  }

 private:
  std::FILE* f_;
  char line_[254];
  bool ended_ = false;
};

// Whether a line of the file begins with {PAUSE}.
bool PausesItself(std::FILE* f) {
  TextLines lines(f);
  std::string line;
  while (lines.Next(&line))
    if (StartsWithNoCase(line.c_str(), "{PAUSE}")) return true;
  return false;
}

// A key at a pause; false when the user leaves the text with it.
bool WaitAtPause(const char* prompt) {
  ui_console_write(prompt);
  int k = ui_get_key();
  if (k == key::Esc || k == key::MouseCancel) return false;
  NewPage();
  return true;
}

}  // namespace

int DisplayTextFile(const std::string& path) {
  std::FILE* f = platform::OpenNoFollow(path, "r");
  if (!f) return 0;
  // A file that pauses where it wants is shown its own way; any other
  // stops at each full screen, so that nothing scrolls away unseen.
  const bool ownPauses = PausesItself(f);
  std::rewind(f);
  TextLines lines(f);
  NewPage();
  int oldMouse = ui_mouse_mode(3);
  bool lastWasPause = false;
  bool cancelled = false;
  std::string line, next;
  for (bool have = lines.Next(&line); have && !cancelled; line.swap(next)) {
    const bool more = lines.Next(&next);
    lastWasPause = false;
    if (StartsWithNoCase(line.c_str(), "{PAUSE}")) {
      lastWasPause = true;
      cancelled = !WaitAtPause(kPressAnyKey);
    } else if (StartsWithNoCase(line.c_str(), "{BEEP}")) {
      if (gConfig.option(optNoiseOnErrors)) ui_bell();
    } else {
      ui_console_write(line);
      int row = 0, col = 0;
      ui_get_cursor_abs(&row, &col);
      if (!ownPauses && row >= ui_screen_rows() - 1 && more) cancelled = !WaitAtPause(kMore);
    }
    have = more;
  }
  std::fclose(f);
  if (!cancelled && !lastWasPause) {
    ui_console_write(kPressAnyKey);
    ui_get_key();
  }
  ui_mouse_mode(oldMouse);
  return 1;
}

void ShowWelcomeFiles(const PacketSession& packet) {
  ScreenImage saved = ui_save_screen();
  ui_set_idle_hook(nullptr);
  std::string work = FieldPath(gConfig.cfg.workDir);
  for (const auto& field : packet.infHeader.readerFiles) {
    std::string name = FieldText(field);
    if (name.empty() || !platform::IsPlainFileName(name)) continue;
    std::string path = platform::ResolveCase(work + name);
    // A name that is a directory would open as an empty text.
    if (!path.empty() && platform::IsRegularFile(path)) DisplayTextFile(path);
  }
  ui_restore_screen(saved);
  ApplyClockOption();
}
