// The editors of the offline configuration bar's items, each over the
// working copy handed to them; every one of them counts as a change, Esc
// included, except where its comment says otherwise.
#pragma once

struct OfflineState;
struct PacketSession;

void EditPassword(OfflineState& offline);
void EditKeywords(OfflineState& offline);
void EditFilters(OfflineState& offline);
void EditMacros(OfflineState& offline);
// The four door options, one question each; Esc at any of them puts the
// door flags back as they were.
void EditBbsConfiguration(OfflineState& offline);
// The areas the door is to pack, and the question whether to upload them;
// toggling areas is no change of its own.
void EditAreas(OfflineState& offline, const PacketSession& packet);
