// Placeholder until opening and closing packets land.
#include "packet/packet_ops.h"
#include "packet/packet_state.h"

PacketState gPacket;

int OpenMailPacket() { return 0; }
int ClosePacket() { return 1; }
void ShowWelcomeFiles() {}
void ShowPacketInfo(bool) {}
void ClosePacketInfo() {}
void FindEditor() {}
