// The reader's R, E, Ins and Alt-A, as the reply layer answers them.
#pragma once

#include "reader/reader_hooks.h"

struct AreaSession;

// The reader's hooks set to the operations below, for Read Mail Packet.
ReaderHooks ReplyHooks();

// R: a reply to the message on screen, which is marked replied once saved.
void ReplyToMessage(AreaSession& session);
// E and Ins: a new message in the area being read.
void EnterMessageInArea(AreaSession& session);
// Alt-A: the signature line the message showed goes into the signature
// file.
void AdoptShownSignature(AreaSession& session);
