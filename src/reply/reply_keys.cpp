#include "reply/reply_keys.h"

#include "packet/packet_formats.h"
#include "packet/packet_state.h"
#include "reader/reader_hooks.h"
#include "reader/reader_state.h"
#include "reply/compose_reply.h"
#include "reply/signatures.h"

namespace {

// Netmail areas take their messages through the netmail entry, which is
// not part of the program yet: there the keys do nothing.
bool NetmailArea() {
  return gPacket.currentArea && (gPacket.currentArea->areaFlags & areaNetmail) != 0;
}

}  // namespace

void InstallReplyHooks() {
  gReaderHooks.reply = ReplyToMessage;
  gReaderHooks.enterMessage = EnterMessageInArea;
  gReaderHooks.adoptSignature = AdoptShownSignature;
}

void ReplyToMessage() {
  if (!NetmailArea()) ComposeReply(true);
}

void EnterMessageInArea() {
  if (!NetmailArea()) ComposeReply(false);
}

void AdoptShownSignature() {
  AdoptSignature(gReader.signatureCapture, true);
}
