/*
 * Tests the rule that keeps certain directories from being used as the work directory. One test
 * hands RefuseAsWorkDirectory a set of guarded directories built by hand and compares the reason
 * it gives for many spellings of a path. The other sets HOME and checks that
 * CurrentProtectedDirectories gathers the same four places from the running configuration.
 */
#include "config/work_directory_rule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system.h"
#include "setup_home.h"

namespace {

using WorkDirectoryRuleTest = SetupHome;

// HOME for one test.
class HomeGuard {
 public:
  // wasSet_ must stay declared before old_: GetEnv writes it while old_ is being initialised, and
  // in the other order the default false would then overwrite the answer.
  explicit HomeGuard(const std::string& home) : old_(platform::GetEnv("HOME", &wasSet_)) {
    platform::SetEnv("HOME", home);
  }
  // A HOME that was unset is unset again, not left as an empty string.
  ~HomeGuard() {
    if (wasSet_)
      platform::SetEnv("HOME", old_);
    else
      platform::UnsetEnv("HOME");
  }

 private:
  bool wasSet_ = false;
  std::string old_;
};

TEST_F(WorkDirectoryRuleTest, RefusesEveryPlaceWhoseFilesAreNotForErasing) {
  const std::string user = home_ + "user/";
  platform::MakeDirectory(user);
  platform::MakeDirectory(user + "WORK");
  // The link gives the home directory a second name, so a plain comparison of path texts would
  // miss it.
  std::filesystem::create_directory_symlink(user, home_ + "to-user");
  ProtectedDirectories guarded{user, home_, down_, up_};
  struct Case {
    std::string path;
    WorkDirRefusal refusal;
  };
  // Only a guarded directory itself is refused, not what lies below it: user + "WORK/" passes
  // although it is inside both user and home_. NEW/ is not made here and passes too.
  const Case cases[] = {
      {"/", WorkDirRefusal::kRoot},
      {"/../", WorkDirRefusal::kRoot},
      {user, WorkDirRefusal::kHome},
      {user.substr(0, user.size() - 1), WorkDirRefusal::kHome},
      {home_ + "to-user/", WorkDirRefusal::kHome},
      {user + "WORK/../", WorkDirRefusal::kHome},
      {home_, WorkDirRefusal::kConfigDirectory},
      {"./", WorkDirRefusal::kConfigDirectory},  // relative: the configuration directory
      {"", WorkDirRefusal::kConfigDirectory},
      {down_, WorkDirRefusal::kDownloadDirectory},
      {up_, WorkDirRefusal::kUploadDirectory},
      {user + "WORK/", WorkDirRefusal::kNone},
      {work_, WorkDirRefusal::kNone},
      {home_ + "NEW/", WorkDirRefusal::kNone},
      {"WORK/", WorkDirRefusal::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefuseAsWorkDirectory(c.path, guarded), c.refusal) << '"' << c.path << '"';
}

TEST_F(WorkDirectoryRuleTest, TheDirectoriesOfThisRun) {
  HomeGuard guard(home_ + "user");
  ProtectedDirectories guarded = CurrentProtectedDirectories();
  EXPECT_EQ(guarded.home, home_ + "user");
  EXPECT_EQ(guarded.configDirectory, home_);
  EXPECT_EQ(guarded.downloadDirectory, down_);
  EXPECT_EQ(guarded.uploadDirectory, up_);
  for (WorkDirRefusal r :
       {WorkDirRefusal::kRoot, WorkDirRefusal::kHome, WorkDirRefusal::kConfigDirectory,
        WorkDirRefusal::kDownloadDirectory, WorkDirRefusal::kUploadDirectory})
    EXPECT_NE(WorkDirRefusalText(r), nullptr);
  // A null text stands for an accepted directory.
  EXPECT_EQ(WorkDirRefusalText(WorkDirRefusal::kNone), nullptr);
}

}  // namespace
