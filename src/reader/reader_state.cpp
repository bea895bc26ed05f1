/*
 * Makes the paths of the packet's two work files and finds the next message without the read mark.
 */
#include "reader/reader_state.h"

#include <algorithm>

#include "packet/open_packet.h"
#include "packet/packet_state.h"

std::string FtiPath(AreaSession& session) {
  return WorkFilePath(*session.packet, ".FTI");
}
std::string DatPath(AreaSession& session) {
  return WorkFilePath(*session.packet, ".DAT");
}

int FirstUnreadFrom(const AreaSession& session, int from) {
  // A start below 0 counts as 0.
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < session.messages.size(); ++i)
    if (!(session.messages[i].attributes & msgRead)) return static_cast<int>(i);
  return -1;
}
