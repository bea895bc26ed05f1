// Running other programs: archivers, the editor, the shell, Alt-F scripts.
#pragma once

#include <array>
#include <string>

#include "platform/process.h"

// Console programs (archivers) have their output shown on the screen from
// the cursor on and can be stopped with Esc; interactive ones (editor,
// shell, scripts) get the terminal.
enum class RunMode { kConsole, kInteractive };
// Paths put into the line are literal values of the CommandLine: single
// words that are never split or expanded. A plain text is all the user's.
int RunProgram(const platform::CommandLine& commandLine, int reportFlag,
               RunMode mode = RunMode::kConsole);
int RunProgram(const std::string& commandLine, int reportFlag, RunMode mode = RunMode::kConsole);
// The runner's report box: four lines in the prompt colour, a bell, a key.
void ShowReportBox(std::array<std::string, 4> rows);
void ReportRunFailure(int dosError, const std::string& commandLine);
void ReportErrorlevel(int exitCode, const std::string& commandLine, const std::string& program);
const char* DosErrorText(int dosError);
void DosShell();
// ALTFn.sh, with the reply text written last (if any) as its argument.
void RunAltKeyBatch(int n, const std::string& replyFile);
