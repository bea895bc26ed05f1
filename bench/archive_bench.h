// The archive benchmark's child run: "kestrel_bench --archive-packet DIR"
// archives the packet files in DIR into a database of their own and prints
// "peak_rss_kib=N" for the process.
#pragma once

#include <string>

int ArchiveBenchPacket(const std::string& dir);
