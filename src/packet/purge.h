// "Purge Mail Packets": the packet files of the download directory, listed
// page by page, deleted after a question.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kPurgePageRows = 7;
constexpr int kPurgeMaxFiles = 35;

struct PurgeEntry {
  std::string name;
  std::string row;  // name, date and size as the list shows them
};

struct PurgeGrid {
  std::vector<PurgeEntry> files;  // at most kPurgeMaxFiles, row after row
  std::array<uint8_t, kPurgeMaxFiles> tags{};
  int lastPage = 0;  // the last page that holds a file
};

// A packet's name: more than three characters, the last three beginning
// with a day of the week ("MO1", "sa2"; "XSU1" too).
bool IsPurgeCandidate(const std::string& name);
PurgeGrid CollectPackets();
// The list and its question. The caller switches the hot keys and the menu
// frame around it and keeps the directories from being changed meanwhile.
void PurgePackets();
// Deletes the tagged files, or the one on `row` of `page` when none is
// tagged, after asking.
void ConfirmPurge(PurgeGrid* grid, int page, int row);
