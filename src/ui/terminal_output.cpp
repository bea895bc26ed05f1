#include "ui/terminal_output.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>

#include "platform/system.h"
#include "platform/terminal.h"

namespace {

std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  return s && s != reinterpret_cast<const char*>(-1) ? s : "";
}

// A capability with its parameters filled in.
std::string Filled(const std::string& cap, int p1, int p2 = 0) {
  if (cap.empty()) return "";
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s ? s : "";
}

}  // namespace

void TerminalOutput::Start(int lines, int cols) {
  lines_ = lines;
  cols_ = cols;
  cup_ = Capability("cup");
  hpa_ = Capability("hpa");
  vpa_ = Capability("vpa");
  el_ = Capability("el");
  il_ = Capability("il");
  dl_ = Capability("dl");
  sgr0_ = Capability("sgr0");
  smacs_ = Capability("smacs");
  rmacs_ = Capability("rmacs");
  bold_ = Capability("bold");
  blink_ = Capability("blink");
  rev_ = Capability("rev");
  smul_ = Capability("smul");
  invis_ = Capability("invis");
  civis_ = Capability("civis");
  cnorm_ = Capability("cnorm");
  cvvis_ = Capability("cvvis");
  bel_ = Capability("bel");
  clear_ = Capability("clear");
  const std::string setaf = Capability("setaf"), setab = Capability("setab");
  for (int c = 0; c < 16; ++c) {
    setaf_[c] = Filled(setaf, c);
    setab_[c] = Filled(setab, c);
  }
  sgr0EndsLineDrawing_ = !rmacs_.empty() && sgr0_.find(rmacs_) != std::string::npos;
  normal_ = sgr0_ + (sgr0EndsLineDrawing_ ? "" : rmacs_);
  // tmux erases in the background colour set, as the terminals it runs in
  // do, although its terminfo entries do not say so.
  eraseInColour_ = tigetflag("bce") > 0 || platform::GetEnv("TERM").compare(0, 4, "tmux") == 0;
  lastCellScrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  const std::string cud1 = Capability("cud1");
  newlineMovesDown_ = cud1 == "\n";
  Forget();
}

void TerminalOutput::Forget() {
  newlineReturns_ = platform::TerminalAddsReturnToNewline();
  row_ = col_ = -1;
  lookKnown_ = false;
  lineDrawing_ = -1;
}

std::string TerminalOutput::MoveBytes(int row, int col) const {
  if (row == row_ && col == col_) return "";
  std::string best = Filled(cup_, row, col);
  size_t bestCost = best.size();
  // The cost is what reaches the terminal: a newline it is sent may become
  // two bytes.
  auto consider = [&](std::string candidate, size_t newlines = 0) {
    const size_t cost = candidate.size() + (newlineReturns_ ? newlines : 0);
    if (!candidate.empty() && cost < bestCost) {
      best = std::move(candidate);
      bestCost = cost;
    }
  };
  const bool known = row_ >= 0 && col_ >= 0;
  if (row_ >= 0 && row == row_ && col == 0) consider("\r");
  if (known && row == row_ && col_ < cols_) consider(Filled(hpa_, col));
  // Down a few rows to the first column by newlines: never from the last
  // row, where one would scroll the screen.
  const int down = row - row_;
  if (row_ >= 0 && col == 0 && down > 0 && down <= 4 && row < lines_ && newlineMovesDown_) {
    const bool returnFirst = col_ != 0 && !newlineReturns_;
    std::string newlines(returnFirst ? 1 : 0, '\r');
    newlines.append(static_cast<size_t>(down), '\n');
    consider(std::move(newlines), static_cast<size_t>(down));
  }
  if (known && col == col_ && col_ < cols_) consider(Filled(vpa_, row));
  return best;
}

size_t TerminalOutput::MoveCost(int row, int col) const {
  return MoveBytes(row, col).size();
}

void TerminalOutput::MoveTo(int row, int col) {
  out_ += MoveBytes(row, col);
  row_ = row;
  col_ = col;
}

void TerminalOutput::SetLook(const TerminalLook& look) {
  if (lookKnown_ && look == look_) return;
  const bool dropsBits = !lookKnown_ || (look_.bits & ~look.bits) != 0;
  if (dropsBits) {
    out_ += sgr0_;
    if (sgr0EndsLineDrawing_) lineDrawing_ = 0;
  }
  const uint8_t added = dropsBits ? look.bits : static_cast<uint8_t>(look.bits & ~look_.bits);
  if (added & kLookBold) out_ += bold_;
  if (added & kLookBlink) out_ += blink_;
  if (added & kLookReverse) out_ += rev_;
  if (added & kLookUnderline) out_ += smul_;
  if (added & kLookInvisible) out_ += invis_;
  if (look.fg >= 0 && look.fg < 16 && (dropsBits || look.fg != look_.fg)) out_ += setaf_[look.fg];
  if (look.bg >= 0 && look.bg < 16 && (dropsBits || look.bg != look_.bg)) out_ += setab_[look.bg];
  look_ = look;
  lookKnown_ = true;
}

void TerminalOutput::Put(const char* bytes, size_t length, int width, bool lineDrawing) {
  if (lineDrawing_ != (lineDrawing ? 1 : 0)) {
    out_ += lineDrawing ? smacs_ : rmacs_;
    lineDrawing_ = lineDrawing ? 1 : 0;
  }
  out_.append(bytes, length);
  if (col_ >= 0) col_ = std::min(col_ + width, cols_);
}

size_t TerminalOutput::BlankRowsCost(int count) const {
  return Filled(dl_, count).size() + Filled(il_, count).size();
}

bool TerminalOutput::BlankRows(int row, int count) {
  if (il_.empty() || dl_.empty() || !lookKnown_ || look_.bg < 0 || !eraseInColour_ ||
      row + count > lines_)
    return false;
  MoveTo(row, 0);
  out_ += Filled(dl_, count);
  out_ += Filled(il_, count);
  col_ = -1;  // some terminals take the cursor to the first column
  return true;
}

bool TerminalOutput::EraseToEnd() {
  if (el_.empty() || !lookKnown_) return false;
  // Without colours the erased cells are the terminal's normal ones: right
  // only for a look without reverse or underline.
  const bool monochrome = look_.bg < 0;
  if (monochrome ? (look_.bits & (kLookReverse | kLookUnderline)) != 0 : !eraseInColour_)
    return false;
  out_ += el_;
  return true;
}

void TerminalOutput::SetCursorVisibility(int visibility) {
  out_ += visibility == 0 ? civis_ : visibility == 2 && !cvvis_.empty() ? cvvis_ : cnorm_;
}

bool TerminalOutput::Clear(const TerminalLook& look) {
  // Where the terminal would erase in its own colours instead, they are
  // the ones it is blanked in.
  const bool inLook = !clear_.empty() && (look.bg < 0 || eraseInColour_);
  if (inLook) {
    SetLook(look);
  } else {
    out_ += normal_;
    lookKnown_ = false;
  }
  out_ += clear_;
  row_ = col_ = clear_.empty() ? -1 : 0;
  return inLook;
}

void TerminalOutput::Bell() {
  out_ += bel_.empty() ? "\a" : bel_;
}

void TerminalOutput::Flush() {
  platform::WriteAllToTerminal(out_.data(), out_.size());
  out_.clear();
}
