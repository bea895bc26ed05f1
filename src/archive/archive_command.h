// The archive from the command line, without the full-screen interface:
// "kstrl --search QUERY" and "kstrl --archive PACKET...".
#pragma once

#include <string>
#include <vector>

// Prints every hit of the query, newest first, one a line (date, board,
// area, number, from, subject, separated by tabs). The exit code: 0 with
// hits, 1 without, 2 when the query or the archive cannot be used.
int RunArchiveSearch(const std::string& configPath, const std::string& query);

// Unpacks each mail packet into a directory of its own and archives its
// messages, with a progress line when standard error is a terminal. The
// exit code: 0 when every packet went in, else 1.
int RunArchivePackets(const std::string& configPath, const std::vector<std::string>& packets);

// The lines --help adds for both.
extern const char* const kArchiveUsageText;
