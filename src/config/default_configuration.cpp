#include <string>
#include <string_view>
#include <vector>

#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

struct ArchiverDefault {
  const char* packProgram;
  const char* packArguments;
  const char* unpackProgram;
  const char* unpackArguments;
};

// The reader's own LZH packer, found beside the program first.
constexpr const char* kOwnLzhPacker = "kstrl-lzh";

// The archivers of a POSIX system, by ArchiveType. No Debian archiver
// writes LZH archives with bare member names, so the reader brings its own.
constexpr ArchiverDefault kArchivers[] = {
    {"zip", " -j -q @F @I", "unzip", " -o -j -qq @F -d @I"},
    {"arc", " awn @F @I", "arc", " xo @F @I*.*"},
    {kOwnLzhPacker, " a @F @I", "lhasa", " xqfiw=@I @F"},
    {nullptr, "", nullptr, ""},
    {"arj", " a -e -y @F @I", "arj", " e -y @F @I"},
};

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  return parts;
}

// A program found along PATH with its arguments; the bare name when the
// full path would not fit (the runner searches PATH itself), "" when the
// program is not there. A path with a blank is quoted, or the runner would
// take its first part for the program.
std::string ProgramCommand(const char* program, const char* arguments, size_t capacity) {
  if (!program) return "";
  std::string found = std::string_view(program) == kOwnLzhPacker
                          ? platform::FindCompanionProgram(program)
                          : platform::FindOnPath(program);
  if (found.empty()) return "";
  std::string command = platform::QuoteIfNeeded(found) + arguments;
  if (command.size() <= capacity) return command;
  command = std::string(program) + arguments;
  return command.size() <= capacity ? command : "";
}

std::string FirstWord(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_first_of(" \t", start) - start);
}

std::string DefaultEditor(size_t capacity) {
  std::vector<std::string> candidates = {FirstWord(platform::GetEnv("VISUAL")),
                                         FirstWord(platform::GetEnv("EDITOR")), "nano", "vi"};
  for (const std::string& name : candidates) {
    if (name.empty()) continue;
    std::string found = platform::FindOnPath(name);
    if (found.empty()) continue;
    if (found.size() <= capacity) return found;
    if (name.size() <= capacity && name.find('/') == std::string::npos) return name;
  }
  return "";
}

// A path cut to its field would name another place: one that does not fit
// is left empty, and its field's name goes to *unfit. A path of the user's
// data directory is stored from the home directory when it is inside it,
// so that it fits and goes along when the home directory moves.
void SetPathField(FixedText<41>& field, const char* fieldName, const std::string& path,
                  bool fromHome, const std::string& configDir, std::vector<std::string>* unfit) {
  std::string fromHomePath = platform::AbbreviateHome(path);
  std::string stored = fromHome && fromHomePath.size() <= field.capacity()
                           ? fromHomePath
                           : FitDefaultPath(path, configDir, field.capacity());
  if (stored.empty() || !field.set(stored)) {
    field.set("");
    unfit->push_back(fieldName);
  }
}

}  // namespace

std::string FitDefaultPath(const std::string& path, const std::string& configDir, size_t capacity) {
  if (path.size() <= capacity) return path;
  std::vector<std::string> from = SplitPath(configDir);
  std::vector<std::string> to = SplitPath(path);
  size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  std::string relative;
  for (size_t i = common; i < from.size(); ++i) relative += "../";
  for (size_t i = common; i < to.size(); ++i) {
    relative += to[i];
    if (i + 1 < to.size()) relative += '/';
  }
  bool directory = !path.empty() && path.back() == '/';
  if (directory && !relative.empty() && relative.back() != '/') relative += '/';
  if (relative.empty()) relative = "./";
  return relative.size() <= capacity ? relative : "";
}

std::vector<std::string> BuildDefaultConfiguration(const std::string& dataDirectory) {
  ReaderConfig& cfg = gConfig.cfg;
  uint8_t zero[kConfigSize] = {};
  DecodeReaderConfig(zero, &cfg);

  const bool userPlace = !dataDirectory.empty();
  std::string dir = userPlace ? dataDirectory : platform::CurrentDirectory();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  std::string configDir = platform::DirectoryPart(platform::AbsolutePath(gConfig.configPath));

  for (const char* sub : {"/WORK", "/UPLOAD", "/DOWN"}) {
    if (userPlace)
      platform::MakeDirectories(dir + sub);
    else
      platform::MakeDirectory(dir + sub);
  }
  // The signature file is the user's own text, kept beside the configuration
  // of the user's place.
  std::string signatures = (userPlace ? configDir : dir + "/") + "KSSIGS.TXT";
  std::vector<std::string> unfit;
  auto setPath = [&](FixedText<41>& field, const char* name, const std::string& path) {
    SetPathField(field, name, path, userPlace, configDir, &unfit);
  };
  setPath(cfg.workDir, "Work Directory", dir + "/WORK/");
  // An empty work directory would be the configuration's own: one that
  // does not fit is WORK/ beside the configuration file instead.
  if (!unfit.empty()) {
    unfit.pop_back();
    platform::MakeDirectory(configDir + "WORK");
    cfg.workDir.set("WORK/");
  }
  setPath(cfg.uploadDir, "Upload Directory", dir + "/UPLOAD/");
  setPath(cfg.downloadDir, "Download Directory", dir + "/DOWN/");
  setPath(cfg.swapDir, "Swap Directory", dir + "/");
  setPath(cfg.signatureFile, "Signature Filename", signatures);

  for (size_t type = 0; type < std::size(kArchivers); ++type) {
    const ArchiverDefault& a = kArchivers[type];
    cfg.packCommand[type].set(
        ProgramCommand(a.packProgram, a.packArguments, cfg.packCommand[type].capacity()));
    cfg.unpackCommand[type].set(
        ProgramCommand(a.unpackProgram, a.unpackArguments, cfg.unpackCommand[type].capacity()));
  }
  cfg.editorPath.set(DefaultEditor(cfg.editorPath.capacity()));

  cfg.screenLines = 25;
  gConfig.fileScreenLines.reset();
  cfg.signatureMode = kSigPrompt;
  cfg.spareText.set(">");
  cfg.quoteHeader.set(" -=> Quoting @F to @T <=-@N");
  cfg.quoteMode = kAskPrompt;
  cfg.anyName.set("");
  cfg.spareWord = 0;
  cfg.savePointersMode = kAskPrompt;
  cfg.mouseSupport = 1;
  cfg.options = 0x00EF;
  return unfit;
}
