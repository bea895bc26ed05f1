// The colour editor of setup's Colors menu, on a sample message, and the
// two fixed colour sets.
#pragma once

#include "config/reader_config.h"

void ColourEditor();
// Puts colour set 1 or 2 in force and offers to write the colour file.
void ApplyColourSet(int version);

// "Background Color": the background of every message colour one step
// down, black wrapping round to light grey (the blink bit stays).
void StepMessageBackgrounds(ColourScheme* colours);
// The attribute editor's keys: the foreground one step up or down (0 to 15,
// round), the background likewise (0 to 7, round; the blink bit stays).
Attr StepForeground(Attr attr, int step);
Attr StepBackground(Attr attr, int step);
