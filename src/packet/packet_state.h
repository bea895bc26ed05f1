// The packet (or board) in use: names, the INF header, the area list.
#pragma once

#include <string>
#include <vector>

#include "packet/packet_formats.h"

struct AreaNode {
  std::string echoTag;  // up to 20 characters
  std::string title;    // up to 49
  uint16_t areaFlags = 0;
  uint8_t networkType = 0;
  std::string areaNumber;  // up to 5
  uint16_t totalMessages = 0;
  uint16_t personalMessages = 0;
  uint32_t ftiOffset = 0;
};

struct PacketSession {
  std::string packetFile;  // BOARD.MO1
  std::string boardName;   // BOARD
  std::string infPath;
  InfHeader infHeader;
  std::vector<AreaNode> areaList;  // MIX order
  // The area chosen last from the area list; points into areaList.
  AreaNode* currentArea = nullptr;
  int archiveType = -1;  // of the archive examined last; -1 none
  bool editorFound = false;
  bool pointersWritten = false;
  // Area list screen: first index of the page shown last, row selected.
  int areaListTop = 0;
  int areaListSelection = 0;
  // The packet information bar while it is open, else 0.
  int infoWindow = 0;
  // The list and title windows of the area list screen while open.
  int areaListWindow = 0;
  int areaTitleWindow = 0;
  // The reply text saved last, which the Alt-F scripts get; empty until a
  // reply of the packet is saved (each use of a packet has a session of its
  // own).
  std::string lastReplyFile;
  // The signature line drawn, picked or typed last (up to 99 characters).
  std::string lastSignature;
};
