#include "archive/archive_text.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "packet/message_body.h"
#include "platform/charset.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

int MonthOf(const std::string& word) {
  if (word.size() < 3) return 0;
  std::string head = UpperCased(word.substr(0, 3));
  for (int m = 0; m < 12; ++m) {
    if (head == kMonths[m]) return m + 1;
  }
  return 0;
}

bool AllDigits(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',' || c == '-' || c == '/') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

ArchiveText DecodeArchiveText(const std::string& bytes) {
  // One decoding for the whole text, so that the kludge lines and the rest
  // are read in the set its CHRS kludge (or its bytes) name.
  std::string text = DecodeMessageBody(bytes, true).text;
  ArchiveText out;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\r', start);
    if (stop == std::string::npos) stop = text.size();
    std::string_view line(text.data() + start, stop - start);
    bool control = IsControlLine(line);
    std::string& into = control ? out.kludges : out.body;
    // LF and the marks a PC text keeps for the line rules (the soft line end
    // 0x8D, 0xFF) are shown by no line, and are not kept.
    size_t at = 0, before = into.size();
    bool lineStart = true;
    while (at < line.size()) {
      // Plain ASCII, most of any text, goes over in runs.
      size_t run = at;
      while (run < line.size() && static_cast<unsigned char>(line[run]) < 0x80 &&
             line[run] != '\n' && !(control && lineStart && line[run] == 0x01)) {
        ++run;
      }
      if (run > at) {
        into.append(line.substr(at, run - at));
        lineStart = false;
        at = run;
        continue;
      }
      platform::TextUnit unit = platform::NextTextUnit(line, at);
      bool drop = unit.raw || (unit.cp == '\n') || (control && lineStart && unit.cp == 0x01);
      if (!drop) {
        into.append(line.substr(at, static_cast<size_t>(unit.length)));
        lineStart = false;
      }
      at += static_cast<size_t>(unit.length);
    }
    // The LF after the last CR ends no line of its own.
    if (stop < text.size() || into.size() > before) into += '\n';
    start = stop + 1;
  }
  return out;
}

std::string ArchiveFieldText(const std::string& bytes) {
  return platform::DecodeFieldToUtf8(bytes);
}

std::string SortableDate(const std::string& headerDate, const std::string& fallback) {
  int day = 0, month = 0, year = -1, hour = 0, minute = 0, second = 0;
  for (const std::string& w : Words(headerDate)) {
    if (w.find(':') != std::string::npos) {
      std::sscanf(w.c_str(), "%d:%d:%d", &hour, &minute, &second);
    } else if (int m = MonthOf(w); m && !month) {
      month = m;
    } else if (AllDigits(w) && w.size() <= 4) {
      int n = std::stoi(w);
      if (!day && !month && n >= 1 && n <= 31) {
        day = n;
      } else if (month && year < 0) {
        year = n;
      }
    }
  }
  if (!day || !month || year < 0 || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
      minute < 0 || second < 0) {
    return fallback;
  }
  if (year < 100) year += year >= 80 ? 1900 : 2000;
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return text;
}

int64_t ArchiveKeyOf(const std::string& sortDate) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
  if (std::sscanf(sortDate.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss) < 3 ||
      y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) {
    return 0;
  }
  // Days from 1970-01-01 of the civil date (the proleptic Gregorian rule).
  y -= m <= 2;
  int64_t era = y / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = era * 146097 + doe - 719468;
  return (days * 86400 + hh * 3600 + mm * 60 + ss) * kIdsPerSecond;
}

std::string SortableDateOf(int64_t t) {
  std::tm tm{};
  if (!platform::LocalTime(t, &tm)) return "1980-01-01 00:00:00";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}
