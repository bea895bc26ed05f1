/*
 * Supplies the signature line for a reply and appends new lines to the signature file.
 * GetSignatureLine starts it all: by the configured mode it draws a line, offers a list or opens a
 * form, and it falls back on the form when the file is missing. Drawing and listing share an index
 * that keeps the file open along with the start of each usable line, and they release it before
 * they return. Lines read from the file are brought into the PC character set, and appended ones
 * go back into the file's own.
 */
#include "reply/signatures.h"

#include <algorithm>
#include <random>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

constexpr size_t kLastSignatureLimit = 99;
constexpr size_t kDrawnPiece = 99;
constexpr size_t kAdoptedLimit = 75;
constexpr size_t kTypedLimit = 65;
constexpr int kPageSize = 15;
constexpr int kDrawLimit = 32767;

constexpr Attr kSignatureWindow = 0x1B;
constexpr Attr kSignatureTitle = 0x1E;
constexpr Attr kSignatureNote = 0x1C;

// Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
// letters would be stripped as blanks.
bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// True for a valid UTF-8 text that holds at least one multibyte sequence:
// a line in the PC character set is almost never that.
bool LooksLikeUtf8(const std::string& text) {
  bool multibyte = false;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    // Refuses stray continuation bytes, the overlong leads 0xC0 and 0xC1, and a sequence the end
    // of the text cuts off. The bytes C3 A9 pass, while a lone E9 asks for three bytes and fails.
    if (len == 0 || (len == 2 && c < 0xC2) || i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    multibyte = multibyte || len > 1;
    i += len;
  }
  return multibyte;
}

void LocatingNotice() {
  std::string text = "Error locating " + gConfig.cfg.signatureFile.str();
  // The window runs from column 0 to width - 1, cut to the screen: a text 33 columns wide gives
  // 40, so columns 0 to 39.
  int width = ui_text_width(text.c_str()) + 7;
  Attr attr = Colours().promptColour();
  if (!ui_open_window(0, 0, 2, std::min(width, ui_screen_cols()) - 1, 1, attr, attr, kCentreBoth))
    return;
  ui_print_centred_row(0, attr, text.c_str());
  ui_cursor(kCursorHidden);
  ui_get_key_timeout(56);
  ui_close_window();
}

// F9 accepts as F10 does and asks for the line to go into the file too.
int SignatureFormKey(bool* append, int k) {
  if (k == key::F9) {
    *append = true;
    return key::CtrlEnter;
  }
  return AcceptOnF10(k);
}

// The line the form edits, or the line drawn into the adopting box, in the
// signature file's own character set.
std::string ForSignatureFile(const std::string& line) {
  return platform::LocaleIsUtf8() ? platform::Cp437TextToUtf8(line) : line;
}

}  // namespace

// Reads up to and including a newline, but no more than limit bytes; the next call goes on from
// there. With a limit of 99, a line of 150 characters comes as 99 bytes and then 51 plus its
// newline. A blank line still yields its newline, so false means that nothing was left to read.
bool ReadSignaturePiece(std::FILE* file, size_t limit, std::string* piece) {
  piece->clear();
  while (piece->size() < limit) {
    int c = std::fgetc(file);
    if (c == EOF) break;
    *piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !piece->empty();
}

std::string StripSignatureBlanks(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string SignatureText(const std::string& line) {
  return LooksLikeUtf8(line) ? platform::Utf8TextToCp437(line) : line;
}

// The index must be fresh or loaded before, since its old file is closed first. True says only
// that the file opened: with nothing but comments and blanks there are no positions. The file
// stays open for SignatureLineAt until ReleaseSignatureIndex is called.
bool LoadSignatureIndex(const std::string& path, SignatureIndex* index) {
  ReleaseSignatureIndex(index);
  index->file = platform::OpenRegularFile(path, "rb");
  if (!index->file) return false;
  index->positions.reserve(kMaxSignatures);
  std::string piece;
  while (index->positions.size() < kMaxSignatures) {
    long at = std::ftell(index->file);
    if (at < 0 || at >= kSignatureReadLimit) break;
    if (!ReadSignaturePiece(index->file, kSignaturePiece, &piece)) break;
    std::string line = StripSignatureBlanks(piece);
    if (line.empty() || line[0] == ';') continue;
    // The position is that of the unstripped piece, so a reader has to strip it again.
    index->positions.push_back(at);
  }
  return true;
}

void ReleaseSignatureIndex(SignatureIndex* index) {
  if (index->file) std::fclose(index->file);
  index->file = nullptr;
  index->positions.clear();
}

std::string SignatureLineAt(const SignatureIndex& index, size_t i, size_t limit) {
  if (!index.file || i >= index.positions.size()) return "";
  if (std::fseek(index.file, index.positions[i], SEEK_SET) != 0) return "";
  std::string piece;
  ReadSignaturePiece(index.file, limit, &piece);
  return SignatureText(StripSignatureBlanks(piece));
}

size_t DrawnSignature(size_t count, int r) {
  // For 10 lines, r = 3000 gives 0 and r = 5000 gives 1, both index 0; r = 32767 gives 10, so
  // index 9, the last. The unsigned 32-bit product holds for counts up to 131,000.
  auto i =
      static_cast<size_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(r) / kDrawLimit);
  return i > 0 ? i - 1 : 0;
}

std::string SignatureFilePath() {
  std::string configured = FieldPath(gConfig.cfg.signatureFile);
  std::string found = platform::ResolveCase(configured);
  return found.empty() ? configured : found;
}

int RandomSignature(std::string* line) {
  std::string path = SignatureFilePath();
  if (!platform::IsRegularFile(path)) return -1;
  SignatureIndex index;
  LoadSignatureIndex(path, &index);
  line->clear();
  if (!index.positions.empty()) {
    // The clock is the only seed, so two calls at the same clock value draw the same number.
    std::minstd_rand generator(static_cast<unsigned>(platform::Now()));
    int r = static_cast<int>(generator() % (kDrawLimit + 1));
    size_t i = DrawnSignature(index.positions.size(), r);
    // From the drawn line on, the first line that is not blank.
    std::fseek(index.file, index.positions[i], SEEK_SET);
    std::string piece;
    while (std::ftell(index.file) < kSignatureReadLimit &&
           ReadSignaturePiece(index.file, kDrawnPiece, &piece)) {
      std::string stripped = StripSignatureBlanks(piece);
      if (stripped.empty()) continue;
      *line = SignatureText(stripped).substr(0, kSignatureUsed);
      break;
    }
  }
  ReleaseSignatureIndex(&index);
  return 0;
}

// Returns -1 when there is no signature file, 1 when F10 asks for manual entry, and 0 otherwise.
// With 0 the line is empty if nothing was picked.
int ChooseSignature(std::string* line) {
  std::string path = SignatureFilePath();
  if (!platform::IsRegularFile(path)) return -1;
  SignatureIndex index;
  LoadSignatureIndex(path, &index);
  line->clear();
  // A file of comments and blank lines only has nothing to pick from.
  if (index.positions.empty()) {
    ReleaseSignatureIndex(&index);
    return 0;
  }
  ui_open_window(2, 0, 19, 77, 1, kSignatureWindow, kSignatureWindow, kCentreH);
  ui_window_title(" Choose a Signature ", kTitleLeft, kSignatureTitle);
  ui_border_text(kBorderBottom, 2, " Press F10 for Manual Entry ", kSignatureNote);
  AddShadow();
  int count = static_cast<int>(index.positions.size());
  int first = 0, selection = 0, result = 0;
  for (;;) {
    PickArgs args;
    args.top = 2, args.left = 3, args.bottom = 19, args.right = 78;
    args.borderStyle = 1;
    args.frameAttr = args.normalAttr = kSignatureWindow;
    args.barAttr = 0x71;
    for (int i = first; i < std::min(first + kPageSize, count); ++i)
      args.items.push_back(SignatureLineAt(index, i, kSignaturePiece).substr(0, kSignatureShown));
    args.initial = selection;
    args.hasPrevious = first > 0;
    args.hasNext = first + kPageSize < count;
    args.extraKey = key::F10;
    PickResult picked = PickList(args);
    if (picked.exit == PickExit::kExtraKey) {
      result = 1;
      break;
    }
    // The line is read again because the list holds it cut to kSignatureShown characters.
    if (picked.exit == PickExit::kChosen)
      *line = SignatureLineAt(index, first + picked.index, kSignaturePiece);
    if (!TurnPage(picked, kPageSize, count, &first, &selection)) break;
  }
  ui_close_window();
  ReleaseSignatureIndex(&index);
  return result;
}

void EnterSignature(std::string* line) {
  // Cleared first, so that a form that is left or cannot open gives an empty signature.
  line->clear();
  if (!ui_open_window(0, 0, 2, 77, 0, kSignatureWindow, kSignatureWindow, kCentreBoth)) return;
  AddShadow();
  ui_window_title(" Please enter your Signature ", kTitleLeft, kSignatureTitle);
  ui_border_text(kBorderBottom, 8, " Type Signature then Press F9 to append to Signature file ",
                 kSignatureNote);
  // One byte more than the template has places, for the closing zero.
  char typed[kTypedLimit + 1] = {};
  std::string templ(kTypedLimit, '*');
  ui_form_begin(kSignatureWindow, 0x70);
  ui_form_field(0, 1, typed, templ.c_str(), nullptr);
  bool append = false;
  ui_form_callbacks([&append](int k) { return SignatureFormKey(&append, k); });
  bool accepted = ui_form_run() == 0;
  if (accepted) *line = typed;
  // F9 sets append, but the line goes into the file only if the form was accepted as well.
  if (accepted && append) AdoptSignature(*line, false);
  ui_close_window();
}

void AdoptSignature(const std::string& line, bool dropLead) {
  std::string adopted = line.substr(0, kAdoptedLimit);
  if (dropLead && !adopted.empty()) {
    // Drops the first 4 characters and pads the end to the old length: "... Be well" becomes "Be
    // well" and 4 blanks. StripSignatureBlanks takes these off when the line is read back.
    size_t length = adopted.size();
    adopted.erase(0, std::min<size_t>(4, length));
    adopted.resize(length, ' ');
  }
  if (!ui_open_window(0, 0, 2, 77, 0, kSignatureWindow, kSignatureWindow, kCentreBoth)) return;
  AddShadow();
  ui_window_title(" Adopting Signature ", kTitleCentre, kSignatureTitle);
  ui_print_centred_row(0, kSignatureWindow, adopted.c_str());
  // A fifo or a device in the file's place would hold the program up.
  std::FILE* f = platform::OpenRegularFile(SignatureFilePath(), "ab");
  std::string bytes = ForSignatureFile(adopted) + "\n";
  bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
  if (f && std::fclose(f) != 0) written = false;
  if (!written) ShowError("Error appending to Signature file, aborting.");
  ui_cursor(kCursorHidden);
  ui_get_key_timeout(30);
  ui_close_window();
}

std::string GetSignatureLine(PacketSession& packet) {
  // Works directly on the packet's lastSignature, so the line outlives this call; with kSigNone
  // the earlier one stays as it was.
  std::string* line = &packet.lastSignature;
  switch (gConfig.cfg.signatureMode) {
    case kSigNone:
      return "";
    case kSigRandom:
      if (RandomSignature(line) == -1) {
        LocatingNotice();
        EnterSignature(line);
      }
      break;
    case kSigPrompt:
      // Both -1 and 1 lead to the typing form, but only a missing file is announced first.
      switch (ChooseSignature(line)) {
        case -1:
          LocatingNotice();
          EnterSignature(line);
          break;
        case 1:
          EnterSignature(line);
          break;
        default:
          break;
      }
      break;
    default:
      EnterSignature(line);
      break;
  }
  // The packet keeps up to 99 characters, while the caller gets at most kSignatureUsed of them.
  if (line->size() > kLastSignatureLimit) line->resize(kLastSignatureLimit);
  return line->substr(0, kSignatureUsed);
}
