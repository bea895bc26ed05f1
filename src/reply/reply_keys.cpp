/*
 * Connects the reader's hooks to the reply layer; the current area's netmail flag sends replies
 * and new messages to EnterNetmail or ComposeReply, with true for a reply and false for a new
 * message.
 */
#include "reply/reply_keys.h"

#include "packet/packet_formats.h"
#include "packet/packet_state.h"
#include "reader/reader_hooks.h"
#include "reader/reader_state.h"
#include "reply/compose_reply.h"
#include "reply/netmail_entry.h"
#include "reply/signatures.h"

namespace {

// Netmail areas take their messages through the netmail entry.
bool NetmailArea() {
  // With no current area the pointer test ends the check, and the message goes to ComposeReply.
  return gPacket.currentArea && (gPacket.currentArea->areaFlags & areaNetmail) != 0;
}

}  // namespace

void InstallReplyHooks() {
  gReaderHooks.reply = ReplyToMessage;
  gReaderHooks.enterMessage = EnterMessageInArea;
  gReaderHooks.adoptSignature = AdoptShownSignature;
}

void ReplyToMessage() {
  if (NetmailArea()) {
    EnterNetmail(true);
  } else {
    ComposeReply(true);
  }
}

void EnterMessageInArea() {
  if (NetmailArea()) {
    EnterNetmail(false);
  } else {
    ComposeReply(false);
  }
}

void AdoptShownSignature() {
  AdoptSignature(gReader.signatureCapture, true);
}
