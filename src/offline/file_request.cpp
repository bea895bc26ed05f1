#include "offline/file_request.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "offline/offline_config.h"
#include "packet/archives.h"
#include "packet/packet_state.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "platform/text_format.h"
#include "reply/reply_index.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

using RequestNames = std::array<FixedText<kReqRecordSize>, kMaxFileRequests>;

RequestNames ReadRequestFile(const std::string& path) {
  RequestNames names{};
  std::FILE* f = platform::OpenNoFollow(path, "rb");
  if (!f) return names;
  uint8_t record[kReqRecordSize];
  for (auto& name : names) {
    if (std::fread(record, 1, sizeof record, f) != sizeof record) break;
    name.decode(record);
  }
  std::fclose(f);
  return names;
}

// Every name given, in form order, with nothing behind its end.
std::string RequestRecords(RequestNames& names) {
  std::string bytes;
  for (auto& name : names) {
    std::string text = FieldText(name);
    if (text.empty()) continue;
    FixedText<kReqRecordSize> record;
    record.set(text);
    bytes.append(record.bytes.data(), record.bytes.size());
  }
  return bytes;
}

void ShowRequestsDisabled() {
  ShowTimedBox(51, 0, Colours().promptColour(), " Sorry, the Sysop has disabled File Requesting.",
               1000);
}

}  // namespace

void FileRequest(const PacketSession& packet) {
  const int allowed = packet.infHeader.maxFileRequests;
  if (allowed == 0) {
    ShowRequestsDisabled();
    return;
  }
  std::string path = BoardReplyFile(packet, ".REQ");
  RequestNames names = ReadRequestFile(path);
  const int lines = std::min(allowed, static_cast<int>(kMaxFileRequests));

  WindowHandle w = ui_open_window(0, 0, lines + 1, 26, 0, 0x0B, 0x09, kCentreBoth);
  if (!w) return;
  AddShadow();
  ui_window_title(" File Request ", kTitleCentre, 0x0E);
  ui_border_text(kBorderBottom, 1, " F10 - Save  ESC - Abort ", 0x0F);
  ui_form_begin(0x09, 0x3E);
  for (int i = 0; i < lines; ++i) {
    ui_print_at(i, 1, 0x0B, platform::FormatText("File #%02d : ", i + 1).c_str());
    ui_form_field(i, 12, names[i].data(), "FFFFFFFFFFFF", nullptr);
  }
  ui_form_callbacks(AcceptOnF10);
  ui_form_attr(0x0B);
  bool accepted = ui_form_run() == 0;
  ui_cursor(kCursorHidden);

  if (accepted) {
    std::string records = RequestRecords(names);
    if (records.empty()) {
      // Every line cleared: the user wants no files, so the old request
      // must not go out either.
      platform::DeleteFile(path);
      // An index the request made must not go out alone.
      RemoveEmptyReplyIndex(packet);
    } else {
      MakeBoardReplyIndex(packet);
      // Replaced whole, so a full disk leaves the old request as it was.
      if (!platform::WriteFileAtomic(path, records.data(), records.size()))
        ShowError("Error accessing drive.");
    }
  }
  ui_close_window(w);
}
