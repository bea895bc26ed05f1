#include "reader/reader_state.h"

#include "packet/packet_ops.h"

ReaderState gReader;

std::string FtiPath() {
  return WorkFilePath(".FTI");
}
std::string DatPath() {
  return WorkFilePath(".DAT");
}
