#include "setup/setup_fields.h"

#include <cstdio>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "config/work_directory_rule.h"
#include "packet/open_packet.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/text_format.h"
#include "services/boxes.h"
#include "setup/setup_editor.h"
#include "ui/ui.h"

namespace {

constexpr Attr kFieldAttr = 0x0B;
constexpr Attr kActiveFieldAttr = 0x3E;
// Directories and file names: 39 characters typed, so that the separator a
// directory gets still fits its 40.
constexpr int kPathWidth = 39;
constexpr int kAnyNameWidth = 35;
constexpr int kQuoteHeaderWidth = 58;
// Fills the inside of the command window, columns 0 to 71 less the two borders, and is the most a
// FixedText<71> takes with its end mark.
constexpr int kCommandWidth = 70;

// The value as the form shows it: no more than the field holds.
struct FormText {
  std::string shown;
  std::vector<char> buffer;
  // The buffer is one longer than the field and starts as zeros, so the copied text is terminated
  // even at full width.
  FormText(const std::string& value, int width)
      : shown(value.substr(0, width)), buffer(width + 1, '\0') {
    shown.copy(buffer.data(), shown.size());
  }
  // What was accepted. A value longer than the field, accepted as it was
  // shown, stays whole instead of losing its end.
  std::string Result(const std::string& value) const {
    // A stored directory of 40 characters is shown as 39. Accepted untouched, it comes back with
    // all 40; after any change, what was typed counts.
    std::string typed = buffer.data();
    return typed == shown && value.size() > shown.size() ? value : typed;
  }
};

// What a field stores of the text typed into it, and how much it holds:
// F10 on a text that would not fit names the field and keeps the form
// open, so that nothing typed is lost.
struct FieldFit {
  const char* name = nullptr;
  size_t capacity = 0;
  std::string (*stored)(const std::string& typed) = nullptr;
};

// A directory as stored: "~" for the home directory, the separator added.
std::string StoredDirectory(const std::string& typed) {
  std::string dir = platform::ExpandHome(typed);
  if (!dir.empty()) platform::AddTrailingSeparator(dir);
  return dir;
}

// A one-field form over a value; false after Esc (the value unchanged).
bool EditValue(int row, int col, int width, Attr fieldAttr, std::string* value,
               const FieldFit& fit = {}) {
  FormText field(*value, width);
  std::string templ(width, '*');
  ui_form_begin(fieldAttr, kActiveFieldAttr);
  ui_form_field(row, col, field.buffer.data(), templ.c_str(), nullptr);
  ui_form_callbacks(AcceptOnF10);
  if (fit.name) {
    ui_form_check([&field, &fit, value]() {
      std::string typed = field.Result(*value);
      size_t size = (fit.stored ? fit.stored(typed) : typed).size();
      if (size <= fit.capacity) return -1;
      ShowError(platform::FormatText("%s: at most %zu characters fit here, and this is %zu.",
                                     fit.name, fit.capacity, size)
                    .c_str());
      return 0;
    });
  }
  if (ui_form_run() != 0) return false;
  *value = field.Result(*value);
  return true;
}

// Stores a value, or says why it cannot be stored; never cuts it.
template <size_t N>
bool Store(FixedText<N>& field, const std::string& value) {
  if (field.put(value)) return true;
  char text[80];
  std::snprintf(text, sizeof text, "Too long: at most %zu characters fit here.", field.capacity());
  ShowError(text);
  return false;
}

// A field emptied would name the root directory once its "/" is added.
bool RefusedAsEmpty(const std::string& dir) {
  if (!dir.empty()) return false;
  ShowError("A directory must be given here.");
  return true;
}

// Tells whether the user agreed, not whether the directory was made; CreateDirectory reports a
// failure itself.
bool OfferToCreate(const std::string& dir) {
  if (!AskYesNo("Directory does not exist.  Do you want to create it now? ")) return false;
  CreateDirectory(dir);
  return true;
}

// Download, upload and swap directories. "~" is the home directory, stored
// as the path it stands for.
void EditDirectory(FixedText<41>& field, const char* name, int row, int col, bool mustNotBeWork) {
  std::string value = field.str();
  if (!EditValue(row, col, kPathWidth, kFieldAttr, &value,
                 {name, field.capacity(), StoredDirectory}) ||
      RefusedAsEmpty(value))
    return;
  value = StoredDirectory(value);
  // The work directory is emptied whenever a packet is opened: packets
  // waiting in it, or a reply packet put there, would go with it.
  if (mustNotBeWork && platform::SamePlace(value, FieldPath(gConfig.cfg.workDir))) {
    ShowError("The work directory cannot be the download or upload directory.");
    return;
  }
  if (!Store(field, value)) return;
  if (!platform::DirectoryExists(value) && !OfferToCreate(value))
    ShowNotice("Directory not created! ");
}

// Unlike a directory, such a text may be left empty.
template <size_t N>
void EditText(FixedText<N>& field, int row, int col, int width) {
  std::string value = field.str();
  if (EditValue(row, col, width, kFieldAttr, &value)) Store(field, value);
}

}  // namespace

bool CreateDirectory(const std::string& path) {
  if (platform::MakeDirectory(platform::WithoutTrailingSeparator(path))) return true;
  ShowNotice("Unable to create directory.  Please try again.");
  return false;
}

void EditAnyName(int row, int col) {
  EditText(gConfig.cfg.anyName, row, col, kAnyNameWidth);
}

// Ignores the menu position and opens its own window, as 58 characters do not fit beside the
// label. Columns 0 to 61 give 60 inside; the field at column 1 leaves one blank on either side.
void EditQuoteHeader(int, int) {
  if (!ui_open_window(0, 0, 2, 61, 1 | ExplodeStyle(), 0x01, 0x01, kCentreBoth)) return;
  AddShadow();
  ui_window_title(" Edit Quote Header ", kTitleLeft, 0x1E);
  ui_border_text(kBorderBottom, 2, " @F - From  @T - To  @S - Subject  @D - Date  @N - Newline ",
                 0x0F);
  std::string value = gConfig.cfg.quoteHeader.str();
  if (EditValue(0, 1, kQuoteHeaderWidth, kActiveFieldAttr, &value))
    Store(gConfig.cfg.quoteHeader, value);
  ui_close_window();
}

void EditDownloadDirectory(int row, int col) {
  EditDirectory(gConfig.cfg.downloadDir, "Download Directory", row, col, true);
}

void EditUploadDirectory(int row, int col) {
  EditDirectory(gConfig.cfg.uploadDir, "Upload Directory", row, col, true);
}

void EditSwapDirectory(int row, int col) {
  EditDirectory(gConfig.cfg.swapDir, "Swap Directory", row, col, false);
}

void EditWorkDirectory(int row, int col) {
  FixedText<41>& field = gConfig.cfg.workDir;
  const std::string old = field.str();
  std::string value = old;
  if (!EditValue(row, col, kPathWidth, kFieldAttr, &value,
                 {"Work Directory", field.capacity(), StoredDirectory}) ||
      RefusedAsEmpty(value))
    return;
  value = StoredDirectory(value);
  if (const char* refusal =
          WorkDirRefusalText(RefuseAsWorkDirectory(value, CurrentProtectedDirectories()))) {
    ShowError(refusal);
    return;
  }
  if (!Store(field, value)) return;
  if (platform::DirectoryExists(value)) {
    if (platform::FileExists(value + "*.*")) {
      if (!AskYesNo("This ENTIRE directory will be erased.  Are you SURE? ",
                    YesNoDefault::kDefaultNo)) {
        field.put(old);
        return;
      }
      ShowNotice("Before opening a mail packet, be SURE you do not need these files!");
    }
  } else {
    OfferToCreate(value);
  }
  // Replies are written into REPLY/ of the work directory.
  if (platform::DirectoryExists(value)) platform::MakeDirectory(value + "REPLY");
}

void EditEditorPath(int row, int col) {
  std::string value = gConfig.cfg.editorPath.str();
  if (!EditValue(row, col, kPathWidth, kFieldAttr, &value)) return;
  if (!Store(gConfig.cfg.editorPath, value)) return;
  if (!ConfiguredEditorFound())
    ShowNotice("Please specify the full path and file name for your editor.");
}

void EditSignatureFile(int row, int col) {
  std::string value = gConfig.cfg.signatureFile.str();
  if (EditValue(row, col, kPathWidth, kFieldAttr, &value,
                {"Signature Filename", gConfig.cfg.signatureFile.capacity(), platform::ExpandHome}))
    Store(gConfig.cfg.signatureFile, platform::ExpandHome(value));
}

std::string MissingPlaceholders(const std::string& line, bool packing) {
  if (line.find_first_not_of(' ') == std::string::npos) return "";
  const bool archive = FindTextNoCase(line.c_str(), "@F") >= 0;
  const bool files = !packing || FindTextNoCase(line.c_str(), "@I") >= 0;
  if (!archive && !files) return "@F and @I";
  if (!archive) return "@F";
  return files ? "" : "@I";
}

void EditCommandLines(int archiveType) {
  const char* name = ArchiveTypeName(archiveType);
  int slot = archiveType >= 0 && archiveType < kArchiveSlots ? archiveType : kArchiveExternal;
  char title[40];
  std::snprintf(title, sizeof title, "Edit %s Command Lines", name);
  if (!ui_open_window(11, 0, 17, 71, 0, 0x09, 0x09, kCentreH)) return;
  ui_window_title(title, kTitleLeft, 0x1E);
  ui_print_at(0, 0, 0x0F, "Compression Command Line:");
  ui_print_at(3, 0, 0x0F, "Decompression Command Line:");

  FixedText<71>& pack = gConfig.cfg.packCommand[slot];
  FixedText<71>& unpack = gConfig.cfg.unpackCommand[slot];
  std::string packValue = pack.str(), unpackValue = unpack.str();
  FormText packField(packValue, kCommandWidth), unpackField(unpackValue, kCommandWidth);
  std::string templ(kCommandWidth, '*');
  ui_form_begin(kFieldAttr, kActiveFieldAttr);
  ui_form_field(1, 0, packField.buffer.data(), templ.c_str(), nullptr);
  ui_form_field(4, 0, unpackField.buffer.data(), templ.c_str(), nullptr);
  ui_form_callbacks(AcceptOnF10);
  // A line the archiver could not be run with is refused, naming what it
  // lacks, rather than found out when a packet is opened.
  ui_form_check([&]() {
    const struct {
      const char* name;
      std::string line;
      bool packing;
    } lines[] = {{"Compression", packField.Result(packValue), true},
                 {"Decompression", unpackField.Result(unpackValue), false}};
    for (int i = 0; i < 2; ++i) {
      std::string missing = MissingPlaceholders(lines[i].line, lines[i].packing);
      if (missing.empty()) continue;
      std::string text = std::string(lines[i].name) + " Command Line: " + missing +
                         (missing.size() > 2 ? " are" : " is") + " missing.";
      ShowError(text.c_str());
      return i;
    }
    return -1;
  });
  if (ui_form_run() == 0) {
    Store(pack, packField.Result(packValue));
    Store(unpack, unpackField.Result(unpackValue));
  }
  ui_close_window();
}
