#include "reply/reply_keys.h"

#include "packet/packet_formats.h"
#include "packet/packet_state.h"
#include "reader/reader_hooks.h"
#include "reader/reader_state.h"
#include "reply/compose_reply.h"
#include "reply/netmail_entry.h"
#include "reply/signatures.h"

namespace {

// Netmail areas take their messages through the netmail entry. True when a
// reply was saved.
bool WriteIn(const AreaNode& area, const MessageText* answering) {
  if ((area.areaFlags & areaNetmail) != 0) {
    EnterNetmail(area, answering);
    return false;
  }
  return ComposeReply(area, answering);
}

}  // namespace

void InstallReplyHooks() {
  gReaderHooks.reply = ReplyToMessage;
  gReaderHooks.enterMessage = EnterMessageInArea;
  gReaderHooks.adoptSignature = AdoptShownSignature;
}

void ReplyToMessage() {
  if (!gPacket.currentArea) return;
  // Written back into the FTI with the read marks when the area is left.
  if (WriteIn(*gPacket.currentArea, &gReader.message)) {
    if (MessageNode* answered = gReader.current()) answered->attributes |= msgReplied;
  }
}

void EnterMessageInArea() {
  if (gPacket.currentArea) WriteIn(*gPacket.currentArea, nullptr);
}

void AdoptShownSignature() {
  AdoptSignature(gReader.signatureCapture, true);
}
