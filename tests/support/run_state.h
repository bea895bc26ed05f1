// One reset of the program's shared run-time state for every fixture: each
// layer's state struct back to its start value, for the layers this test
// binary links (the build defines KESTREL_LINKS_<LAYER> for each of them).
// A layer that gets a state struct adds it here.
#pragma once

#if defined(KESTREL_LINKS_CONFIG)
#include "config/reader_config.h"
#endif
#if defined(KESTREL_LINKS_SERVICES)
#include "services/clock.h"
#endif
#if defined(KESTREL_LINKS_PACKET)
#include "packet/packet_state.h"

// The packet session a test opens, or sets up by hand, and hands to the
// operations it drives; the reader's area state starts on it.
inline PacketSession testPacket;
// An area of the test's own, beside the packet's list.
inline AreaNode testAreaNode;
#endif
#if defined(KESTREL_LINKS_READER)
#include "reader/reader_state.h"

// The area session a test reads, or sets up by hand, and hands to the
// reader's operations; it starts on the test's packet session.
inline AreaSession testArea;
#endif
#if defined(KESTREL_LINKS_OFFLINE)
#include "offline/offline_config.h"

// The offline configuration's working copy a test hands to the editor.
inline OfflineState testOffline;
#endif
#if defined(KESTREL_LINKS_SHELL)
#include "shell/shell_state.h"

// The shell's run state a test hands to the shell's routines.
inline ShellState testShell;
#endif

inline void ResetRunState() {
#if defined(KESTREL_LINKS_CONFIG)
  gConfig = ConfigState{};
#endif
#if defined(KESTREL_LINKS_SERVICES)
  gClock = ClockState{};
#endif
#if defined(KESTREL_LINKS_PACKET)
  testPacket = PacketSession{};
  testAreaNode = AreaNode{};
#endif
#if defined(KESTREL_LINKS_READER)
  testArea = AreaSession{};
  testArea.packet = &testPacket;
#endif
#if defined(KESTREL_LINKS_OFFLINE)
  testOffline = OfflineState{};
#endif
#if defined(KESTREL_LINKS_SHELL)
  testShell = ShellState{};
#endif
}
