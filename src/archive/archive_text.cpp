#include "archive/archive_text.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/cp437.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

// The one place texts of packets become UTF-8; until the packets' own
// character sets are told apart, they are taken as code page 437.
std::string ToUtf8(const std::string& bytes) {
  return platform::Cp437TextToUtf8(bytes);
}

bool IsKludge(const std::string& line) {
  return (!line.empty() && line[0] == '\x01') || line.rfind("SEEN-BY:", 0) == 0;
}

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
  ArchiveText out;
  std::string body, kludges, line;
  auto endLine = [&] {
    if (IsKludge(line)) {
      kludges += line[0] == '\x01' ? line.substr(1) : line;
      kludges += '\n';
    } else {
      body += line;
      body += '\n';
    }
    line.clear();
  };
  for (unsigned char c : bytes) {
    if (c == '\r') {
      endLine();
    } else if (c != '\n' && c != 0x8D && c != 0xFF) {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) endLine();
  out.body = ToUtf8(body);
  out.kludges = ToUtf8(kludges);
  return out;
}

std::string ArchiveFieldText(const std::string& bytes) {
  return ToUtf8(bytes);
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

std::string SortableDateOf(int64_t t) {
  std::tm tm{};
  if (!platform::LocalTime(t, &tm)) return "1980-01-01 00:00:00";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}
