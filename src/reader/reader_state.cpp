#include "reader/reader_state.h"

#include "packet/open_packet.h"
#include "packet/packet_state.h"

std::string FtiPath(AreaSession& session) {
  return WorkFilePath(*session.packet, ".FTI");
}
std::string DatPath(AreaSession& session) {
  return WorkFilePath(*session.packet, ".DAT");
}
