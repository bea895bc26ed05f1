/*
 * Carries a search from the typed text to a message and a line of it. The session keeps what was
 * typed, TypedFindText makes a needle of it, and FindNextHit tries the needle on the message on
 * screen, then on the later ones as it reads them from the files. A match in a text comes as a
 * byte offset, which the line table turns into a line.
 */
#include "reader/find_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/reader_config.h"
#include "platform/charset.h"
#include "reader/reader_state.h"
#include "services/boxes.h"

bool AskFindText(AreaSession& session) {
  Attr colour = Colours().windowColour();
  // Wide enough for the whole field inside the frame.
  ui_open_window(10, 2, 12, 77, 0, colour, colour, kCentreBoth);
  AddShadow();
  ui_print_at(0, 1, colour, "Find text: ");
  const std::string field(sizeof session.findText - 1, '*');
  char text[sizeof session.findText];
  // The form edits a copy, so leaving it or blanking the field keeps the session's last text.
  std::memcpy(text, session.findText, sizeof text);
  if (!RunOneFieldForm(0, 12, text, field) || ui_is_blank(text)) return false;
  // Blanks at the end would have to match too, so they are dropped; those in front stay.
  std::string typed(text);
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  std::snprintf(session.findText, sizeof session.findText, "%s", typed.c_str());
  return true;
}

platform::TextNeedle TypedFindText(const std::string& typed) {
  // Needles are made of UTF-8: the CP437 byte 0x81 (ü) must become C3 BC, or it would stand for
  // '?'.
  return platform::MakeTextNeedle(platform::DecodeToUtf8(typed, platform::Charset::kCp437));
}

int32_t FindTextIn(const MessageText& m, const platform::TextNeedle& needle, int32_t from) {
  const int32_t n = std::min<int32_t>(m.textLength, static_cast<int32_t>(m.text.size()));
  // FindNextHit passes textLength as `from` when no line is left, which ends here.
  if (n <= 0 || from >= n) return -1;
  const std::string_view text(reinterpret_cast<const char*>(m.text.data()), static_cast<size_t>(n));
  const platform::TextMatch match =
      platform::FindTextNeedle(text, needle, static_cast<size_t>(std::max(from, 0)));
  return match.found() ? static_cast<int32_t>(match.at) : -1;
}

int LineOfByte(const MessageText& m, int32_t at) {
  if (m.lineTable.size() < 2) return 0;
  const auto next = std::upper_bound(m.lineTable.begin(), m.lineTable.end(), at);
  const auto line = static_cast<int>(next - m.lineTable.begin()) - 1;
  return std::clamp(line, 0, static_cast<int>(m.lineTable.size()) - 2);
}

std::string HeaderLineHolding(const MessageText& m, const platform::TextNeedle& needle) {
  const struct {
    const char* label;
    std::string field;
  } fields[] = {{"Subj: ", m.header.subject.str()},
                {"From: ", m.header.from.str()},
                {"To: ", m.header.to.str()}};
  for (const auto& f : fields) {
    std::string text = HeaderFieldText(m, f.field);
    if (platform::FindTextNeedle(text, needle).found()) return f.label + text;
  }
  return std::string();
}

bool HeaderHolds(const MessageText& m, const platform::TextNeedle& needle) {
  // A hit is never empty, since it carries its label.
  return !HeaderLineHolding(m, needle).empty();
}

bool MessageHolds(MessageText& m, const platform::TextNeedle& needle, int* line) {
  const int32_t at = FindTextIn(m, needle, 0);
  if (at < 0) {
    *line = -1;
    return HeaderHolds(m, needle);
  }
  // Only a text that holds a match is broken into lines.
  BuildLineTable(m);
  *line = LineOfByte(m, at);
  return true;
}

namespace {

// The hit in the message on screen, from byte `from` of its text (the
// header too when withHeader).
bool HitIn(const MessageText& m, const platform::TextNeedle& needle, int32_t from, bool withHeader,
           int* line) {
  const int32_t at = FindTextIn(m, needle, from);
  *line = at >= 0 ? LineOfByte(m, at) : 0;
  return at >= 0 || (withHeader && HeaderHolds(m, needle));
}

}  // namespace

bool FindNextHit(AreaSession& session, const platform::TextNeedle& needle, int afterLine,
                 TextHit* hit) {
  const int count = static_cast<int>(session.messages.size());
  const int current = session.currentMessage;
  if (needle.empty() || current < 0 || current >= count) return false;
  const MessageText& shown = session.message;
  // The search goes on at the next line, so further matches on line afterLine are passed over.
  // With a table of {0, 40, 80}, afterLine 0 gives byte 40 and afterLine 1 gives 80, the closing
  // entry.
  const int32_t from = afterLine < 0 ? 0
                       : afterLine + 1 < static_cast<int>(shown.lineTable.size())
                           ? shown.lineTable[static_cast<size_t>(afterLine + 1)]
                           : shown.textLength;
  if (HitIn(shown, needle, from, afterLine < 0, &hit->line)) {
    hit->message = current;
    return true;
  }
  MessageText m;
  // The search stops at the last message and does not start over at the first.
  for (int i = current + 1; i < count; ++i) {
    if (!ReadHeader(session.fti, session.messages[static_cast<size_t>(i)], &m.header) ||
        !LoadMessageText(session.dat, m) || !DecodeMessageText(m, gConfig.showControlLines))
      return false;
    int line;
    if (!MessageHolds(m, needle, &line)) continue;
    hit->line = std::max(line, 0);
    hit->message = i;
    return true;
  }
  return false;
}
