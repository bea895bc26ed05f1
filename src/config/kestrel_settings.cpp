/*
 * Reads and rewrites a small text file of name=value lines, of which one name is understood here.
 * Loading and saving both put each line to IsSetting, so the lines that set the value on loading
 * are the ones replaced on saving.
 */
#include "config/kestrel_settings.h"

#include <sstream>

#include "platform/files.h"
#include "platform/text.h"

namespace {

constexpr const char* kArchiveKey = "archive";

std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Whether the line is "name=value" of that name (in any case); its value.
bool IsSetting(const std::string& line, const char* name, std::string* value) {
  // The first '=' splits the line, so a value may hold further ones.
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  *value = Trimmed(line.substr(eq + 1));
  return EqualsNoCase(Trimmed(line.substr(0, eq)), name);
}

// Any value but these four words means on, an empty one too.
bool IsOff(const std::string& value) {
  for (const char* off : {"off", "no", "0", "false"}) {
    if (EqualsNoCase(value, off)) return true;
  }
  return false;
}

}  // namespace

std::string SettingsPathFor(const std::string& configPath) {
  return platform::DirectoryPart(configPath) + kSettingsFileName;
}

KestrelSettings LoadKestrelSettings(const std::string& path) {
  KestrelSettings settings;
  std::string text;
  if (!platform::ReadWholeFile(path, &text)) return settings;
  std::istringstream in(text);
  std::string line, value;
  while (std::getline(in, line)) {
    // A later line overrides an earlier one: archive=off, then archive=on gives on.
    if (IsSetting(line, kArchiveKey, &value)) settings.archiveMessages = !IsOff(value);
  }
  return settings;
}

bool SaveKestrelSettings(const std::string& path, const KestrelSettings& settings) {
  std::string old, text, value;
  platform::ReadWholeFile(path, &old);
  std::istringstream in(old);
  std::string line;
  while (std::getline(in, line)) {
    // Drops duplicates of the setting too, so the line appended below alone decides the next load.
    if (!IsSetting(line, kArchiveKey, &value)) text += line + "\n";
  }
  text += std::string(kArchiveKey) + "=" + (settings.archiveMessages ? "on" : "off") + "\n";
  return platform::WriteFileAtomic(platform::LinkedFile(path), text.data(), text.size());
}
