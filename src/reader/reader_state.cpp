#include "reader/reader_state.h"

#include "packet/open_packet.h"
#include "reader/reader_hooks.h"

ReaderState gReader;
ReaderHooks gReaderHooks;

std::string FtiPath() {
  return WorkFilePath(".FTI");
}
std::string DatPath() {
  return WorkFilePath(".DAT");
}
