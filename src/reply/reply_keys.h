// The reader's R, E, Ins and Alt-A, as the reply layer answers them.
#pragma once

// Sets the reader's hooks to the operations below; the program's start-up
// calls it once.
void InstallReplyHooks();

// R: a reply to the message on screen, which is marked replied once saved.
void ReplyToMessage();
// E and Ins: a new message in the area being read.
void EnterMessageInArea();
// Alt-A: the signature line the message showed goes into the signature
// file.
void AdoptShownSignature();
