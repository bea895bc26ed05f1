/*
 * Lists the mail packets in the download directory and deletes those the user picks, after a
 * question that defaults to No. PurgePackets has CollectPackets build a grid of names and display
 * rows, then shows it page by page through PickList. Tags live in the grid, so they outlast a page
 * change, and ConfirmPurge reads them back once Enter ends the list. Both questions hand their
 * names to DeleteFiles.
 */
#include "packet/purge.h"

#include <algorithm>
#include <cstdio>

#include "config/reader_config.h"
#include "packet/open_packet.h"
#include "packet/packet_formats.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

constexpr int kListTop = 13, kListBottom = 21, kListWidth = 50;
// The longest name a question box can show whole.
constexpr size_t kShownNameMax = 60;

std::string DownloadDir() {
  return FieldPath(gConfig.cfg.downloadDir);
}

// Deletes the files; a file that is already gone is no failure, one that
// stays is reported.
void DeleteFiles(const std::vector<std::string>& names) {
  std::string dir = DownloadDir();
  std::vector<std::string> failed;
  for (const std::string& name : names) {
    std::string path = dir + name;
    if (!platform::DeleteFile(path) && platform::EntryExists(path)) failed.push_back(name);
  }
  if (failed.empty()) return;
  // Cut to 60 characters, the longest message stays within the 128-byte buffer even with the
  // largest count.
  std::string name = failed.front().substr(0, kShownNameMax);
  char text[128];
  if (failed.size() == 1)
    std::snprintf(text, sizeof text, "Could not delete %s.", name.c_str());
  else
    std::snprintf(text, sizeof text, "Could not delete %s and %zu more.", name.c_str(),
                  failed.size() - 1);
  ShowError(text);
}

void AskAboutTagged(const std::vector<std::string>& tagged) {
  char message[64];
  std::snprintf(message, sizeof message, "You have TAGGED %zu %s for PURGE.", tagged.size(),
                tagged.size() < 2 ? "Item" : "Items");
  Attr prompt = Colours().promptColour();
  // Without a window there is no question, and so nothing is deleted.
  if (!ui_open_window(0, 0, 5, 46, 0 | ExplodeStyle(), prompt, prompt, kCentreBoth)) return;
  AddShadow();
  ui_print_centred_row(1, prompt, message);
  ui_print_centred_row(2, prompt, "Do you want to delete these packets now?  ");
  ui_put_char_at(2, 42, 0x4E, 'N');
  ui_goto(2, 42);
  if (ReadAnswerAndClose(YesNoDefault::kDefaultNo)) DeleteFiles(tagged);
}

void AskAboutOne(const std::string& name) {
  std::string shown = UpperCased(name);
  // A name of 61 characters is shown as its first 57 and three dots, 60 in all. The deletion below
  // uses the untouched name, since letter case can matter to the file system.
  if (shown.size() > kShownNameMax) shown = shown.substr(0, kShownNameMax - 3) + "...";
  std::string question = "Purge " + shown + "? ";
  if (AskYesNo(question.c_str(), YesNoDefault::kDefaultNo)) DeleteFiles({name});
}

}  // namespace

bool IsPurgeCandidate(const std::string& name) {
  // Shorter names would make the subtraction below wrap around.
  if (name.size() <= 3) return false;
  // The two characters before the last one decide: BOARD.MO1 gives MO, a Monday packet.
  // Upper-casing lets board.mo1 match too.
  std::string day = UpperCased(name.substr(name.size() - 3, 2));
  return std::find(std::begin(kDayExtensions), std::end(kDayExtensions), day) !=
         std::end(kDayExtensions);
}

PurgeGrid CollectPackets() {
  PurgeGrid grid;
  for (const platform::DirEntry& e : platform::SearchDirectory(DownloadDir() + "*.*")) {
    // Counts the packets kept, not the directory entries seen, so other files do not use up the
    // limit.
    if (static_cast<int>(grid.files.size()) >= kPurgeMaxFiles) break;
    if (!IsPurgeCandidate(e.name)) continue;
    grid.files.push_back({e.name, PacketListRow(e.name, e.dosDate, e.size)});
  }
  // Zero-based. Taking one off first keeps an exactly full page from adding an empty one:
  // kPurgePageRows files give 0, one more gives 1.
  grid.lastPage =
      grid.files.empty() ? 0 : (static_cast<int>(grid.files.size()) - 1) / kPurgePageRows;
  return grid;
}

// Tags win over the cursor: the highlighted row is asked about only when nothing on any page is
// tagged.
void ConfirmPurge(PurgeGrid* grid, int page, int row) {
  std::vector<std::string> tagged;
  for (size_t i = 0; i < grid->files.size(); ++i)
    if (grid->tags[i]) tagged.push_back(grid->files[i].name);
  if (!tagged.empty()) {
    AskAboutTagged(tagged);
    return;
  }
  size_t index = static_cast<size_t>(page * kPurgePageRows + row);
  if (index < grid->files.size()) AskAboutOne(grid->files[index].name);
}

void PurgePackets() {
  PurgeGrid grid = CollectPackets();
  if (grid.files.empty()) {
    ShowError("There are no files to purge.");
    return;
  }
  if (!ui_open_window(kListTop, 0, kListBottom, kListWidth - 1, 1 | ExplodeStyle(), 0x1B, 0x1B,
                      kCentreH))
    return;
  AddShadow();
  ui_window_title(" Select Packet(s) to Purge ", kTitleCentre, 0x1B);
  ui_border_text(kBorderBottom, 2, " [SPACE] ", 0x1E);
  ui_border_text(kBorderBottom, 11, "to TAG Item ", 0x1F);
  WindowRect rect{};
  ui_window_rect(ui_active_window(), &rect);

  const int count = static_cast<int>(grid.files.size());
  int first = 0, selection = 0;
  PickResult picked;
  for (;;) {
    PickArgs args;
    args.top = rect.top;
    args.left = rect.left;
    args.bottom = rect.bottom;
    args.right = rect.right;
    args.borderStyle = 1;
    for (int i = first; i < std::min(first + kPurgePageRows, count); ++i)
      args.items.push_back(grid.files[i].row);
    args.initial = selection;
    args.hasPrevious = first > 0;
    args.hasNext = first / kPurgePageRows < grid.lastPage;
    // Moved on by the page's first index, so that row 0 on screen uses the tag of the file at
    // `first`.
    args.tags = grid.tags.data() + first;
    picked = PickList(args);
    // While it returns true, the loop rebuilds the arguments from `first` and `selection`, which
    // it can change through the pointers.
    if (!TurnPage(picked, kPurgePageRows, count, &first, &selection)) break;
  }
  // Esc leaves the list as it is: only Enter goes on to the question.
  if (picked.exit == PickExit::kChosen) ConfirmPurge(&grid, first / kPurgePageRows, selection);
  ui_close_window();
}
