// The message on screen to the printer (Alt-P) or appended to a text file
// (Alt-S): a framed header block, then the text as it is broken into lines
// on screen, in the locale's character set with LF line ends, so that the
// user's own tools read it right.
#include "reader/print_save.h"

#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/text_format.h"
#include "reader/message_text.h"
#include "services/boxes.h"

namespace {

constexpr char kFormFeed = 0x0C;
constexpr int kSaveNameLength = 42;

std::string Separator() {
  return std::string(79, '*');
}

std::string Field(const MessageText& m, const FixedText<36>& field, int columns) {
  return platform::FittedColumns(HeaderFieldText(m, field.str()), columns);
}

void AppendText(const MessageText& m, std::string& out) {
  for (int k = 0; k < m.lineCount(); ++k) out += ShownLine(m, k) + "\n";
}

void WriteSaved(std::FILE* file, const std::string& utf8) {
  std::string text = platform::Utf8ToLocale(utf8);
  std::fwrite(text.data(), 1, text.size(), file);
}

// The save form; false when the user left it with Esc or an empty name.
bool AskSaveFileName() {
  char name[kSaveNameLength + 1] = {};
  gConfig.saveFileName.copy(name, kSaveNameLength);
  Attr colour = Colours().windowColour();
  ui_open_window(6, 6, 13, 74, 0, colour, colour, kCentreH);
  AddShadow();
  ui_print_at(1, 2, colour, "File Name ===> ");
  ui_print_at(3, 14, colour, "If a file already exists by this name,");
  ui_print_at(4, 16, colour, "it will be automatically appended.");
  const std::string nameTemplate(kSaveNameLength, 'F');
  if (!RunOneFieldForm(1, 17, name, nameTemplate)) return false;
  gConfig.saveFileName = name;
  return !gConfig.saveFileName.empty();
}

// The path and the system's reason, the path shortened from its start to
// keep the box on the screen.
void ShowWriteError(const std::string& path, const std::string& reason) {
  constexpr size_t kLongest = 72;
  std::string shown = path;
  const size_t room = kLongest > reason.size() + 20 ? kLongest - reason.size() - 20 : 10;
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - room + 3);
  ShowError(("Cannot write " + shown + ": " + reason + ".").c_str());
}

}  // namespace

void WriteMessageHeader(const MessageCopy& copy, std::string& out, bool printed) {
  const MessageText& m = copy.message;
  const FtiRecord& h = m.header;
  const std::string title = platform::Cp437ToUtf8(copy.areaTitle);
  const char* read = (h.attributes & msgRead) ? "Y" : "N";
  out += "\n  From: " + Field(m, h.from, 46);
  out += platform::FormatText("Msg Num: %5d of %5d\n", h.msgNum, copy.lastNumber);
  out += "    To: " + Field(m, h.to, 45);
  out += "Date: " + HeaderFieldText(m, h.date.str()) + "\n";
  out += "  Subj: " + HeaderFieldText(m, h.subject.str()) + "\n";
  out += Fitted(platform::FormatText("  Attr: %s", FormatAttributes(h.attributes).c_str()), 69);
  if (printed) {
    out += platform::FormatText("Conf: %s\n", title.c_str());
    out += platform::FormatText(" Read: %s", read);
  } else {
    out += platform::FormatText(" Read: %s\n", read);
    out += platform::FormatText("  Conf: %s\n", title.c_str());
  }
}

void PrintMessage(const MessageCopy& copy) {
  std::string out = "\n" + Separator();
  WriteMessageHeader(copy, out, true);
  out += "\n" + Separator() + "\n";
  AppendText(copy.message, out);
  if (gConfig.option(optFormFeed)) out += kFormFeed;
  std::string text = platform::Utf8ToLocale(out);
  if (ui_printer_write(text.data(), text.size()) != 0) ShowError("Printer not available.");
}

void SaveMessage(const MessageCopy& copy) {
  if (!AskSaveFileName()) return;
  // "~" in the name is the home directory, as in every path the user types.
  const std::string path = platform::ExpandHome(gConfig.saveFileName);
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    ShowWriteError(path, platform::LastErrorText());
    return;
  }
  std::string out = "\n" + Separator();
  WriteMessageHeader(copy, out, false);
  out += Separator() + "\n";
  AppendText(copy.message, out);
  out += "\n";
  WriteSaved(file, out);
  // A full disk must not pass for a saved message.
  bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
  std::string reason = failed ? platform::LastErrorText() : "";
  if (std::fclose(file) != 0 && !failed) {
    failed = true;
    reason = platform::LastErrorText();
  }
  if (failed) ShowWriteError(path, reason);
}
