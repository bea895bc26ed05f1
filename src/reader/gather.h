// Gathering an area's messages in file order or sorted by subject, and
// the title scan over them.
#pragma once

#include <cstdint>
#include <string>

struct AreaSession;

int GatherMessages(AreaSession& session);
int GatherSorted(AreaSession& session);
// The subject's key for sorting, and the order of two keys (letters a to z
// taken as capitals).
std::string SubjectSortKey(const std::string& subject);
bool SortKeyLess(const std::string& a, const std::string& b);
void SelectMessageAt(AreaSession& session, int n);
int FindMessage(AreaSession& session, uint16_t number);
int TitleScan(AreaSession& session);
