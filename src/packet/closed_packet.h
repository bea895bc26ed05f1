// Working for a board without its mail packet, from the board's local INF
// copy beside the configuration file: choosing the board, opening it for
// the CLOSED PACKET MENU and packing its replies when the menu is left.
#pragma once

#include <string>
#include <vector>

#include "packet/open_packet.h"

struct PacketSession;

constexpr int kBoardsShown = 36;
constexpr int kBoardsPerPage = 7;

// The local INF copies of the current directory, at most kBoardsShown.
std::vector<std::string> FindLocalInfFiles();

enum class BoardChoice { kChosen, kCancelled, kNoBoards };
// Takes the only local INF at once, or lets the user pick one from pages
// of kBoardsPerPage; kChosen sets packet.infPath and boardName.
BoardChoice ChooseBoard(PacketSession& packet);

// The board named by packet.infPath and boardName made ready for replies:
// its leftover reply packet taken, its INF header (and archive type)
// loaded, its password asked. False when it must not be used (the user has
// been told why, the screen is as before).
bool ReadyLocalBoard(PacketSession& packet);
// Chooses a board, takes its leftover reply packet, loads its INF header
// (and archive type), asks its password and shows the information bar.
// False when the CLOSED PACKET MENU must not run (the screen as before).
bool OpenLocalBoard(PacketSession& packet);
// The CLOSED PACKET MENU is left: packs the board's replies, if any wait,
// with the board's archiver (handing the board to `leaving` first), and
// closes the information bar.
void CloseLocalBoard(PacketSession& packet, const PacketLeaveHook& leaving = {});
