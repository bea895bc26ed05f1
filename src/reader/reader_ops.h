// Operations of message reading the menus and other screens call.
#pragma once

#include <cstdio>
#include <string>

#include "reader/reader_state.h"
#include "ui/ui.h"

// Headers and texts.
bool ReadHeader(std::FILE* fti, const MessageNode& node, FtiRecord* out);
bool LoadMessageText(std::FILE* dat);
void BuildLineTable();
void FreeLineTable();
void WriteBackPointers(std::FILE* fti);
bool IsUserName(const std::string& name);
// The shown text of line k by the rule for showing a line.
std::string ShownLine(int k);
// What line k of the line table is, by its first characters; LineColour
// gives each kind its colour.
enum class LineKind { kText, kQuote, kSignature, kTear, kOrigin };
LineKind ClassifyLine(int k);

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
void DrawHeaderValues(bool netmail);
void ShowStatusLine();
void ShowPosition();
void ClearMessageFields();
Attr LineColour(int k);
void DrawTextLine(int k, int row);
void ShowReaderHelp();
void ViewAnsi();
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
