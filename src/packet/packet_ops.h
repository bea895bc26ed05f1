// Operations on packets the menus and the reader call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "services/pick_list.h"
#include "ui/ui.h"

// Area list from the INF (open, positioned after the header) and the MIX;
// false when the MIX cannot be opened. Closes the INF.
bool LoadAreaList(std::FILE* inf, const std::string& mixPath);
void FreeAreaList();
void UpdateLocalInf(const std::string& boardName);
bool ReadLocalInfHeader(const std::string& path);

// The archive type by the file's first bytes (kArchiveExternal for any
// other file), or -1 when the file cannot be opened.
int DetectArchiveType(const std::string& fileName, const std::string& directory);
void ClearFiles(const std::string& directory, const std::string& pattern);
// Deletes every file of a directory, and links, fifos and devices, without
// following them; directories are neither entered nor removed, as the work
// directory may hold folders of the user's own.
void EmptyDirectory(const std::string& directory);
enum class ArchiveDirection { kUnpack, kPack };
// How an archiver run ended. The runner has told the user of kNotStarted
// and kFailed, the missing-command-line box of kNoCommand; the others are
// the caller's to tell.
enum class ArchiverRun {
  kDone,
  kNotStarted,  // the program could not be started
  kFailed,      // it ended with an exit code above 0
  kNoCommand,   // no command line is set up for the archive type
  kNoRoom,      // the archive's copy or link could not be made
  kNoResult,    // the packer ended well but left no archive to put in place
};
// The configured command line of archiveType run on archiveDir +
// archiveName.
ArchiverRun RunArchiver(ArchiveDirection direction, int archiveType, const std::string& archiveName,
                        const std::string& archiveDir, const std::string& member, bool wholePath);
// False when the archive type has no command line for the direction (the
// user has to enter one in setup).
bool HasCommandLine(ArchiveDirection direction, int archiveType);
// How unpacking or packing a packet ended.
enum class ArchiveResult {
  kDone,
  kNoArchive,       // the archive cannot be opened: nothing was run
  kArchiverFailed,  // the archiver failed or could not run; the user has been told
  kRefused,         // the archive held a link or another non-file; the user has been told
  // After unpacking a mail packet: the first of its four files missing.
  kMissingInf,
  kMissingDat,
  kMissingFti,
  kMissingMix,
  kPacketEmpty,        // the packet has no bytes, or nothing came out of it
  kMissingReplyIndex,  // after unpacking a reply packet: it holds no BOARD.UPI
  kNoReplyPacket,      // after packing: no BOARD.NEW was written
  // Before packing: the board's local INF names no known archive type;
  // nothing was run, the user has been told.
  kUnknownArchiveType,
  // After unpacking a reply packet: files of it have the names of replies
  // that wait already (with other bytes); both are kept as they are.
  kRepliesClash,
  // After unpacking a reply packet: it holds two files whose names differ
  // only in letter case; it is kept as it is.
  kNamesTwice,
};
ArchiveResult UnpackMailPacket(const std::string& packetFile);
ArchiveResult UnpackReplyPacket(const std::string& replyPacketName);
ArchiveResult PackReplies(const std::string& replyPacketName);
// The replies (index records) a board's reply packet in the upload
// directory holds, looked at in a directory aside; -1 when it cannot be
// unpacked (the user has been told why).
int CountRepliesInReplyPacket(const std::string& replyPacketName);
bool UpdatePacketTags(const std::string& packetPath, const std::string& ftiPath);

// The board's own folder in the work directory's REPLY/, where its
// replies wait to be packed: every board has one, so the replies of one
// board are never packed with another's and their text names (the area
// number and a count) never meet.
std::string ReplyDirectory();
// The board's file of an extension in its folder (".UPI", ".NET", ".PDQ",
// ".REQ"), in whatever letter case a reply packet brought it back; as the
// reader names it when it is not there.
std::string BoardReplyFile(const std::string& extension);
// Creates the board's folder when it is missing; false if it cannot be.
bool MakeReplyDirectory();
// Work directory + board name + extension, in whatever letter case the
// archiver gave the file.
std::string WorkFilePath(const std::string& extension);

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
};
using PacketLeaveHook = std::function<void(const LeavingPacket&)>;

// The packet chosen from the download directory unpacked, checked and
// loaded: true when it is open. Otherwise the screen is restored; the menu
// frame and hot keys are the caller's.
bool OpenMailPacket();
// A packet's row in the packet lists (opening, purging): name, date and
// size, 46 characters whatever the size, so that it stays inside their
// frames; from 10 MB on the size is in kilobytes.
std::string PacketListRow(const std::string& name, uint16_t dosDate, uint32_t size);
// Closes the open packet (0: Esc at the read marks question, the packet
// stays open; 1: closed), handing it to `leaving` on its way.
int ClosePacket(const PacketLeaveHook& leaving = {});
int AskPacketPassword();
void ShowWelcomeFiles();
int DisplayTextFile(const std::string& path);
void ShowPacketInfo(bool showFileName);
void ClosePacketInfo();
void FindEditor();
// The leftover reply packet question; returns the ReadYesNoKey answer.
int AskAddToReplyPacket();
// A reply packet left in the upload directory for the board: asks whether
// to add to it, then unpacks it into the board's folder or deletes it.
// False (the screen restored, an error shown) when the board must not be
// opened.
bool TakeLeftoverReplies(const ScreenImage& saved);

void ShowAreaListScreen();
int ChooseArea();
// The screen every list of a board's areas stands on: the shaded
// background, a title box `titleCols` wide centred across rows 2 to 4, and
// the list window with its two heading rows.
struct AreaScreen {
  WindowHandle background = 0, title = 0, list = 0;
};
AreaScreen OpenAreaScreen(int titleCols, const char* title, const char* heading1,
                          const char* heading2);
// Areas on a page of that list (screen lines - 16), and the pick list's
// frame for the page starting at `top` of `count`.
int AreaPageSize();
PickArgs AreaPagePickArgs(int top, int count, int selection);
