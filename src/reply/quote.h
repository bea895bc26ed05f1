// Quoting the message being answered: the prefix made of the author's
// initials, the subject rule, the quote header's macros, and the text split
// into quoted lines of at most 71 characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packet/fti_format.h"
#include "reader/message_text.h"

// A blank, the first letter of each of the first four words of the author's
// name, "> ": " JQP> " for John Q Public.
std::string QuotePrefix(const std::string& author);
// "Re: " in front of a subject, unless it begins with "RE:" in any case or
// is 67 characters or longer.
std::string ReplySubject(const std::string& subject);
// The longest expanded quote header, in characters.
constexpr size_t kMaxQuoteHeader = 299;
// The template with @F, @T, @D, @S and @N (any letter case) replaced by the
// header's from, to, date, subject and a line break ('\n'), in one pass;
// cut at kMaxQuoteHeader characters.
std::string ExpandQuoteHeader(const std::string& templ, const FtiRecord& header);
// Line starts of the quote of a text: line k runs from starts[k] to
// starts[k + 1]; the last entry only ends the last line. Empty for a text of
// 0 or 1 byte.
std::vector<int32_t> SplitQuoteLines(const uint8_t* text, int32_t length);
// The quoted lines, each ended by CR LF, followed by two more line breaks
// when there was any line.
std::string QuoteLines(const uint8_t* text, int32_t length, const std::string& prefix);
// The whole quote file: the expanded header and a line break, then the
// quoted lines; CP437 with CR LF line ends.
std::string QuoteFileText(const std::string& expandedHeader, const uint8_t* text, int32_t length,
                          const std::string& prefix);
// Writes the quote file of the message answered, with `header` as the
// quote sees it (truncating a file there); false after "Disk Full" when it
// cannot be written.
bool WriteQuoteFile(const std::string& path, const MessageText& answered, const FtiRecord& header);
