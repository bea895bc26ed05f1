// Printing the message on screen and appending it to a text file.
#pragma once

#include <string>

void WriteMessageHeader(std::string& out, bool printed);
void PrintMessage();
void SaveMessage();
