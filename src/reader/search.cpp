// Placeholder until search, personal scan and jumps land.
#include "reader/reader_ops.h"

int SearchForm(SearchCriteria&) { return -1; }
bool MatchesCriteria(const SearchCriteria&, const FtiRecord&) { return true; }
void StartSearch() {}
void SearchStep() {}
void RemoveSearchIndicator() {}
bool SearchCommand() { return false; }
bool PersonalScan() { return false; }
bool JumpToMessage() { return false; }
bool FollowReplyLink(uint16_t) { return false; }
