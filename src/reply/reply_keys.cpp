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

ReaderHooks ReplyHooks() {
  return {ReplyToMessage, EnterMessageInArea, AdoptShownSignature};
}

void ReplyToMessage(AreaSession& session) {
  if (!session.packet || !session.area) return;
  // Written back into the FTI with the read marks when the area is left.
  if (WriteIn(*session.packet, *session.area, &session.message)) {
    if (MessageNode* answered = session.current()) answered->attributes |= msgReplied;
  }
}

void EnterMessageInArea(AreaSession& session) {
  if (session.packet && session.area) WriteIn(*session.packet, *session.area, nullptr);
}

void AdoptShownSignature(AreaSession& session) {
  AdoptSignature(session.signatureCapture, true);
}
