// Opening and closing a mail packet, and what opening one shows: the
// leftover reply packet question, the password, the welcome files and the
// information bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/ui.h"

struct PacketSession;

// Work directory + board name + extension, in whatever letter case the
// archiver gave the file.
std::string WorkFilePath(const PacketSession& packet, const std::string& extension);

struct AreaNode;
// A packet (or a board of the closed-packet menu) being left, as whoever
// keeps its messages (the message archive) sees it: after the read marks
// question, before its replies are packed and the work directory emptied.
struct LeavingPacket {
  std::string boardName;
  std::string packetFile;  // "" for a board of the closed-packet menu
  std::string packetPath;  // in the download directory
  std::string ftiPath, datPath;
  const std::vector<AreaNode>* areas = nullptr;  // the packet's, in MIX order
  bool repliesPacked = false;                    // the board's reply folder is packed next
  const PacketSession* session = nullptr;        // being left, whose reply folder that is
};
using PacketLeaveHook = std::function<void(const LeavingPacket&)>;

// True when the configuration's work directory may be used; otherwise the
// user is told why and where to set another, and nothing is unpacked,
// written or erased there.
bool WorkDirectoryUsable();

// The packet chosen from the download directory unpacked, checked and
// loaded: true when it is open. Otherwise the screen is restored; the menu
// frame and hot keys are the caller's.
bool OpenMailPacket(PacketSession& packet);
// A packet's row in the packet lists (opening, purging): name, date and
// size, 46 characters whatever the size, so that it stays inside their
// frames; from 10 MB on the size is in kilobytes.
std::string PacketListRow(const std::string& name, uint16_t dosDate, uint32_t size);
// Closes the open packet (0: Esc at the read marks question, the packet
// stays open; 1: closed), handing it to `leaving` on its way.
int ClosePacket(PacketSession& packet, const PacketLeaveHook& leaving = {});
int AskPacketPassword(const PacketSession& packet);
void ShowWelcomeFiles(const PacketSession& packet);
int DisplayTextFile(const std::string& path);
void ShowPacketInfo(PacketSession& packet, bool showFileName);
void ClosePacketInfo(PacketSession& packet);
// Whether the configuration's editor is a file or found on the path; the
// packet session keeps the answer from its opening (FindEditor) on.
bool ConfiguredEditorFound();
void FindEditor(PacketSession& packet);
// The leftover reply packet question; returns the ReadYesNoKey answer.
int AskAddToReplyPacket(const PacketSession& packet);
// A reply packet left in the upload directory for the board: asks whether
// to add to it, then unpacks it into the board's folder or deletes it.
// False (the screen restored, an error shown) when the board must not be
// opened.
bool TakeLeftoverReplies(const PacketSession& packet, const ScreenImage& saved);
