// The windows that show the values of the offline configuration's items
// while the bar highlights them; the item editors open them too.
#pragma once

#include "ui/ui.h"

WindowHandle OpenPasswordWindow();
WindowHandle OpenKeywordsWindow();
WindowHandle OpenFiltersWindow();
WindowHandle OpenMacrosWindow();
WindowHandle OpenBbsWindow();

// The texts of the door options' questions.
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No ";
