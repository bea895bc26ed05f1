// The screen on which the user changes the door settings offline: the
// board's information, a bar of seven items with a window of each item's
// values while it is highlighted, one small editor per item, and the
// upload question on leaving.
#pragma once

struct OfflineState;
struct PacketSession;

// For the packet or board in use (its INF header and file, its name and
// reply folder), on the working copy given.
void OfflineConfigEditor(OfflineState& offline, const PacketSession& packet);
