// The area session: the area being read, handed to every operation of the
// reader that reads or changes it (the message index, the header and text
// on screen, the line table, the search mode).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "packet/fti_format.h"
#include "reader/message_text.h"
#include "reader/reader_hooks.h"

struct MessageNode {
  uint16_t msgNum = 0;
  uint16_t position = 0;  // 1-based place in the reading order
  uint16_t attributes = 0;
  // The attribute word as the FTI file holds it, so that leaving the area
  // writes only the words that changed.
  uint16_t fileAttributes = 0;
  int32_t headerOffset = 0;
};

struct SearchCriteria {
  char from[36] = {};
  char to[36] = {};
  char subject[72] = {};
  int matchAll = 0;
  bool operator==(const SearchCriteria&) const = default;
};

// Which headers of the area match a search's criteria, by their place in
// the file, found in one pass over the FTI file when the search first needs
// them: a walk in any order then reads only the headers it stops at.
struct SearchMatches {
  bool known = false;
  SearchCriteria criteria;  // they were found for
  int32_t firstOffset = 0;  // of the area's first header
  std::vector<bool> matches;
  // None matched, and every node's header was among those tested: a walk
  // finds nothing.
  bool none = false;
};

struct AreaNode;
struct PacketSession;

// The OPEN PACKET MENU makes one for its packet and hands it to Read Mail
// Packet; the reply hooks are handed it too.
struct AreaSession {
  // The packet read and the area of it being read (one of its list, or an
  // area of a test's own).
  PacketSession* packet = nullptr;
  const AreaNode* area = nullptr;
  // What R, E, Ins and Alt-A start.
  ReaderHooks hooks;
  // Reading order; neighbours are index +- 1.
  std::vector<MessageNode> messages;
  int currentMessage = -1;  // index into messages, -1 none
  uint16_t highestMsgNum = 0;
  // The message on screen.
  MessageText message;
  // Signature line(s) of the last drawing pass that showed one.
  std::string signatureCapture;
  std::FILE* fti = nullptr;  // open r+b while an area is read
  std::FILE* dat = nullptr;
  // The area of the packet's list where Tab goes on to the next unread
  // message, when the area read has none left; -1 none.
  int unreadArea = -1;

  // Search mode.
  bool searching = false;
  bool searchForward = true;
  bool hitShown = false;
  int searchStart = -1;
  SearchCriteria criteria;
  SearchMatches matches;
  char jumpText[5] = {};
  // Finding a text ('/' and 'n'): the last text looked for, the line of its
  // match in the message on screen (-1 none), and the line the next message
  // shown opens at (-1 its top).
  char findText[61] = {};
  int findLine = -1;
  int openAtLine = -1;

  MessageNode* current() {
    return currentMessage >= 0 && currentMessage < static_cast<int>(messages.size())
               ? &messages[currentMessage]
               : nullptr;
  }
};
// The first message of the reading order from `from` on not marked read,
// or -1.
int FirstUnreadFrom(const AreaSession& session, int from);
// Paths of the open packet's files.
std::string FtiPath(AreaSession& session);
std::string DatPath(AreaSession& session);
