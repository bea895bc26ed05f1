// Signatures: the signature file of candidate lines, and the line a saved
// reply ends with, drawn at random, picked from a list or typed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct PacketSession;

// Lines of the signature file are read in pieces of this many characters.
constexpr size_t kSignaturePiece = 98;
constexpr size_t kMaxSignatures = 1000;
// Only the start of the file is read: a thousand lines of the longest
// piece, with comment and blank lines between them, lie well inside it,
// and a file of gigabytes never holds up a Save.
constexpr long kSignatureReadLimit = 1L << 20;
// Characters of a line shown in the pick list, and used in a reply.
constexpr size_t kSignatureShown = 69;
constexpr size_t kSignatureUsed = 70;

// Candidate lines of an open signature file, by the position of their
// first byte, in file order.
struct SignatureIndex {
  std::FILE* file = nullptr;
  std::vector<long> positions;
};

// The next piece of a line: up to `limit` characters, the line end
// included when it comes within them. False at the end of the file.
bool ReadSignaturePiece(std::FILE* file, size_t limit, std::string* piece);
// The text without the blanks and control characters at either end.
std::string StripSignatureBlanks(const std::string& text);
// A line of the file as the PC character set: a line in UTF-8 (the user's
// own editor wrote it) is converted, any other is taken byte for byte.
std::string SignatureText(const std::string& line);
// Indexes the candidate lines (not empty, not beginning with ';') of the
// first kMaxSignatures that begin within kSignatureReadLimit bytes; false
// when the file cannot be opened.
bool LoadSignatureIndex(const std::string& path, SignatureIndex* index);
void ReleaseSignatureIndex(SignatureIndex* index);
// Candidate i, stripped, read in one piece of up to `limit` characters.
std::string SignatureLineAt(const SignatureIndex& index, size_t i, size_t limit);
// The candidate a draw r (0 to 32767) picks among `count`: 0 to count - 1.
size_t DrawnSignature(size_t count, int r);

// The signature file: the configured one, found in any letter case.
std::string SignatureFilePath();
// -1 when the signature file does not exist; otherwise 0 with a line drawn
// into *line (empty when the file holds no candidate).
int RandomSignature(std::string* line);
// -1 when the file does not exist; 1 after F10 (manual entry); otherwise
// 0 with *line the picked line (Enter) or empty (Esc).
int ChooseSignature(std::string* line);
// The entry form; the typed line ends up in *line (empty after Esc), and
// F9 adds it to the signature file as well.
void EnterSignature(std::string* line);
// Shows a line and appends it to the signature file; with dropLead its
// first four characters ("... ") give way to blanks at its end.
void AdoptSignature(const std::string& line, bool dropLead);
// The signature line for a reply being saved, as the configured mode
// gets it: up to kSignatureUsed characters, empty for none. The line got
// is the packet's lastSignature.
std::string GetSignatureLine(PacketSession& packet);
