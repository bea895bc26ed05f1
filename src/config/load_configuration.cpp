#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "config/work_directory_rule.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

void ChangeToConfigurationDirectory() {
  std::string dir = platform::WithoutTrailingSeparator(platform::DirectoryPart(gConfig.configPath));
  if (!dir.empty()) platform::ChangeDirectory(dir);
}

void LoadColours() {
  SetVersionColours(1);
  if ((ui_is_mono() || gConfig.forceMono) && !gConfig.forceColourFile) {
    gConfig.forceMono = true;
    return;
  }
  ReadColourFile();
}

// The run as the record asks for it: its directory, colours, work
// directories, exploding windows and mouse.
void UseConfiguration() {
  gConfig.startDirectory = platform::CurrentDirectory();
  ChangeToConfigurationDirectory();
  LoadColours();

  // A work directory setup would refuse is never made or used: the
  // start-up says why, and packets wait until setup has a good one.
  std::string work = UsableWorkDirectory();
  if (!work.empty()) {
    platform::MakeDirectory(platform::WithoutTrailingSeparator(work));
    platform::MakeDirectory(work + "REPLY");
  }

  gConfig.explodeStyle = gConfig.option(optExplodingWindows) ? kBorderExplode : 0;
  if (gConfig.cfg.mouseSupport == 1 && ui_mouse_present()) {
    ui_mouse_enable(true);
    ui_mouse_show(true);
  } else {
    ui_mouse_enable(false);
  }

  gConfig.saveFileName = "KSTRL.TXT";
  gConfig.cfg.screenLines = static_cast<uint16_t>(ScreenLines());
  gConfig.settings = LoadKestrelSettings(SettingsPathFor(gConfig.configPath));
}

}  // namespace

std::string UserConfigurationFile() {
  std::string home = platform::UserConfigHome();
  return home.empty() ? "" : home + "kestrel/" + kConfigFileName;
}

std::string UserDataDirectory() {
  std::string home = platform::UserDataHome();
  return home.empty() ? "" : home + "kestrel/";
}

std::string FieldPath(const FixedText<41>& field) {
  return platform::ExpandHome(field.str());
}

std::string FindConfigurationFile(const std::string& commandLinePath) {
  if (!commandLinePath.empty()) return commandLinePath;
  bool set = false;
  std::string fromEnvironment = platform::GetEnv("KSTRL", &set);
  if (set && !fromEnvironment.empty()) {
    if (fromEnvironment.back() == '/') fromEnvironment += kConfigFileName;
    return fromEnvironment;
  }
  // A file that is there but may not be read counts as found: the loader
  // says so instead of offering a new one elsewhere.
  if (platform::IsRegularFile(kConfigFileName)) return platform::AbsolutePath(kConfigFileName);
  std::string user = UserConfigurationFile();
  if (!user.empty() && platform::IsRegularFile(user)) return user;
  std::string found = platform::FindFileOnPath(kConfigFileName);
  if (!found.empty()) return found;
  return user.empty() ? kConfigFileName : user;
}

ConfigLoad ReadConfigurationRecord(const std::string& path) {
  // Saving comes after the move to the configuration directory, so the
  // path must not depend on the current directory.
  gConfig.configPath = platform::AbsolutePath(path);

  // A directory opens for reading here, but holds no record; a fifo or a
  // device is never opened (a fifo would hold the start-up up for ever).
  bool directory = platform::IsDirectory(gConfig.configPath);
  std::FILE* file =
      directory ? nullptr : platform::OpenRegularFile(gConfig.configPath.c_str(), "rb");
  if (!file) {
    // A file that is there but may not be read (its permissions) is the
    // user's configuration all the same: building a new one would replace it.
    bool there = !directory && platform::PathExists(gConfig.configPath);
    return there ? ConfigLoad::kUnreadable : ConfigLoad::kMissing;
  }

  uint8_t bytes[kConfigSize];
  bool sizeRight = platform::FileSizeOf(file) == static_cast<int64_t>(kConfigSize);
  bool read = sizeRight && std::fread(bytes, 1, kConfigSize, file) == kConfigSize;
  std::fclose(file);
  if (!read) return ConfigLoad::kCorrupted;
  DecodeReaderConfig(bytes, &gConfig.cfg);
  return ConfigLoad::kLoaded;
}

ConfigLoad LoadConfiguration(const std::string& path) {
  ConfigLoad read = ReadConfigurationRecord(path);
  if (read != ConfigLoad::kLoaded) return read;
  gConfig.fileScreenLines = gConfig.cfg.screenLines;
  UseConfiguration();
  return ConfigLoad::kLoaded;
}
