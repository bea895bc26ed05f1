// A message as the archive keeps it, made from the packet's bytes: the text
// in UTF-8 with its kludge lines apart, the header's date as a sortable
// text.
#pragma once

#include <cstdint>
#include <string>

struct ArchiveText {
  std::string body;     // lines ended by '\n'
  std::string kludges;  // the kludge lines without their ^A, one a line
};
// A message text as the DAT file holds it, decoded to UTF-8 in its own
// character set (DecodeMessageBody); the lines of the network's control
// information (^A kludges, SEEN-BY) apart, without their ^A.
ArchiveText DecodeArchiveText(const std::string& bytes);
// A header field's bytes in UTF-8 (by its own character set).
std::string ArchiveFieldText(const std::string& bytes);

// "YYYY-MM-DD HH:MM:SS" of a header's date text such as
// "20 Sep 91  12:00:00" or "Fri 20 Sep 1991 12:00"; two-digit years from 80
// are 19xx, the others 20xx. `fallback` when the text names no day.
std::string SortableDate(const std::string& headerDate, const std::string& fallback);
// The first id of a sortable date's second: its seconds from 1970 (the
// date taken as it reads, no time zone) times kIdsPerSecond. Few ids a
// second keep the gaps between the ids the full-text index stores small;
// the messages of a busier second take the ids of the seconds after it
// (ArchiveWriter). 0 for a date that is none.
int64_t ArchiveKeyOf(const std::string& sortDate);
constexpr int64_t kIdsPerSecond = 16;
// "YYYY-MM-DD HH:MM:SS" of a moment, local time.
std::string SortableDateOf(int64_t t);
