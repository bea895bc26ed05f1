/*
 * Shows the text files named in the packet's header, stopping for a key at pause lines and after
 * each text. ShowWelcomeFiles saves the screen, turns the header fields into paths in the work
 * directory and passes the regular files to DisplayTextFile, then restores the screen. Esc ends
 * only the text being shown; the next one still follows.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "config/reader_config.h"
#include "packet/packet_ops.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/clock.h"
#include "ui/ui.h"

namespace {

constexpr const char* kPressAnyKey = "Press any key to Continue";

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

}  // namespace

int DisplayTextFile(const std::string& path) {
  std::FILE* f = platform::OpenNoFollow(path, "r");
  if (!f) return 0;
  NewPage();
  int oldMouse = ui_mouse_mode(3);
  char line[254];
  bool lastWasPause = false;
  bool cancelled = false;
  while (std::fgets(line, sizeof line, f)) {
    // Ctrl-Z ends a DOS text file; what follows it (often a record
    // describing the art) is not meant to be shown.
    char* eof = std::strchr(line, 0x1A);
    if (eof) *eof = '\0';
    // Leaving before lastWasPause is cleared keeps a final {PAUSE} in force, so the user is not
    // asked twice.
    if (eof == line) break;
    lastWasPause = false;
    if (StartsWithNoCase(line, "{PAUSE}")) {
      lastWasPause = true;
      ui_console_write(kPressAnyKey);
      int k = ui_get_key();
      if (k == key::Esc || k == key::MouseCancel) {
        cancelled = true;
        break;
      }
      NewPage();
    } else if (StartsWithNoCase(line, "{BEEP}")) {
      if (gConfig.option(optNoiseOnErrors)) ui_bell();
    } else {
      ui_console_write(line, std::strlen(line));
    }
    // What stood before the Ctrl-Z on this line has been handled by now.
    if (eof) break;
  }
  std::fclose(f);
  if (!cancelled && !lastWasPause) {
    ui_console_write(kPressAnyKey);
    ui_get_key();
  }
  ui_mouse_mode(oldMouse);
  return 1;
}

void ShowWelcomeFiles() {
  ScreenImage saved = ui_save_screen();
  ui_set_idle_hook(nullptr);
  std::string work = gConfig.cfg.workDir.str();
  for (const auto& field : gPacket.infHeader.readerFiles) {
    std::string name = FieldText(field);
    // The names come from the packet; one with a slash, a backslash or ".." could lead out of the
    // work directory.
    if (name.empty() || !platform::IsPlainFileName(name)) continue;
    std::string path = platform::ResolveCase(work + name);
    // A name that is a directory would open as an empty text.
    if (!path.empty() && platform::IsRegularFile(path)) DisplayTextFile(path);
  }
  ui_restore_screen(saved);
  ApplyClockOption();
}
