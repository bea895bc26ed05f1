/*
 * Drives a menu of options from one table: a tag picks a row, and the row's kind decides both how
 * ApplyOption changes the value and how OptionValueText words it. The values live in the shared
 * gConfig, as bits of `cfg.options`, as mode fields or as separate settings. Changes to the clock,
 * mouse and window style also take effect at once, beside the stored value.
 */
#include "setup/setup_options.h"

#include "config/reader_config.h"
#include "services/clock.h"
#include "ui/ui.h"

// Lookup goes by tag and stops at the first match, so tags must stay unique. A row with bit 0
// keeps its value outside `options`.
const OptionItem kOptionItems[15] = {
    {10, "Clock", 'C', OptionKind::kClock, optClock},
    {41, "Use AreaName as SaveFile", 'U', OptionKind::kToggle, optAreaSaveFile},
    {13, "Beep on Personal Msgs", 'B', OptionKind::kToggle, optBeepPersonal},
    {14, "Noise on Errors", 'N', OptionKind::kToggle, optNoiseOnErrors},
    {15, "Signature Line Selection", 'S', OptionKind::kSignatureMode, 0},
    {16, "When to QUOTE messages", 'W', OptionKind::kAskMode, 0},
    {17, "Attach Quote Header", 'A', OptionKind::kToggle, optAttachQuoteHeader},
    {18, "Perform Memory Swaps", 'P', OptionKind::kToggle, optMemorySwap},
    {29, "Mouse Support", 'M', OptionKind::kMouse, 0},
    {30, "Exploding Windows", 'X', OptionKind::kExploding, optExplodingWindows},
    {31, "Automatic Title Scan", 'T', OptionKind::kToggle, optAutoTitleScan},
    {36, "Save Message Pointers", 'P', OptionKind::kAskMode, 0},
    {37, "Send FF after each MSG", 'F', OptionKind::kToggle, optFormFeed},
    {38, "Sort Messages By Subjects", 'J', OptionKind::kToggle, optSortBySubject},
    {42, "Archive Messages", 'R', OptionKind::kArchive, 0},
};

namespace {

// Tells the two kAskMode rows apart, so it must equal the tag of the quote row in the table.
constexpr int kQuoteModeTag = 16;

// Indexed by the stored mode, so the order must follow the mode values.
const char* const kSignatureModeNames[] = {"No SIGS", "Random ", "Prompt ", "Manual "};
const char* const kAskModeNames[] = {"Never ", "Always", "Prompt"};

// The next value of a mode that runs 0 .. last and round; a value the file
// held outside that range starts again at 0.
template <typename T>
T NextMode(T value, int last) {
  // With `last` 3, 2 becomes 3 and 3 becomes 0.
  return static_cast<T>(value >= last ? 0 : value + 1);
}

template <size_t N>
std::string ModeName(const char* const (&names)[N], unsigned value) {
  // A negative mode turns into a huge unsigned number and so also reads "Unknown".
  return value < N ? names[value] : "Unknown";
}

void ToggleClock() {
  ReaderConfig& cfg = gConfig.cfg;
  if (cfg.options & optClock) {
    cfg.options &= ~optClock;
    // Unhooked before the area is cleared, so no idle call to ClockTick follows the clearing.
    ui_set_idle_hook(nullptr);
    ClearClockArea();
  } else {
    cfg.options |= optClock;
    ui_set_idle_hook(ClockTick);
  }
}

void ToggleMouse() {
  ReaderConfig& cfg = gConfig.cfg;
  if (cfg.mouseSupport != 0) {
    cfg.mouseSupport = 0;
    ui_mouse_enable(false);
  } else {
    cfg.mouseSupport = 1;
    // The setting stays 1 even without a mouse; only the interface calls depend on one being
    // present.
    if (ui_mouse_present()) {
      ui_mouse_enable(true);
      ui_mouse_show(true);
    }
  }
}

}  // namespace

const OptionItem* FindOptionItem(int tag) {
  for (const OptionItem& item : kOptionItems)
    if (item.tag == tag) return &item;
  return nullptr;
}

void ApplyOption(int tag) {
  const OptionItem* item = FindOptionItem(tag);
  if (!item) return;
  ReaderConfig& cfg = gConfig.cfg;
  switch (item->kind) {
    case OptionKind::kToggle:
      cfg.options ^= item->bit;
      break;
    case OptionKind::kClock:
      ToggleClock();
      break;
    case OptionKind::kMouse:
      ToggleMouse();
      break;
    case OptionKind::kExploding:
      cfg.options ^= item->bit;
      // Read after the flip, so the style follows the new state of the bit.
      gConfig.explodeStyle = (cfg.options & item->bit) ? kBorderExplode : 0;
      break;
    case OptionKind::kSignatureMode:
      cfg.signatureMode = NextMode(cfg.signatureMode, kSigManual);
      break;
    case OptionKind::kArchive:
      gConfig.settings.archiveMessages = !gConfig.settings.archiveMessages;
      break;
    case OptionKind::kAskMode:
      if (tag == kQuoteModeTag)
        cfg.quoteMode = NextMode(cfg.quoteMode, kAskPrompt);
      else
        cfg.savePointersMode = NextMode(cfg.savePointersMode, kAskPrompt);
      break;
  }
}

std::string OptionValueText(int tag) {
  const OptionItem* item = FindOptionItem(tag);
  if (!item) return "";
  const ReaderConfig& cfg = gConfig.cfg;
  switch (item->kind) {
    case OptionKind::kMouse:
      return cfg.mouseSupport == 1 ? "Yes" : "No ";
    case OptionKind::kSignatureMode:
      return ModeName(kSignatureModeNames, cfg.signatureMode);
    case OptionKind::kArchive:
      return gConfig.settings.archiveMessages ? "Yes" : "No ";
    case OptionKind::kAskMode:
      return ModeName(kAskModeNames, tag == kQuoteModeTag ? cfg.quoteMode : cfg.savePointersMode);
    default:
      // Serves the toggles, the clock and exploding windows, which all carry a bit; a new kind
      // with bit 0 would always read "No " here.
      return (cfg.options & item->bit) ? "Yes" : "No ";
  }
}
