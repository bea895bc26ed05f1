// Run-time state of the reply screens that outlives one reply.
#pragma once

#include <string>

struct ReplyState {
  // The reply text saved last; the Alt-F scripts get it. Empty when the
  // packet in use has none yet.
  std::string lastReplyFile;
  // The signature line chosen, drawn or typed last (up to 99 characters);
  // kept between replies.
  std::string lastSignature;
};
extern ReplyState gReply;

// A packet menu begins or ends: no reply of it is the last one any more.
inline void ForgetLastReplyFile() {
  gReply.lastReplyFile.clear();
}
