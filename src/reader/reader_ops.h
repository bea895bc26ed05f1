// Operations of message reading the menus and other screens call.
#pragma once

#include <cstdio>
#include <string>

#include "reader/reader_state.h"
#include "ui/ui.h"

// Headers and the read marks.
bool ReadHeader(std::FILE* fti, const MessageNode& node, FtiRecord* out);
void WriteBackPointers(std::FILE* fti);
bool IsUserName(const std::string& name);

// Gathering and the title scan.
int GatherMessages();
int GatherSorted();
// The subject's key for sorting, and the order of two keys (letters a to z
// taken as capitals).
std::string SubjectSortKey(const std::string& subject);
bool SortKeyLess(const std::string& a, const std::string& b);
void SelectMessageAt(int n);
int FindMessage(uint16_t number);
int TitleScan();

// The message screen.
void DrawHeaderFrame();
// The header's values; ofCount after "of", marks the message's read and
// replied bits.
void DrawHeaderValues(const FtiRecord& header, uint16_t ofCount, uint16_t marks, bool netmail);
void ShowStatusLine();
void ShowPosition();
void ClearMessageFields();
Attr LineColour(const MessageText& m, int k);
void DrawTextLine(const MessageText& m, int k, int row);
void ShowReaderHelp();
void ViewAnsi(const MessageText& m);
void ShowNotAvailable();
// The text area: TextRows() rows from kTextTop to TextBottomRow().
constexpr int kTextTop = 6;
int TextRows();
int TextBottomRow();
void BlankTextArea();
Attr HeaderHighlight();

// The reader.
void ReadMailPacket();
// The save file of an area: its echo tag made into a file name.
std::string AreaSaveFileName(const std::string& echoTag);
void ReadArea();

// Search, personal scan, jump, links. Each returns true when it chose a
// message for the reader to show (gReader.currentMessage set).
int SearchForm(SearchCriteria& criteria);
bool MatchesCriteria(const SearchCriteria& criteria, const FtiRecord& header);
void StartSearch();
void SearchStep();
void RemoveSearchIndicator();
bool SearchCommand();
bool PersonalScan();
bool JumpToMessage();
bool FollowReplyLink(uint16_t number);

// Printing and saving.
void WriteMessageHeader(std::string& out, bool printed);
void PrintMessage();
void SaveMessage();
