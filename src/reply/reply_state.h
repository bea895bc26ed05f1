// Run-time state of the reply screens that outlives one reply.
#pragma once

#include <string>

struct ReplyState {
  // The signature line chosen, drawn or typed last (up to 99 characters);
  // kept between replies.
  std::string lastSignature;
  // F9 ended the signature entry form: the typed line goes into the file.
  bool appendTypedSignature = false;
};
extern ReplyState gReply;
