#include "reader/reader_state.h"

#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "reader/reader_hooks.h"

ReaderState gReader;
ReaderHooks gReaderHooks;

std::string FtiPath() {
  return WorkFilePath(*gReader.packet, ".FTI");
}
std::string DatPath() {
  return WorkFilePath(*gReader.packet, ".DAT");
}
