// Searching the area's headers, the personal scan, jumping to a message
// number and following reply links.
#pragma once

#include <cstdint>

#include "packet/fti_format.h"
#include "reader/reader_state.h"

// Search, personal scan, jump, links. Each returns true when it chose a
// message for the reader to show (the session's currentMessage set).
int SearchForm(SearchCriteria& criteria);
bool MatchesCriteria(const SearchCriteria& criteria, const FtiRecord& header);
void StartSearch(AreaSession& session);
void SearchStep(AreaSession& session);
void ShowSearchIndicator();
void RemoveSearchIndicator();
bool SearchCommand(AreaSession& session);
bool PersonalScan(AreaSession& session);
bool JumpToMessage(AreaSession& session);
bool FollowReplyLink(AreaSession& session, uint16_t number);
