// Start-up, the three menus, hot keys, quitting.
#pragma once

// Runs the whole program; returns the exit code.
int KestrelMain(int argc, char** argv);

// Parses the switches and the configuration path; on a bad switch prints the
// usage text and returns false (the caller exits with 2).
bool ParseCommandLine(int argc, char** argv);
extern const char* const kUsageText;

[[noreturn]] void FatalExit(int code);
[[noreturn]] void ShutDown();
void ConfirmQuit();
void ShowTitleWindow();
void ShowAboutWindow();
void UseMainHotKeys();
void UsePacketHotKeys();
void SetMenuFrameActive(bool on);
void MainMenu();
void OpenPacketMenu();
void ClosedPacketMenu();
// The program's version text, "2.01" and the like.
const char* VersionNumber();
