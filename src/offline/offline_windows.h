// The windows that show the values of the offline configuration's items
// while the bar highlights them; the item editors open them too.
#pragma once

#include "ui/ui.h"

struct OfflineState;

WindowHandle OpenPasswordWindow(const OfflineState& offline);
WindowHandle OpenKeywordsWindow(const OfflineState& offline);
WindowHandle OpenFiltersWindow(const OfflineState& offline);
WindowHandle OpenMacrosWindow(const OfflineState& offline);
WindowHandle OpenBbsWindow(const OfflineState& offline);

// The texts of the door options' questions.
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No ";
