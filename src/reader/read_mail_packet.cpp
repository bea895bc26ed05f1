// Placeholder until the reader lands.
#include "reader/reader_ops.h"

ReaderState gReader;

void ReadMailPacket() {}
