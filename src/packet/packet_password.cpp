/*
 * Asks the user for the password held in the packet's INF header and tells the caller whether it
 * was matched. AskPacketPassword covers the screen, shows a notice and an entry box, then compares
 * up to three entries with the unscrambled password. It returns 0 on a match and -1 otherwise, and
 * puts the frame's clock colour back either way.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "config/reader_config.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "ui/ui.h"

namespace {

constexpr const char* kTriesTitle = " You have %d tries to get it right. ";
constexpr const char* kLastTryTitle = " This is your last try. ";

void PutTriesTitle(int triesLeft) {
  char title[48];
  std::snprintf(title, sizeof title, kTriesTitle, triesLeft);
  ui_window_title(triesLeft < 2 ? kLastTryTitle : title, kTitleCentre, 0x4E);
}

}  // namespace

int AskPacketPassword(const PacketSession& packet) {
  SetClockColour(0x3B);
  WindowHandle cover = ui_open_window(0, 0, ScreenLines() - 1, ui_screen_cols() - 1, 0, 0x3B, 0x3B);
  Attr window = Colours().windowColour();
  ui_open_window(3, 1, 8, 37, 0 | ExplodeStyle(), window, window, kCentreH);
  AddShadow();
  ui_print_at(0, 0, 0x1B, " You have selected a password from");
  ui_print_at(1, 0, 0x1B, "  within the Kestrel Mail Door.");
  ui_print_at(3, 0, 0x1B, "       Please enter it now!");
  ui_release_window();
  Attr prompt = Colours().promptColour();
  WindowHandle entry = ui_open_window(10, 0, 12, 40, 0 | ExplodeStyle(), prompt, prompt, kCentreH);
  AddShadow();

  std::string password = UnscramblePassword(packet.infHeader.packetPassword.str());
  bool matched = false;
  for (int triesLeft = 3; triesLeft > 0 && !matched;) {
    // Declared inside the loop so that each try starts with an empty field; 20 characters plus the
    // terminator.
    char typed[21] = {};
    PutTriesTitle(triesLeft);
    ui_print_at(0, 1, prompt, "Enter Password : ");
    ui_form_begin(prompt, prompt);
    ui_form_field(0, 18, typed, "PPPPPPPPPPPPPPPPPPPP", nullptr);
    ui_form_callbacks(AcceptOnF10);
    // Leaving the form ends the questions at once: matched is still false, so the result is -1.
    if (ui_form_run() != 0) break;
    --triesLeft;
    matched = EqualsNoCase(typed, password);
    if (!matched) ui_bell();
  }
  ui_close_window(entry);
  ui_close_window(cover);
  SetClockColour(kFrameClockColour);
  return matched ? 0 : -1;
}
