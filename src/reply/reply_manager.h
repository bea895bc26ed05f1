// "View, Edit, or Kill Replies": every reply and netmail waiting in the
// board's reply folder, listed page by page, each shown, edited or killed.
// Needs no area open: it works from the reply files alone.
#pragma once

#include <string>
#include <vector>

#include "reply/reply_index.h"
#include "services/pick_list.h"

// The replies waiting: the reply index's records, then the netmail
// index's, each in file order.
struct ReplyList {
  std::vector<ReplyEntry> entries;
  int netmails = 0;
};
// False, after "There are no replies for <board>.", when nothing waits.
bool BuildReplyList(const PacketSession& packet, ReplyList* list);

// Entries on a page of the list: screen lines - 11.
int ReplyPageSize();
// "from to subject area", each cut or padded to 18, 18, 20 and 10.
std::string ReplyListLine(const std::string& from, const std::string& to,
                          const std::string& subject, const std::string& echoTag);
// After a PickList call over the page starting at *first, which showed
// `shown` entries: the page to show next and its selection. PgUp (or up past the
// first line) starts 2 pages before the end of the page shown, at the first
// entry at the earliest, with the last line selected; the other moves are
// those of every list. False when the list is left.
bool TurnReplyPage(const PickResult& result, int pageSize, int count, int shown, int* first,
                   int* selection);

void ReplyManager(const PacketSession& packet);
