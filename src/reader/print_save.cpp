// Placeholder until printing and saving land.
#include "reader/reader_ops.h"

void WriteMessageHeader(std::string&, bool) {}
void PrintMessage() {}
void SaveMessage() {}
