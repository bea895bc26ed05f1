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
bool WriteIn(PacketSession& packet, const AreaNode& area, const MessageText* answering) {
  if ((area.areaFlags & areaNetmail) != 0) {
    EnterNetmail(packet, area, answering);
    return false;
  }
  return ComposeReply(packet, area, answering);
}

}  // namespace

void InstallReplyHooks() {
  gReaderHooks.reply = ReplyToMessage;
  gReaderHooks.enterMessage = EnterMessageInArea;
  gReaderHooks.adoptSignature = AdoptShownSignature;
}

void ReplyToMessage() {
  if (!gReader.packet || !gReader.area) return;
  // Written back into the FTI with the read marks when the area is left.
  if (WriteIn(*gReader.packet, *gReader.area, &gReader.message)) {
    if (MessageNode* answered = gReader.current()) answered->attributes |= msgReplied;
  }
}

void EnterMessageInArea() {
  if (gReader.packet && gReader.area) WriteIn(*gReader.packet, *gReader.area, nullptr);
}

void AdoptShownSignature() {
  AdoptSignature(gReader.signatureCapture, true);
}
