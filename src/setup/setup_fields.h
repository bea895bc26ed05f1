// The field editors of the User Strings and Directories menus. Each edits
// its value in a one-field form at `row`, `col` of the active pull-down.
#pragma once

void EditAnyName(int row, int col);
void EditQuoteHeader(int row, int col);
void EditDownloadDirectory(int row, int col);
void EditUploadDirectory(int row, int col);
void EditWorkDirectory(int row, int col);
void EditEditorPath(int row, int col);
void EditSwapDirectory(int row, int col);
void EditSignatureFile(int row, int col);
