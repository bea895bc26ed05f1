// The field editors of the User Strings and Directories menus. Each edits
// its value in a one-field form at `row`, `col` of the active pull-down.
#pragma once

#include <string>

void EditAnyName(int row, int col);
void EditQuoteHeader(int row, int col);
void EditDownloadDirectory(int row, int col);
void EditUploadDirectory(int row, int col);
void EditWorkDirectory(int row, int col);
void EditEditorPath(int row, int col);
void EditSwapDirectory(int row, int col);
void EditSignatureFile(int row, int col);

// The placeholders an archiver's command line lacks: "@F" (the archive),
// "@I" (the files to pack; an unpacking line may go without it), "@F and
// @I", or "" when none is missing. A blank line lacks nothing: the type is
// not used.
std::string MissingPlaceholders(const std::string& line, bool packing);
