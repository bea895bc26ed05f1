/*
 * Checks the configuration that BuildDefaultConfiguration leaves in the global gConfig.cfg: the
 * directories made, the way paths are shortened to fit their fields, and the archivers and editor
 * found along PATH. The first test calls FitDefaultPath alone; the others share a fixture that
 * points PATH at a scratch directory and clears VISUAL and EDITOR, so that the machine's own
 * programs do not decide the result. They set gConfig.configPath before building, because
 * shortened paths are counted from that file's directory. Without a data directory argument the
 * mail directories go into the current directory, so those tests change directory first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/reader_config.h"
#include "platform/process.h"
#include "support/kit_test.h"

namespace {

// The capacity counts characters, with no place kept for a terminator: the ten characters of
// "../q/WORK/" fit a capacity of 10 and are refused at 9.
struct FitCase {
  const char* path;
  const char* configDir;
  size_t capacity;
  const char* stored;
};

// The absolute path is kept if it fits, then the path from the configuration directory is tried,
// and an empty string says that neither fits. "/a/long/dir/WORK/" has 17 characters, so a capacity
// of 10 turns it into "WORK/". The configuration directory itself becomes "./", which keeps it
// apart from the empty answer.
TEST(FitDefaultPath, StoresTooLongValuesRelativeToTheConfigurationDirectory) {
  const FitCase cases[] = {
      {"/a/WORK/", "/a/", 40, "/a/WORK/"},
      {"/a/long/dir/WORK/", "/a/long/dir/", 10, "WORK/"},
      {"/a/long/dir/KSSIGS.TXT", "/a/long/dir/", 12, "KSSIGS.TXT"},
      {"/pp/q/WORK/", "/pp/r/", 10, "../q/WORK/"},
      {"/pp/q/WORK/", "/pp/r/", 9, ""},
      {"/a/long/dir/", "/a/long/dir/", 4, "./"},
      {"/a/long/dir/KSSIGS.TXT", "/a/long/dir/", 5, ""},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitDefaultPath(c.path, c.configDir, c.capacity), c.stored)
        << c.path << " from " << c.configDir << " in " << c.capacity;
  }
}

// Gives the tests a PATH of one empty directory. A program is found only if the test puts it
// there, or points PATH elsewhere.
class DefaultConfigurationTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    bin_ = Dir() + "bin/";
    std::filesystem::create_directories(bin_);
    env_.Set("PATH", Dir() + "bin");
    env_.Unset("VISUAL");
    env_.Unset("EDITOR");
  }
  // The script is only looked for, not run, by these tests; it has to exist under the right name.
  void AddProgram(const std::string& name) { WriteScript(bin_ + name, "exit 0\n"); }
  // Builds with the configuration file in the current directory, the case where a long path can
  // always be shortened to a few characters. The directory has to be changed before the build,
  // which takes it as the place for WORK, UPLOAD and DOWN. The returned list names the fields left
  // empty for want of room, so an empty list means that every path was stored.
  void Build(const std::string& dir) {
    platform::ChangeDirectory(dir);
    gConfig.configPath = dir + "/KSTRL200.CFG";
    EXPECT_EQ(BuildDefaultConfiguration(), std::vector<std::string>{});
  }

  std::string bin_;
  EnvGuard env_;
};

TEST_F(DefaultConfigurationTest, DirectoriesAndValues) {
  std::string here = dir_.string();
  Build(here);
  const ReaderConfig& c = gConfig.cfg;
  EXPECT_EQ(c.workDir.str(), here + "/WORK/");
  EXPECT_EQ(c.uploadDir.str(), here + "/UPLOAD/");
  EXPECT_EQ(c.downloadDir.str(), here + "/DOWN/");
  // The swap directory is the base directory itself, with no subdirectory of its own.
  EXPECT_EQ(c.swapDir.str(), here + "/");
  EXPECT_EQ(c.signatureFile.str(), here + "/KSSIGS.TXT");
  for (const char* sub : {"WORK", "UPLOAD", "DOWN"}) {
    EXPECT_TRUE(std::filesystem::is_directory(here + "/" + sub)) << sub;
  }
  EXPECT_EQ(c.screenLines, 25);
  EXPECT_EQ(c.signatureMode, kSigPrompt);
  EXPECT_EQ(c.spareText.str(), ">");
  EXPECT_EQ(c.quoteHeader.str(), " -=> Quoting @F to @T <=-@N");
  EXPECT_EQ(c.quoteMode, kAskPrompt);
  EXPECT_EQ(c.savePointersMode, kAskPrompt);
  EXPECT_EQ(c.mouseSupport, 1);
  EXPECT_EQ(c.options, 0x00EF);
  EXPECT_EQ(c.anyName.str(), "");
  // The reserved bytes must come out as zeros, whatever an earlier build left in the global
  // record.
  for (uint8_t b : c.reserved.bytes) EXPECT_EQ(b, 0);
  for (uint8_t b : c.reserved2.bytes) EXPECT_EQ(b, 0);
}

// In the user's own place the mail's directories go into the data
// directory, made with those leading to it for the user alone, and are
// stored from the home directory so that they fit their fields; a data
// directory outside the home directory is stored as it is.
TEST_F(DefaultConfigurationTest, UserPlaceStoresPathsFromTheHomeDirectory) {
  struct Case {
    std::string dataDirectory, configPath;
    const char *work, *upload, *download, *swap, *signatures;
    std::string workUsed;  // the work directory as the program uses it
  };
  // The long name makes the absolute paths too long, so the second case has to store them from the
  // configuration directory: from c/kestrel/ two steps up and down again gives
  // "../../d/kestrel/WORK/".
  const std::string outside = Dir() + "xdg_directories_too_long_for_a_field/";
  const Case cases[] = {
      {Home() + ".local/share/kestrel/", Home() + ".config/kestrel/KSTRL200.CFG",
       "~/.local/share/kestrel/WORK/", "~/.local/share/kestrel/UPLOAD/",
       "~/.local/share/kestrel/DOWN/", "~/.local/share/kestrel/", "~/.config/kestrel/KSSIGS.TXT",
       Home() + ".local/share/kestrel/WORK/"},
      {outside + "d/kestrel/", outside + "c/kestrel/KSTRL200.CFG", "../../d/kestrel/WORK/",
       "../../d/kestrel/UPLOAD/", "../../d/kestrel/DOWN/", "../../d/kestrel/", "KSSIGS.TXT",
       "../../d/kestrel/WORK/"},
  };
  for (const Case& c : cases) {
    gConfig.configPath = c.configPath;
    // The data directory is passed in here, so the current directory plays no part. The signature
    // file still goes beside the configuration file, not into the data directory.
    EXPECT_EQ(BuildDefaultConfiguration(c.dataDirectory), std::vector<std::string>{});
    const ReaderConfig& cfg = gConfig.cfg;
    EXPECT_EQ(cfg.workDir.str(), c.work);
    EXPECT_EQ(cfg.uploadDir.str(), c.upload);
    EXPECT_EQ(cfg.downloadDir.str(), c.download);
    EXPECT_EQ(cfg.swapDir.str(), c.swap);
    EXPECT_EQ(cfg.signatureFile.str(), c.signatures);
    // FieldPath turns the leading "~/" back into the home directory; a path stored as "../../"
    // comes back unchanged, still relative.
    EXPECT_EQ(FieldPath(cfg.workDir), c.workUsed);
    for (const char* sub : {"WORK", "UPLOAD", "DOWN"}) {
      std::filesystem::path made = c.dataDirectory + sub;
      EXPECT_TRUE(std::filesystem::is_directory(made)) << made;
      // The mask drops the special bits, such as set-group-ID inherited from a parent directory,
      // and compares just the nine permission bits with 0700.
      EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all)
          << made;
    }
    EXPECT_FALSE(std::filesystem::exists(Dir() + "WORK")) << "made in the current directory";
  }
}

// A row whose program is missing from PATH gets an empty command, as the ARC row does here. The
// two halves of a row are filled independently: LZH packs with one program and unpacks with
// another.
TEST_F(DefaultConfigurationTest, ArchiversFoundAlongPath) {
  for (const char* p : {"zip", "unzip", "arj", "lhasa", "nano"}) AddProgram(p);
  Build(dir_.string());
  const ReaderConfig& c = gConfig.cfg;
  EXPECT_EQ(c.packCommand[kArchiveZip].str(), bin_ + "zip -j -q @F @I");
  EXPECT_EQ(c.unpackCommand[kArchiveZip].str(), bin_ + "unzip -o -j -qq @F -d @I");
  EXPECT_EQ(c.packCommand[kArchiveArc].str(), "");
  EXPECT_EQ(c.unpackCommand[kArchiveArc].str(), "");
  // The reader's own packer, beside the running program.
  EXPECT_EQ(c.packCommand[kArchiveLzh].str(), KESTREL_BINARY_DIR "/kstrl-lzh a @F @I");
  EXPECT_EQ(c.unpackCommand[kArchiveLzh].str(), bin_ + "lhasa xqfiw=@I @F");
  EXPECT_EQ(c.packCommand[kArchivePak].str(), "");
  EXPECT_EQ(c.unpackCommand[kArchivePak].str(), "");
  EXPECT_EQ(c.packCommand[kArchiveArj].str(), bin_ + "arj a -e -y @F @I");
  EXPECT_EQ(c.unpackCommand[kArchiveArj].str(), bin_ + "arj e -y @F @I");
  // These slots have no default commands and must be empty rather than hold leftovers.
  for (int slot : {5, 6}) {
    EXPECT_EQ(c.packCommand[slot].str(), "");
    EXPECT_EQ(c.unpackCommand[slot].str(), "");
  }
  // With VISUAL and EDITOR unset, nano is taken from PATH, though no vi is there.
  EXPECT_EQ(c.editorPath.str(), bin_ + "nano");
}

// Without the quotes the command would be split at the blank and "my" would end the program's
// path. Only the program is quoted; its arguments stay outside.
TEST_F(DefaultConfigurationTest, ProgramPathWithABlankIsQuoted) {
  std::string spaced = Dir() + "my bin/";
  std::filesystem::create_directories(spaced);
  WriteScript(spaced + "zip", "exit 0\n");
  // The slash is taken off the PATH entry because the expected command has exactly one slash
  // between directory and program.
  env_.Set("PATH", spaced.substr(0, spaced.size() - 1));
  Build(dir_.string());
  std::string command = gConfig.cfg.packCommand[kArchiveZip].str();
  EXPECT_EQ(command, "\"" + spaced + "zip\" -j -q @F @I");
  // Splitting the command gives the path back without its quotes, so the stored form can be run.
  EXPECT_EQ(platform::SplitCommandLine(command).front(), spaced + "zip");
}

TEST_F(DefaultConfigurationTest, ArcRowUsesArcBothWays) {
  AddProgram("arc");
  Build(dir_.string());
  EXPECT_EQ(gConfig.cfg.packCommand[kArchiveArc].str(), bin_ + "arc awn @F @I");
  EXPECT_EQ(gConfig.cfg.unpackCommand[kArchiveArc].str(), bin_ + "arc xo @F @I*.*");
}

// VISUAL comes before EDITOR, and both before the programs looked for by default. Only the first
// word counts: "myvisual -f" is found as myvisual and stored without its argument. A name not on
// PATH, such as notthere, passes the choice on to the next source.
TEST_F(DefaultConfigurationTest, EditorOrder) {
  struct Case {
    const char* visual;
    const char* editor;
    const char* expected;  // program name in bin, "" for none
  };
  const Case cases[] = {
      {"myvisual -f", "myeditor", "myvisual"},
      {nullptr, "myeditor --wait", "myeditor"},
      {"notthere", "myeditor", "myeditor"},
      {nullptr, nullptr, "vi"},
  };
  // All three programs exist in every case, so the result depends on the order of the sources
  // alone.
  for (const char* p : {"myvisual", "myeditor", "vi"}) AddProgram(p);
  for (const Case& c : cases) {
    // The environment lasts from one case to the next, so a null entry has to unset the variable
    // that an earlier case set.
    if (c.visual)
      env_.Set("VISUAL", c.visual);
    else
      env_.Unset("VISUAL");
    if (c.editor)
      env_.Set("EDITOR", c.editor);
    else
      env_.Unset("EDITOR");
    Build(dir_.string());
    EXPECT_EQ(gConfig.cfg.editorPath.str(), bin_ + c.expected) << (c.visual ? c.visual : "-");
  }
}

TEST_F(DefaultConfigurationTest, NoEditorLeavesTheFieldEmpty) {
  Build(dir_.string());
  EXPECT_EQ(gConfig.cfg.editorPath.str(), "");
  EXPECT_EQ(gConfig.cfg.packCommand[kArchiveZip].str(), "");
}

// The configuration file lies in the same deep directory, so each path shrinks to its last part,
// and the swap directory to "./".
TEST_F(DefaultConfigurationTest, LongDirectoryIsStoredRelative) {
  std::string deep = dir_.string() + "/a_directory_name_long_enough/to_overflow";
  std::filesystem::create_directories(deep);
  Build(deep);
  const ReaderConfig& c = gConfig.cfg;
  EXPECT_EQ(c.workDir.str(), "WORK/");
  EXPECT_EQ(c.uploadDir.str(), "UPLOAD/");
  EXPECT_EQ(c.downloadDir.str(), "DOWN/");
  EXPECT_EQ(c.swapDir.str(), "./");
  EXPECT_EQ(c.signatureFile.str(), "KSSIGS.TXT");
  EXPECT_TRUE(std::filesystem::is_directory(deep + "/WORK"));
}

// A directory cut to its field would be another directory: a default that
// does not fit even relative to the configuration file is left empty and
// named to the caller. The work directory is never empty (that would be the
// configuration's own directory, emptied with every packet): WORK/ beside
// the configuration file instead.
TEST_F(DefaultConfigurationTest, DefaultPathThatCannotFitIsNamed) {
  std::string deep = dir_.string() + "/a_directory_name_long_enough/to_overflow";
  std::filesystem::create_directories(deep);
  platform::ChangeDirectory(deep);
  // From /elsewhere/ the relative path has to climb to the root and then name the whole deep
  // directory again, so it is no shorter than the absolute one. Build cannot be used here, since
  // it puts the configuration file into the current directory.
  gConfig.configPath = "/elsewhere/KSTRL200.CFG";
  EXPECT_EQ(BuildDefaultConfiguration(),
            (std::vector<std::string>{"Upload Directory", "Download Directory", "Swap Directory",
                                      "Signature Filename"}));
  const ReaderConfig& c = gConfig.cfg;
  EXPECT_EQ(c.workDir.str(), "WORK/");
  for (const auto* field : {&c.uploadDir, &c.downloadDir, &c.swapDir}) EXPECT_EQ(field->str(), "");
  EXPECT_EQ(c.signatureFile.str(), "");
  // With the configuration file back in the deep directory the paths fit again, so the same field
  // value now comes without any name in the returned list.
  Build(deep);
  EXPECT_EQ(gConfig.cfg.workDir.str(), "WORK/");
}

// A program path too long for its field is replaced by the bare program name, which leaves the
// search to PATH when the command is run. The arguments are kept whole.
TEST_F(DefaultConfigurationTest, LongProgramPathFallsBackToItsName) {
  std::string deep = dir_.string() + "/a_directory_for_programs_whose_path_is_long/bin/";
  std::filesystem::create_directories(deep);
  WriteScript(deep + "unzip", "exit 0\n");
  WriteScript(deep + "nano", "exit 0\n");
  env_.Set("PATH", deep.substr(0, deep.size() - 1));
  Build(dir_.string());
  EXPECT_EQ(gConfig.cfg.unpackCommand[kArchiveZip].str(), "unzip -o -j -qq @F -d @I");
  EXPECT_EQ(gConfig.cfg.editorPath.str(), "nano");
}

}  // namespace
