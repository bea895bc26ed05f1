// The door settings the user changes offline: the working copy loaded from
// the board's INF or from a pending BOARD.PDQ, the area choices of the area
// editor, and the two ways of writing BOARD.PDQ into the board's reply
// folder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "offline/pdq_format.h"
#include "packet/packet_formats.h"
#include "ui/ui.h"

// One area record of the INF: where it lies, and whether the door is to
// pack the area.
struct PacketSession;

struct AreaChoice {
  long offset = 0;
  bool selected = false;
};

// The offline configuration editor's working copy and what it works with,
// handed to every routine of the editor; the packet menus make one for
// each run of the editor.
struct OfflineState {
  // The password in it is the plain one; it is scrambled only in the
  // bytes written.
  PdqHeader working;
  // Something was changed since the working copy was loaded, or last
  // written with its area list.
  bool offlineChanged = false;
  // While the area editor runs: one choice per INF area record, in file
  // order, and the INF they were read from.
  std::vector<AreaChoice> areaChoices;
  std::FILE* inf = nullptr;
  // The window of the item the editor's bar highlights, while one is open.
  WindowHandle itemWindow = 0;
};

// The reply folder and its reply index, so that the reply packet carries
// one whatever it holds; false (after the index's own error box) when the
// index cannot be made.
bool MakeBoardReplyIndex(const PacketSession& packet);

// Clears offlineChanged and loads the working copy: from a pending
// BOARD.PDQ when there is one and the user wants it, else from the INF.
void StartOfflineConfig(OfflineState& offline, const PacketSession& packet);
// The pending file's header; the INF's values when it cannot be read whole.
void LoadPendingPdq(OfflineState& offline, const PacketSession& packet);
// From the packet's INF header; clears offlineChanged.
void LoadOfflineConfigFromInf(OfflineState& offline, const InfHeader& inf);

// Opens the packet's INF (packet.infPath) and reads its area records into
// areaChoices (error box and false when it cannot be opened); the INF
// stays open until ReleaseAreaChoices.
bool LoadAreaChoices(OfflineState& offline, const PacketSession& packet);
void ReleaseAreaChoices(OfflineState& offline);
// The INF area record of a choice, read again; false when it cannot be.
bool ReadAreaChoice(OfflineState& offline, const AreaChoice& choice, InfArea* out);

// The 678 header bytes as they go into the file: password scrambled, the
// bytes after each text's end zero.
std::string PdqHeaderBytes(const PdqHeader& plain);
// Writes the header and the tags of the selected areas (setting
// pdqAreaList); clears offlineChanged either way. False when the file could
// not be written (the old one is then whole).
bool WritePdqWithAreas(OfflineState& offline, const PacketSession& packet);
enum class HeaderSave {
  kNotWritten,  // nothing changed, or the user did not want it uploaded
  kSaved,
  kFailed,  // the error box has said so; the working copy is as it was
};
// When anything changed, asks whether to upload and rewrites the header,
// keeping an area list the file holds already.
HeaderSave WritePdqHeader(OfflineState& offline, const PacketSession& packet);
