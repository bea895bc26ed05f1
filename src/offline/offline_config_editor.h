// The screen on which the user changes the door settings offline: the
// board's information, a bar of seven items with a window of each item's
// values while it is highlighted, one small editor per item, and the
// upload question on leaving.
#pragma once

// Needs the packet or board in use (gPacket: infHeader, infPath,
// boardName).
void OfflineConfigEditor();
