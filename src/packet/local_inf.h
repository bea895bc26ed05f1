// The board's local copy of its INF file beside the configuration file.
#pragma once

#include <string>

void UpdateLocalInf(const std::string& boardName);
bool ReadLocalInfHeader(const std::string& path);
