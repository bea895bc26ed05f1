// The editors of the offline configuration bar's items, each over the
// working copy of gOffline; every one of them counts as a change, Esc
// included, except where its comment says otherwise.
#pragma once

struct PacketSession;

void EditPassword();
void EditKeywords();
void EditFilters();
void EditMacros();
// The four door options, one question each; Esc at any of them puts the
// door flags back as they were.
void EditBbsConfiguration();
// The areas the door is to pack, and the question whether to upload them;
// toggling areas is no change of its own.
void EditAreas(const PacketSession& packet);
