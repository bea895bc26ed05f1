// The setup editor: a bar of pull-down menus over the configuration record,
// every change in force at once, the record saved when the user says so.
#pragma once

#include <string>

struct PacketSession;

// Runs the editor; a second entry while it runs returns at once. The
// download, upload and work directories cannot be changed while a packet or
// board is in use (`directoriesEditable` false). The packet or board in
// use, if any, learns whether a changed editor path finds the editor.
void SetupEditor(bool directoriesEditable, PacketSession* packet = nullptr);
// Makes the directory a setup field names; false, after a notice, when it
// cannot be made.
bool CreateDirectory(const std::string& path);
// The archiver command lines of one archive type (0 ZIP ... 5 External).
void EditCommandLines(int archiveType);
