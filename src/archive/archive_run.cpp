/*
 * Opens the message archive and puts a packet's messages into it as the packet is left.
 * ArchiveLeavingPacket opens the database through OpenArchiveShowing and hands
 * ArchiveLeavingPacketFiles a callback that redraws the progress box. Damage found during that
 * write gets one second attempt on a new database; a status other than kOk after that becomes an
 * error box worded by ArchiveFailureText.
 */
#include "archive/archive_run.h"

#include "archive/archive_packet.h"
#include "config/reader_config.h"
#include "platform/files.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

constexpr int kProgressCols = 50;
// Boxes stay inside the screen whatever SQLite's words are.
constexpr size_t kMaxDetail = 40;

// Ties the window to a scope. When it cannot be opened, open_ stays false, Show does nothing and
// the archiving runs on without it.
class ProgressBox {
 public:
  ProgressBox() {
    open_ = ui_open_window(0, 0, 2, kProgressCols - 1, 0 | ExplodeStyle(), 0x1B, 0x1B, kCentreBoth);
    if (open_) {
      AddShadow();
      ui_cursor(kCursorHidden);
    }
  }
  ~ProgressBox() {
    if (open_) ui_close_window();
  }
  void Show(int64_t done, int64_t total) {
    if (!open_) return;
    std::string text =
        "Archiving " + GroupedNumber(done) + " of " + GroupedNumber(total) + " messages...";
    ui_goto(0, 0);
    ui_clear_to_eol();
    ui_print_centred_row(0, 0x1B, text.c_str());
    ui_flush();
  }

 private:
  bool open_ = false;
};

}  // namespace

std::string ArchivePath() {
  return platform::DirectoryPart(gConfig.configPath) + kArchiveFileName;
}

std::string GroupedNumber(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left are a multiple of three: in 12000 that is
    // at i = 2, with three left, giving 12,000. The sign is kept out of the count.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string ArchiveFailureText(DbStatus status, const std::string& detail) {
  switch (status) {
    case DbStatus::kOk:
      return {};
    case DbStatus::kBusy:
      return "The archive is in use by another program: not archived.";
    case DbStatus::kFull:
      return "The disk is full: the messages were not archived.";
    case DbStatus::kDamaged:
      return "The archive " + std::string(kArchiveFileName) + " is damaged: not archived.";
    case DbStatus::kFailed:
      break;
  }
  return "The archive failed: " + detail.substr(0, kMaxDetail);
}

bool OpenArchiveShowing(ArchiveDb* db) {
  ArchiveOpening opening = OpenArchive(ArchivePath(), db);
  // Tested apart from the status, since a damaged file can be moved aside and the opening still
  // succeed; the user then sees the notice and the result is true.
  if (!opening.movedAside.empty()) {
    std::string text =
        "Damaged archive moved to " + platform::FileNamePart(opening.movedAside).substr(0, 45);
    ShowError(text.c_str());
  }
  if (opening.status != DbStatus::kOk) {
    ShowError(ArchiveFailureText(opening.status, opening.error).c_str());
    return false;
  }
  return true;
}

void ArchiveLeavingPacket(const LeavingPacket& packet) {
  if (!gConfig.settings.archiveMessages) return;
  ArchiveDb db;
  if (!OpenArchiveShowing(&db)) return;
  PacketArchiving done;
  {
    ProgressBox box;
    auto progress = [&box](int64_t n, int64_t total) { box.Show(n, total); };
    done = ArchiveLeavingPacketFiles(db, packet, progress);
    // A database found damaged while it was written goes aside, and the
    // packet goes into a new one.
    if (done.status == DbStatus::kDamaged) {
      // The connection is closed before its file is moved, and the same object is then opened
      // again. If the move or the opening fails, done keeps kDamaged and is reported below.
      db.Close();
      std::string aside = MoveDamagedAside(ArchivePath());
      if (!aside.empty() && OpenArchive(ArchivePath(), &db).status == DbStatus::kOk) {
        done = ArchiveLeavingPacketFiles(db, packet, progress);
        if (done.status == DbStatus::kOk) {
          ShowError(
              ("Damaged archive moved to " + platform::FileNamePart(aside).substr(0, 45)).c_str());
        }
      }
    }
  }
  if (done.status != DbStatus::kOk) {
    ShowError(ArchiveFailureText(done.status, LastError(db)).c_str());
  }
}
