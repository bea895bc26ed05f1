// Searching the area's headers, the personal scan, jumping to a message
// number and following reply links.
#pragma once

#include <cstdint>

#include "packet/fti_format.h"
#include "reader/reader_state.h"

// Search, personal scan, jump, links. Each returns true when it chose a
// message for the reader to show (gReader.currentMessage set).
int SearchForm(SearchCriteria& criteria);
bool MatchesCriteria(const SearchCriteria& criteria, const FtiRecord& header);
void StartSearch();
void SearchStep();
void ShowSearchIndicator();
void RemoveSearchIndicator();
bool SearchCommand();
bool PersonalScan();
bool JumpToMessage();
bool FollowReplyLink(uint16_t number);
