#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
// shown.
std::vector<std::string> ReadTextLines(std::FILE* f) {
  std::vector<std::string> lines;
  char line[254];
  while (std::fgets(line, sizeof line, f)) {
    char* eof = std::strchr(line, 0x1A);
    if (eof) *eof = '\0';
    if (eof != line) lines.emplace_back(line);
    if (eof) break;
  }
  return lines;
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
  const std::vector<std::string> lines = ReadTextLines(f);
  std::fclose(f);
  // A file that pauses where it wants is shown its own way; any other
  // stops at each full screen, so that nothing scrolls away unseen.
  bool ownPauses = false;
  for (const std::string& line : lines) ownPauses |= StartsWithNoCase(line.c_str(), "{PAUSE}");
  NewPage();
  int oldMouse = ui_mouse_mode(3);
  bool lastWasPause = false;
  bool cancelled = false;
  for (size_t i = 0; i < lines.size() && !cancelled; ++i) {
    const char* line = lines[i].c_str();
    lastWasPause = false;
    if (StartsWithNoCase(line, "{PAUSE}")) {
      lastWasPause = true;
      cancelled = !WaitAtPause(kPressAnyKey);
    } else if (StartsWithNoCase(line, "{BEEP}")) {
      if (gConfig.option(optNoiseOnErrors)) ui_bell();
    } else {
      ui_console_write(lines[i]);
      int row = 0, col = 0;
      ui_get_cursor_abs(&row, &col);
      if (!ownPauses && row >= ui_screen_rows() - 1 && i + 1 < lines.size())
        cancelled = !WaitAtPause(kMore);
    }
  }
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
