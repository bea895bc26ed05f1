// The reader's configuration record (the whole configuration file, 1506
// bytes), its colour scheme, and the configuration state of the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/kestrel_settings.h"
#include "platform/binary.h"
#include "ui/ui.h"

constexpr size_t kConfigSize = 1506;
constexpr const char* kConfigFileName = "KSTRL200.CFG";
constexpr const char* kColourFileName = "KSCOLOR.200";

enum ArchiveType : int {
  kArchiveZip = 0,
  kArchiveArc = 1,
  kArchiveLzh = 2,
  kArchivePak = 3,
  kArchiveArj = 4,
  kArchiveExternal = 5,
};
constexpr int kArchiveSlots = 7;
// "ZIP", "ARC", "LZH", "PAK", "ARJ"; "External" for any other type.
const char* ArchiveTypeName(int type);

enum AskMode : int { kAskNever = 0, kAskAlways = 1, kAskPrompt = 2 };
enum SignatureMode : int { kSigNone = 0, kSigRandom = 1, kSigPrompt = 2, kSigManual = 3 };

constexpr uint16_t optNoiseOnErrors = 0x0001;
constexpr uint16_t optClock = 0x0002;
constexpr uint16_t optBeepPersonal = 0x0004;
constexpr uint16_t optAttachQuoteHeader = 0x0008;
constexpr uint16_t optMemorySwap = 0x0020;
constexpr uint16_t optExplodingWindows = 0x0040;
constexpr uint16_t optAutoTitleScan = 0x0080;
constexpr uint16_t optFormFeed = 0x0100;
constexpr uint16_t optSortBySubject = 0x0200;
constexpr uint16_t optAreaSaveFile = 0x0400;

struct ReaderConfig {
  FixedText<41> workDir;                                   // 0
  FixedText<41> uploadDir;                                 // 41
  FixedText<41> downloadDir;                               // 82
  FixedText<41> swapDir;                                   // 123
  FixedText<41> signatureFile;                             // 164
  std::array<FixedText<71>, kArchiveSlots> packCommand;    // 205
  std::array<FixedText<71>, kArchiveSlots> unpackCommand;  // 702
  FixedText<40> editorPath;                                // 1199
  uint16_t screenLines = 25;                               // 1239
  uint8_t signatureMode = 2;                               // 1241
  FixedText<5> spareText;                                  // 1242
  FixedText<60> quoteHeader;                               // 1247
  uint8_t quoteMode = 2;                                   // 1307
  FixedText<70> spareText2;                                // 1308
  RawBytes<45> reserved;                                   // 1378
  FixedText<36> anyName;                                   // 1423
  uint8_t mouseSupport = 1;                                // 1459
  uint16_t options = 0x00EF;                               // 1460
  uint16_t spareWord = 0;                                  // 1462
  uint16_t savePointersMode = 2;                           // 1464
  RawBytes<40> reserved2;                                  // 1466

  bool operator==(const ReaderConfig&) const = default;
};

void DecodeReaderConfig(const uint8_t* bytes, ReaderConfig* out);
void EncodeReaderConfig(const ReaderConfig& cfg, uint8_t* bytes);

// 15 PC attributes; the names index the bytes.
enum ColourIndex : int {
  kFrameColour = 0,
  kStatusColour = 1,
  kTextColour = 2,
  kQuoteColour = 3,
  kPromptColour = 4,
  kInfoBarColour = 7,
  kWindowColour = 8,
  kHeaderTitleColour = 10,
  kHeaderColour = 11,
  kTearColour = 12,
  kOriginColour = 13,
  kSignatureColour = 14,
};
constexpr size_t kColourCount = 15;
struct ColourScheme {
  std::array<Attr, kColourCount> bytes{};
  Attr frameColour() const { return bytes[kFrameColour]; }
  Attr statusColour() const { return bytes[kStatusColour]; }
  Attr textColour() const { return bytes[kTextColour]; }
  Attr quoteColour() const { return bytes[kQuoteColour]; }
  Attr promptColour() const { return bytes[kPromptColour]; }
  Attr infoBarColour() const { return bytes[kInfoBarColour]; }
  Attr windowColour() const { return bytes[kWindowColour]; }
  Attr headerTitleColour() const { return bytes[kHeaderTitleColour]; }
  Attr headerColour() const { return bytes[kHeaderColour]; }
  Attr tearColour() const { return bytes[kTearColour]; }
  Attr originColour() const { return bytes[kOriginColour]; }
  Attr signatureColour() const { return bytes[kSignatureColour]; }
};

// Everything the configuration owns for the run.
struct ConfigState {
  ReaderConfig cfg;
  ColourScheme colours;
  std::string configPath;        // from the command line; absolute once loaded
  std::string startDirectory;    // current directory before the move
  bool forceMono = false;        // -m, or a monochrome display without -o
  bool forceColourFile = false;  // -o
  std::string saveFileName = "KSTRL.TXT";
  // Alt-K in the reader and the archive's message view: the kludge and
  // SEEN-BY lines shown, for every text until it is pressed again.
  bool showControlLines = false;
  uint8_t explodeStyle = 0;  // kBorderExplode when exploding windows are on
  // The screenLines of the file loaded: at run time the record holds the
  // kit's rows instead, and saving writes the file's value back unchanged.
  std::optional<uint16_t> fileScreenLines;
  // Read from the settings file beside the configuration when it is loaded.
  KestrelSettings settings;

  bool option(uint16_t bit) const { return (cfg.options & bit) != 0; }
};
extern ConfigState gConfig;
// Shorthands every screen uses.
inline const ColourScheme& Colours() {
  return gConfig.colours;
}
inline uint8_t ExplodeStyle() {
  return gConfig.explodeStyle;
}
// The rows every screen is laid out for: the kit's.
inline int ScreenLines() {
  return ui_screen_rows();
}

// What LoadConfiguration found; the start-up tells the user and acts on it.
enum class ConfigLoad {
  kLoaded,      // the record is in use: its directory is the current one,
                // colours and work directories are set up
  kMissing,     // no file there (a directory is none either)
  kUnreadable,  // a file that may not be read
  kCorrupted,   // a file of another size than the record
};
// Reads the configuration file at `path` (FindConfigurationFile), made
// absolute in configPath.
ConfigLoad LoadConfiguration(const std::string& path);
// The record alone, read into gConfig as LoadConfiguration reads it, for
// the runs without a screen: nothing else is set up (kLoaded then means
// only that the record was read).
ConfigLoad ReadConfigurationRecord(const std::string& path);
// Fills the record with the defaults of this machine, its directories DOWN,
// UPLOAD and WORK made in the current directory or, when a data directory
// is given, in that one (with the directories leading to it), where they
// are stored from the home directory ("~/...") when they are inside it.
// Returns the names of the path fields whose default was too long to store
// even relative to the configuration directory; they are left empty.
std::vector<std::string> BuildDefaultConfiguration(const std::string& dataDirectory = "");
// Writes the record to configPath; false when the file cannot be written.
bool SaveConfiguration();
// The configuration file to use: the command-line path, else KSTRL (with
// KSTRL200.CFG added when it names a directory), else KSTRL200.CFG in the
// current directory, in the user's configuration directory or along PATH;
// when there is none, the user's (KSTRL200.CFG when no home is known).
std::string FindConfigurationFile(const std::string& commandLinePath);
// KSTRL200.CFG in the user's configuration directory,
// $XDG_CONFIG_HOME/kestrel/ (~/.config/kestrel/); "" when no home is known.
std::string UserConfigurationFile();
// Where a configuration made there keeps its directories:
// $XDG_DATA_HOME/kestrel/ (~/.local/share/kestrel/); "" when no home is known.
std::string UserDataDirectory();
// A path of the record as the program uses it: "~" at its start is the
// home directory.
std::string FieldPath(const FixedText<41>& field);
// How a default path is stored in a field of `capacity` characters: as it
// is when it fits, else relative to the configuration directory; "" when
// even that does not fit.
std::string FitDefaultPath(const std::string& path, const std::string& configDir, size_t capacity);
void SetVersionColours(int version);
// Reads KSCOLOR.200 from the current directory over the colours in force.
void ReadColourFile();
// Writes KSCOLOR.200 in the current directory; false on failure.
bool WriteColourFile();
