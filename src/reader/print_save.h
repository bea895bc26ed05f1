// Printing the message on screen and appending it to a text file.
#pragma once

#include <cstdint>
#include <string>

#include "reader/message_text.h"

// A message to print or save and what its header block names besides its
// own fields: the highest message number of its area ("of") and the
// area's title, in CP437 as an area list holds it.
struct MessageCopy {
  const MessageText& message;
  uint16_t lastNumber = 0;
  std::string areaTitle;
};

void WriteMessageHeader(const MessageCopy& copy, std::string& out, bool printed);
void PrintMessage(const MessageCopy& copy);
void SaveMessage(const MessageCopy& copy);
