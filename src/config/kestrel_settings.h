// Kestrel's own settings, kept beside the configuration in a small text
// file of their own ("name=value" lines), so that the configuration file
// stays the 1506-byte record other readers of it expect.
#pragma once

#include <string>

constexpr const char* kSettingsFileName = "KESTREL.INI";

struct KestrelSettings {
  // Every packet's messages go into the archive when it is left.
  bool archiveMessages = true;
  bool operator==(const KestrelSettings&) const = default;
};

// The settings file beside the configuration file `configPath`.
std::string SettingsPathFor(const std::string& configPath);
// The settings of the file; the defaults for what it does not say (or when
// there is no file). Unknown lines are ignored.
KestrelSettings LoadKestrelSettings(const std::string& path);
// Rewrites the file, keeping the lines it does not know; false on failure.
bool SaveKestrelSettings(const std::string& path, const KestrelSettings& settings);
