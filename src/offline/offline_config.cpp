/*
 * Loads the offline door settings into offline.working, reads the INF's area records, and writes
 * both out as the board's PDQ file. StartOfflineConfig picks the source, a pending PDQ or the INF
 * header, and both loaders leave the password unscrambled; PdqHeaderBytes scrambles it again on a
 * copy. The PDQ is a fixed-size header followed by area tags: WritePdqWithAreas writes new tags,
 * WritePdqHeader carries the old ones over. Both make the reply folder before the file, and the
 * reply index only after a successful write. ReadAreaChoice works only between LoadAreaChoices and
 * ReleaseAreaChoices, which share offline.inf.
 */
#include "offline/offline_config.h"

#include <cstdint>

#include "config/reader_config.h"
#include "packet/archives.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "reply/reply_formats.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

// What a failed save of the PDQ is told as: a full disk is no file that
// could not be opened.
const char* CannotSaveText(platform::WriteFailure why) {
  switch (why) {
    case platform::WriteFailure::kNoRoom:
      return "Cannot Save Off-Line Configuration.  The disk is full.";
    case platform::WriteFailure::kNotWritten:
      return "Cannot Save Off-Line Configuration.  Error writing File.";
    default:
      return "Cannot Save Off-Line Configuration.  Error opening File.";
  }
}

// The same text with nothing after its end, so that what a form left
// behind the terminator never reaches the door.
template <size_t N>
void Normalise(FixedText<N>& field) {
  field.set(FieldText(field));
}

// What a PDQ file holds after its header: its area list.
std::string AreaListOf(const std::string& path) {
  // A missing file, or one that ends at its header, gives an empty list, so the new file is then a
  // header alone.
  std::string list;
  std::FILE* f = platform::OpenNoFollow(path, "rb");
  if (!f) return list;
  if (std::fseek(f, kPdqHeaderSize, SEEK_SET) == 0) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) list.append(buffer, n);
  }
  std::fclose(f);
  return list;
}

}  // namespace

bool MakeBoardReplyIndex(const PacketSession& packet) {
  MakeReplyDirectory(packet);
  return CreateReplyIndex(BoardReplyFile(packet, ".UPI"));
}

void StartOfflineConfig(OfflineState& offline, const PacketSession& packet) {
  offline.offlineChanged = false;
  // The question is asked only when a pending file exists; answering no loads the INF's values and
  // leaves that file on disk.
  if (platform::IsRegularFile(BoardReplyFile(packet, ".PDQ")) &&
      AskYesNo("An Off-Line Configuration is Pending.  Load NEW information? ")) {
    LoadPendingPdq(offline, packet);
    return;
  }
  LoadOfflineConfigFromInf(offline, packet.infHeader);
}

void LoadPendingPdq(OfflineState& offline, const PacketSession& packet) {
  std::FILE* f = platform::OpenNoFollow(BoardReplyFile(packet, ".PDQ"), "rb");
  uint8_t bytes[kPdqHeaderSize];
  // The header is read whole before anything is decoded, so a short file never leaves the working
  // copy half filled.
  bool whole = f && std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
  if (f) std::fclose(f);
  if (!whole) {
    LoadOfflineConfigFromInf(offline, packet.infHeader);
    return;
  }
  DecodePdqHeader(bytes, &offline.working);
  PdqHeader& w = offline.working;
  w.password.set(UnscramblePassword(FieldText(w.password)));
}

void LoadOfflineConfigFromInf(OfflineState& offline, const InfHeader& inf) {
  PdqHeader& w = offline.working;
  // Starting from an empty header keeps nothing of an earlier load in fields not set below.
  w = PdqHeader{};
  for (size_t i = 0; i < kPdqKeywords; ++i) {
    w.keywords[i].set(FieldText(inf.keywords[i]));
    w.filters[i].set(FieldText(inf.filters[i]));
  }
  // The door's slots hold 79 characters, these 77: set() cuts a longer
  // macro at the end of its own slot.
  for (size_t i = 0; i < kPdqMacros; ++i) w.macros[i].set(FieldText(inf.macros[i]));
  w.password.set(UnscramblePassword(FieldText(inf.packetPassword)));
  w.passwordType = inf.passwordType;
  w.doorFlags = inf.doorFlags;
  offline.offlineChanged = false;
}

bool LoadAreaChoices(OfflineState& offline, const PacketSession& packet) {
  // Closes an INF still open from an earlier load, whose handle would otherwise be lost, and
  // empties the list.
  ReleaseAreaChoices(offline);
  offline.inf = platform::OpenNoFollow(packet.infPath, "rb");
  if (!offline.inf || std::fseek(offline.inf, kInfHeaderSize, SEEK_SET) != 0) {
    ReleaseAreaChoices(offline);
    ShowError("Error accessing .INF file.");
    return false;
  }
  uint8_t record[kInfAreaSize];
  while (offline.areaChoices.size() < kMaxInfAreas) {
    // The position is taken before the read, so it is the record's start, where ReadAreaChoice
    // seeks later. A record cut short by the end of the file ends the list.
    long at = std::ftell(offline.inf);
    if (at < 0 || std::fread(record, 1, sizeof record, offline.inf) != sizeof record) break;
    InfArea area;
    DecodeInfArea(record, &area);
    offline.areaChoices.push_back({at, (area.areaFlags & areaDownload) != 0});
  }
  return true;
}

void ReleaseAreaChoices(OfflineState& offline) {
  if (offline.inf) std::fclose(offline.inf);
  // Cleared so that a second release closes nothing twice and ReadAreaChoice fails instead of
  // using a closed file.
  offline.inf = nullptr;
  offline.areaChoices.clear();
}

bool ReadAreaChoice(OfflineState& offline, const AreaChoice& choice, InfArea* out) {
  uint8_t record[kInfAreaSize];
  if (!offline.inf || std::fseek(offline.inf, choice.offset, SEEK_SET) != 0 ||
      std::fread(record, 1, sizeof record, offline.inf) != sizeof record)
    return false;
  DecodeInfArea(record, out);
  return true;
}

std::string PdqHeaderBytes(const PdqHeader& plain) {
  PdqHeader out = plain;
  for (auto& k : out.keywords) Normalise(k);
  for (auto& f : out.filters) Normalise(f);
  for (auto& m : out.macros) Normalise(m);
  // Only the copy is changed: the working password must stay readable for the editor, and
  // scrambling it in place would scramble it again at the next save.
  out.password.set(ScramblePassword(FieldText(plain.password)));
  // Sized in full beforehand, because EncodePdqHeader writes through the bare pointer.
  std::string bytes(kPdqHeaderSize, '\0');
  EncodePdqHeader(out, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

bool WritePdqWithAreas(OfflineState& offline, const PacketSession& packet) {
  ui_open_window(0, 0, 2, 25, 0, 0x4F, 0x4F, kCentreBoth);
  ui_print_centred_row(0, 0x4F, "Saving Configuration");
  ui_flush();  // no key is awaited before the work
  // The flag goes into a copy first; the working copy takes it only once the file is written, so a
  // failed save does not leave it claiming an area list that was never stored.
  PdqHeader header = offline.working;
  header.doorFlags |= pdqAreaList;
  std::string bytes = PdqHeaderBytes(header);
  for (const AreaChoice& choice : offline.areaChoices) {
    InfArea area;
    if (!choice.selected || !ReadAreaChoice(offline, choice, &area)) continue;
    FixedText<kPdqAreaTagSize> tag;
    tag.set(FieldText(area.echoTag));
    bytes.append(tag.bytes.data(), tag.bytes.size());
  }
  // Written whole under another name and put in place at once: a full disk
  // or a crash leaves the old file as it was.
  MakeReplyDirectory(packet);
  platform::WriteFailure why = platform::WriteFailure::kCannotCreate;
  bool written =
      platform::WriteFileAtomic(BoardReplyFile(packet, ".PDQ"), bytes.data(), bytes.size(), &why);
  if (written) {
    offline.working.doorFlags = header.doorFlags;
    MakeBoardReplyIndex(packet);
  } else {
    ShowError(CannotSaveText(why));
  }
  ui_close_window();
  // Not saved: the changes stay pending, and leaving still asks about them.
  if (written) offline.offlineChanged = false;
  return written;
}

HeaderSave WritePdqHeader(OfflineState& offline, const PacketSession& packet) {
  if (!offline.offlineChanged) return HeaderSave::kNotWritten;
  Attr prompt = Colours().promptColour();
  ui_open_window(5, 0, 10, 46, 0 | ExplodeStyle(), prompt, prompt, kCentreH);
  AddShadow();
  ui_print_centred_row(1, prompt, "You have made changes to your account.");
  ui_print_centred_row(2, prompt, "Do you want to upload your configuration? ");
  ui_put_char_at(2, 43, 0x4E, 'Y');
  ui_goto(2, 43);
  if (!ReadAnswerAndClose()) return HeaderSave::kNotWritten;

  // The old list is read before the write below replaces the file under the same path.
  std::string path = BoardReplyFile(packet, ".PDQ");
  // An area list the file holds already stays behind the new header.
  std::string bytes = PdqHeaderBytes(offline.working) + AreaListOf(path);
  MakeReplyDirectory(packet);
  platform::WriteFailure why = platform::WriteFailure::kCannotCreate;
  if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size(), &why)) {
    // Returning here leaves offlineChanged set, so the next call asks again.
    ShowError(CannotSaveText(why));
    return HeaderSave::kFailed;
  }
  MakeBoardReplyIndex(packet);
  ui_open_window(7, 0, 9, 45, 0 | ExplodeStyle(), 0x1B, 0x1B, kCentreH);
  ui_print_centred_row(0, 0x1B, "Your configuration has been saved.");
  ui_cursor(kCursorHidden);
  ui_get_key_timeout(38);
  ui_close_window();
  return HeaderSave::kSaved;
}
