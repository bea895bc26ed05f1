/*
 * Connects the reader's keys to the reply layer: ReplyHooks hands out the functions, which work on
 * the session they are given. The two that write a message do nothing without both a packet and an
 * area.
 */
#include "reply/reply_keys.h"

#include "packet/packet_formats.h"
#include "packet/packet_state.h"
#include "reader/reader_hooks.h"
#include "reader/reader_state.h"
#include "reply/any_area_entry.h"
#include "reply/signatures.h"

ReaderHooks ReplyHooks() {
  return {ReplyToMessage, EnterMessageInArea, AdoptShownSignature};
}

void ReplyToMessage(AreaSession& session) {
  if (!session.packet || !session.area) return;
  // Written back into the FTI with the read marks when the area is left.
  if (WriteInArea(*session.packet, *session.area, &session.message)) {
    // The mark waits for a successful save, and current() may give no message.
    if (MessageNode* answered = session.current()) answered->attributes |= msgReplied;
  }
}

void EnterMessageInArea(AreaSession& session) {
  if (session.packet && session.area) WriteInArea(*session.packet, *session.area, nullptr);
}

void AdoptShownSignature(AreaSession& session) {
  AdoptSignature(session.signatureCapture, true);
}
