// What the reader's keys start in the layers above it: R answers the
// message on screen, E and Ins enter a new message in the area, Alt-A
// adopts the signature line shown (the session's signatureCapture). Each
// is handed the area session it works in, which holds them: whoever makes
// the session takes them from the layer that provides the operations. A
// key whose hook is empty does nothing.
#pragma once

#include "ui/callback.h"

struct AreaSession;

using ReaderHook = UiCallback<void(AreaSession& session)>;

struct ReaderHooks {
  ReaderHook reply;
  ReaderHook enterMessage;
  ReaderHook adoptSignature;
};
