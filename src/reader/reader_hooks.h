// What the reader's keys start in the layers above it: R answers the
// message on screen, E and Ins enter a new message in the area, Alt-A
// adopts the signature line shown (gReader.signatureCapture). The layer
// that provides an operation sets its hook at start-up; a key whose hook
// is empty does nothing.
#pragma once

struct ReaderHooks {
  void (*reply)() = nullptr;
  void (*enterMessage)() = nullptr;
  void (*adoptSignature)() = nullptr;
};
extern ReaderHooks gReaderHooks;
