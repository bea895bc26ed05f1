/*
 * Holds the run's configuration state and converts its record between the file's fixed byte layout
 * and ReaderConfig. Decoding and encoding go through one table of offsets, so a field must be
 * handled in both, at the same offset and width, or a load followed by a save would change the
 * file. SaveConfiguration encodes a copy of the record in use and writes it to configPath, which
 * must be set by then.
 */
#include "config/reader_config.h"

#include "platform/files.h"

ConfigState gConfig;

namespace {

// Field offsets of the configuration file.
constexpr size_t kWorkDirAt = 0;
constexpr size_t kUploadDirAt = 41;
constexpr size_t kDownloadDirAt = 82;
constexpr size_t kSwapDirAt = 123;
constexpr size_t kSignatureFileAt = 164;
// Each command table has seven slots of 71 bytes: 205 + 7 * 71 = 702, where the unpack commands
// start, and 702 + 497 = 1199, the editor path.
constexpr size_t kPackCommandAt = 205;
constexpr size_t kUnpackCommandAt = 702;
constexpr size_t kCommandSize = 71;
constexpr size_t kEditorPathAt = 1199;
constexpr size_t kScreenLinesAt = 1239;
constexpr size_t kSignatureModeAt = 1241;
constexpr size_t kSpareTextAt = 1242;
constexpr size_t kQuoteHeaderAt = 1247;
constexpr size_t kQuoteModeAt = 1307;
constexpr size_t kSpareText2At = 1308;
constexpr size_t kReservedAt = 1378;
constexpr size_t kAnyNameAt = 1423;
constexpr size_t kMouseSupportAt = 1459;
constexpr size_t kOptionsAt = 1460;
constexpr size_t kSpareWordAt = 1462;
constexpr size_t kSavePointersModeAt = 1464;
constexpr size_t kReserved2At = 1466;
// Catches a wrong end of the record only (1466 + 40 = 1506); an offset shifted in the middle still
// compiles.
static_assert(kReserved2At + 40 == kConfigSize);

}  // namespace

const char* ArchiveTypeName(int type) {
  static constexpr const char* kNames[] = {"ZIP", "ARC", "LZH", "PAK", "ARJ"};
  // The range test guards the index: kNames ends at ARJ (4), so 5, 6 and negative types get
  // "External".
  return type >= kArchiveZip && type < kArchiveExternal ? kNames[type] : "External";
}

// Reads kConfigSize bytes from b without a length check. Fields are taken one by one because words
// lie at odd offsets, such as 1239, and are stored low byte first: EF 00 gives options 0x00EF.
void DecodeReaderConfig(const uint8_t* b, ReaderConfig* out) {
  out->workDir.decode(b + kWorkDirAt);
  out->uploadDir.decode(b + kUploadDirAt);
  out->downloadDir.decode(b + kDownloadDirAt);
  out->swapDir.decode(b + kSwapDirAt);
  out->signatureFile.decode(b + kSignatureFileAt);
  for (int i = 0; i < kArchiveSlots; ++i) {
    out->packCommand[i].decode(b + kPackCommandAt + i * kCommandSize);
    out->unpackCommand[i].decode(b + kUnpackCommandAt + i * kCommandSize);
  }
  out->editorPath.decode(b + kEditorPathAt);
  out->screenLines = GetLE16(b + kScreenLinesAt);
  out->signatureMode = b[kSignatureModeAt];
  out->spareText.decode(b + kSpareTextAt);
  out->quoteHeader.decode(b + kQuoteHeaderAt);
  out->quoteMode = b[kQuoteModeAt];
  out->spareText2.decode(b + kSpareText2At);
  out->reserved.decode(b + kReservedAt);
  out->anyName.decode(b + kAnyNameAt);
  out->mouseSupport = b[kMouseSupportAt];
  out->options = GetLE16(b + kOptionsAt);
  out->spareWord = GetLE16(b + kSpareWordAt);
  out->savePointersMode = GetLE16(b + kSavePointersModeAt);
  out->reserved2.decode(b + kReserved2At);
}

void EncodeReaderConfig(const ReaderConfig& cfg, uint8_t* b) {
  cfg.workDir.encode(b + kWorkDirAt);
  cfg.uploadDir.encode(b + kUploadDirAt);
  cfg.downloadDir.encode(b + kDownloadDirAt);
  cfg.swapDir.encode(b + kSwapDirAt);
  cfg.signatureFile.encode(b + kSignatureFileAt);
  for (int i = 0; i < kArchiveSlots; ++i) {
    cfg.packCommand[i].encode(b + kPackCommandAt + i * kCommandSize);
    cfg.unpackCommand[i].encode(b + kUnpackCommandAt + i * kCommandSize);
  }
  cfg.editorPath.encode(b + kEditorPathAt);
  PutLE16(b + kScreenLinesAt, cfg.screenLines);
  b[kSignatureModeAt] = cfg.signatureMode;
  cfg.spareText.encode(b + kSpareTextAt);
  cfg.quoteHeader.encode(b + kQuoteHeaderAt);
  b[kQuoteModeAt] = cfg.quoteMode;
  cfg.spareText2.encode(b + kSpareText2At);
  cfg.reserved.encode(b + kReservedAt);
  cfg.anyName.encode(b + kAnyNameAt);
  b[kMouseSupportAt] = cfg.mouseSupport;
  PutLE16(b + kOptionsAt, cfg.options);
  PutLE16(b + kSpareWordAt, cfg.spareWord);
  PutLE16(b + kSavePointersModeAt, cfg.savePointersMode);
  cfg.reserved2.encode(b + kReserved2At);
}

bool SaveConfiguration() {
  // A copy, so that the record in use keeps the rows of the screen: with 25 in the file and 50
  // rows shown, 25 is written and cfg stays at 50.
  ReaderConfig stored = gConfig.cfg;
  if (gConfig.fileScreenLines) stored.screenLines = *gConfig.fileScreenLines;
  uint8_t bytes[kConfigSize];
  EncodeReaderConfig(stored, bytes);
  return platform::WriteFileAtomic(platform::LinkedFile(gConfig.configPath), bytes, sizeof bytes);
}
