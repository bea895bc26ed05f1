// The files of the reply directory: numbering and naming the message text
// files, creating and appending to the index files (their records are in
// packet/reply_records.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "packet/reply_records.h"

// The highest number a text file name can carry: the door reads 8.3 names.
constexpr int kMaxReplyNumber = 999;

// The number for the next text file of an area: one more than the number
// of the last record (in file order) whose name, up to its dot, is the area
// number in any letter case; 1 when there is none. Records whose name is
// not an area number, a dot and three digits are passed over, so the result
// is 1..kMaxReplyNumber + 1 whatever the index holds. Reads the open index from
// its first record on and leaves it at its end; a truncated last record is
// ignored.
int NextReplyNumber(std::FILE* index, const IndexLayout& layout, const std::string& areaNumber);
// The same for an index file by path; a missing file holds no records.
int NextReplyNumber(const std::string& indexPath, const IndexLayout& layout,
                    const std::string& areaNumber);
// The number itself when no file in dir has the name it gives, else the
// next one that is free: a text left without its record is never
// overwritten. May pass kMaxReplyNumber.
int FreeReplyNumber(const std::string& dir, const std::string& areaNumber, int number);
// "<area>.NNN".
std::string ReplyTextName(const std::string& areaNumber, int number);
// True when an area number can stand in front of the dot of a file name:
// one to five letters, digits, '-' or '_'. A packet's area number is
// outside input and must not lead a reply file out of the reply directory.
bool IsPlainAreaNumber(const std::string& areaNumber);
// True for a text file name as replies carry them: a plain area number, a
// dot and digits. An index record is outside input too (a reply packet may
// come from elsewhere): a name such as the reply index's own must never be
// taken for a text to show, edit or delete.
bool IsReplyTextName(const std::string& fileName);

// Creates the reply index holding only its header if it does not exist;
// an existing file is never rewritten. False (after the error box) when it
// cannot be created.
bool CreateReplyIndex(const std::string& path);
// Appends a record to an index file open for update, behind its last whole
// record (over a truncated one); false on a write error.
bool AppendUpiRecord(std::FILE* index, const UpiRecord& r);
// The same for the netmail index, creating it on first use.
bool AppendNetRecord(const std::string& path, const NetRecord& r);
// A Ctrl-Z the editor left as the text's last byte becomes a blank.
void StripTrailingEof(const std::string& textPath);
