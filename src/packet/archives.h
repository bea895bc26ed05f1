// Archives: detecting their type, running the configured archivers,
// unpacking mail and reply packets, packing the replies, and each board's
// folder in the reply directory.
#pragma once

#include <string>

#include "platform/process.h"

struct PacketSession;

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
// An archiver's command line of the configuration with its placeholders
// filled: @I the files (a directory, and a pattern after it), @F the archive.
platform::CommandLine ArchiverCommandLine(const std::string& templ, const std::string& files,
                                          const std::string& filesPattern,
                                          const std::string& archive);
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
  // After unpacking a reply packet: its index files list more than
  // kMaxReplies replies; it is kept as it is.
  kTooManyReplies,
};
ArchiveResult UnpackMailPacket(PacketSession& packet, const std::string& packetFile);
ArchiveResult UnpackReplyPacket(const PacketSession& packet, const std::string& replyPacketName);
ArchiveResult PackReplies(const PacketSession& packet, const std::string& replyPacketName);
// The replies (index records) a board's reply packet in the upload
// directory holds, looked at in a directory aside; -1 when it cannot be
// unpacked (the user has been told why).
int CountRepliesInReplyPacket(const PacketSession& packet, const std::string& replyPacketName);
// Moves the files of an unpacked reply packet (`from`) into the board's
// folder (`to`) under upper-case names. A file there with the same bytes
// is the one a join cut off had moved already; a name there with other
// bytes is a clash, and a name twice in `from` (in any letter case) too:
// then nothing moves. The index files move last.
ArchiveResult JoinReplyFiles(const std::string& from, const std::string& to);
bool UpdatePacketTags(const PacketSession& packet, const std::string& packetPath,
                      const std::string& ftiPath);

// The board's own folder in the work directory's REPLY/, where its
// replies wait to be packed: every board has one, so the replies of one
// board are never packed with another's and their text names (the area
// number and a count) never meet.
std::string ReplyDirectory(const PacketSession& packet);
// The board's file of an extension in its folder (".UPI", ".NET", ".PDQ",
// ".REQ"), in whatever letter case a reply packet brought it back; as the
// reader names it when it is not there.
std::string BoardReplyFile(const PacketSession& packet, const std::string& extension);
// Creates the board's folder when it is missing; false if it cannot be.
bool MakeReplyDirectory(const PacketSession& packet);
