// Start-up, the three menus, hot keys, quitting.
#pragma once

#include "ui/ui.h"

struct PacketSession;
// The shell's run state (shell_state.h): made at start-up, handed to every
// routine of the shell below.
struct ShellState;

// Runs the whole program; returns the exit code.
int KestrelMain(int argc, char** argv);

// What the command line asks for.
enum class CommandLineRequest {
  kRun,
  kBadSwitch,  // the usage text and exit code 2
  kHelp,       // "--help": the usage text on standard output, exit code 0
  kVersion,    // "--version": the version, exit code 0
  kSearch,     // "--search QUERY": the archive's hits on standard output
  kArchive,    // "--archive PACKET...": packets into the archive
};
// Parses the switches and the configuration path.
CommandLineRequest ParseCommandLine(ShellState& shell, int argc, char** argv);
// NO_COLOR set and not empty asks for what -m gives: monochrome attributes.
void HonourNoColour(ShellState& shell);
extern const char* const kUsageText;

// One run at a time on a configuration: takes the lock beside the file the
// run will use, before anything is made; false (the message written to the
// error output) when another run holds it.
bool TakeConfigurationLock();

class UiBackend;
// Start-up on a kit backend (the switches already parsed): configuration,
// title window, MAIN MENU. Ends the program.
[[noreturn]] void RunReader(ShellState& shell, UiBackend* backend);

// Finds and loads the configuration file, or builds a new one when the
// user wants it; ends the program when there is none to use. Then the
// clock as the configuration asks.
void LoadConfigurationAtStart(ShellState& shell);
// Clears what killed runs left: packing and unpacking directories in the
// upload, download and work directories, editing directories in TMPDIR,
// temporary files of rewrites beside the configuration and in the reply
// folders; only those no running program holds.
void RemoveLeftoversOfEndedRuns();
// Ends the program with the code; 0 is no failure and returns at once.
void FatalExit(ShellState& shell, int code);
// Ends the program with the terminal handed back.
[[noreturn]] void ExitProgram(ShellState& shell, int code);
[[noreturn]] void ShutDown(ShellState& shell);
// ShutDown ending with another exit code (a configuration that cannot be
// used).
[[noreturn]] void ShutDownWithCode(ShellState& shell, int code);
void ConfirmQuit(ShellState& shell);
void ShowTitleWindow(ShellState& shell);
void ShowAboutWindow(ShellState& shell);
// Builds mainHotKeys and packetHotKeys and makes mainHotKeys active.
void RegisterHotKeys(ShellState& shell);
void UseMainHotKeys(ShellState& shell);
void UsePacketHotKeys(ShellState& shell);
// While a packet or a board is opened and in use, and while packets are
// purged, the MAIN MENU looks idle, the packet hot keys are active (Alt-C,
// Alt-A and the Alt-F scripts with the packet's session) and the
// directories are fixed; all comes back when the work is done, whether or
// not it could start.
void InPacketUse(ShellState& shell, PacketSession* packet, const UiRoutine& work);
void SetMenuFrameActive(bool on);
void MainMenu(ShellState& shell);
// The menus of an open packet and of a board without one, over the
// session that opening found; leaving them closes the packet or the board.
void OpenPacketMenu(ShellState& shell, PacketSession& packet);
void ClosedPacketMenu(ShellState& shell, PacketSession& packet);
