/*
 * Checks how preferences are held in memory, saved to prefs.json and read back, and how files are
 * written and the data folder is found. Tests open Preferences on a private temporary folder with
 * a fixed date, change values, then inspect the folder or open a second object on it. Saving is
 * reached in three ways: a direct Save, SaveIfDue with times the test makes up, and the end of the
 * object's life, which is why some objects sit in inner blocks. Trouble is staged with planted
 * files, forced write failures and missing or read-only folders.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/platform/files.h"
#include "support/world_test.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A folder of its own for each test, gone afterwards.
class PreferencesTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side apart, and the counter, shared by all
  // instances, keeps tests within one process apart.
  PreferencesTest() : _folder(fs::temp_directory_path() / fmt::format("prefs-test-{}-{}", ::getpid(), ++_made)) {
    fs::create_directories(_folder);
  }
  ~PreferencesTest() override { fs::remove_all(_folder); }

  const fs::path& Folder() const { return _folder; }
  // Sorted because a directory is listed in no particular order, while the tests compare with
  // fixed lists.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Fixed so that the name of a damaged file can be spelled out: 10:00 on 31 January 2030 becomes
  // the ending 2030-01-31T10-00-00.
  static inline const Clock::Date kToday =
      std::chrono::sys_days{std::chrono::year{2030} / 1 / 31} + std::chrono::hours(10);

 private:
  static inline int _made = 0;
  fs::path _folder;
};

TEST_F(PreferencesTest, AReadOfAnotherTypeGivesTheDefault) {
  Preferences prefs;
  prefs.SetInt("count", 3);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("name", "Mo");
  EXPECT_EQ(prefs.GetInt("count", -1), 3);
  // Numbers are not converted between types: the int 3 read as a float gives the default.
  EXPECT_EQ(prefs.GetFloat("count", -1), -1);
  EXPECT_EQ(prefs.GetString("count", "none"), "none");
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_EQ(prefs.GetInt("volume", 7), 7);
  EXPECT_EQ(prefs.GetString("name"), "Mo");
  EXPECT_EQ(prefs.GetInt("name", 7), 7);
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);

  // A key holds one value: writing another type replaces it.
  prefs.SetString("count", "");
  // The empty string has taken the place of the int 3, so the read falls back to 0, the default
  // when none is passed. The key still exists, since an empty value is not a missing one.
  EXPECT_EQ(prefs.GetInt("count"), 0);
  EXPECT_TRUE(prefs.HasKey("count"));
  prefs.DeleteKey("count");
  EXPECT_FALSE(prefs.HasKey("count"));
  // NaN is refused before anything is stored, so the earlier 0.5 stays.
  EXPECT_THROW(prefs.SetFloat("volume", std::nanf("")), std::invalid_argument);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
}

TEST_F(PreferencesTest, ValuesSurviveTheDiskExactly) {
  {
    Preferences prefs;
    prefs.Open(Folder(), kToday);
    // A float cannot hold this number and would round it to -2147483648, so a detour through float
    // would show.
    prefs.SetInt("negative", -2147483647);
    prefs.SetFloat("tenth", 0.1f);
    prefs.SetFloat("whole", 2.0f);
    prefs.SetString("text", "Grüße, \"yard\"\n");
    prefs.SetString("empty", "");
  }  // saved at the end
  Preferences again;
  again.Open(Folder(), kToday);
  EXPECT_EQ(again.GetInt("negative"), -2147483647);
  EXPECT_EQ(again.GetFloat("tenth"), 0.1f);
  // The file has to keep 2.0 apart from 2. If it came back as an int, this read would give -1 and
  // the next one 2.
  EXPECT_EQ(again.GetFloat("whole", -1), 2.0f);
  EXPECT_EQ(again.GetInt("whole", -1), -1);
  EXPECT_EQ(again.GetString("text"), "Grüße, \"yard\"\n");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.Values().size(), 5u);
  EXPECT_FALSE(again.HasUnsavedChanges());
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, AChangeWaitsHalfASecondThenReachesTheDisk) {
  Preferences prefs;
  prefs.Open(Folder(), kToday);
  prefs.SetInt("level", 4);
  // SetInt is given no time, so the half second counts from the first SaveIfDue after the change:
  // 10.0 + 0.5 makes the write due at 10.5, and 10.4 is too early.
  prefs.SaveIfDue(10.0);
  prefs.SaveIfDue(10.4);
  EXPECT_FALSE(fs::exists(prefs.File()));
  prefs.SetInt("level", 5);  // a later change does not put the write off
  prefs.SaveIfDue(10.5);
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  EXPECT_EQ(Preferences::Decode(*ReadWholeFile(prefs.File()))->at("level"), PreferenceValue(5));

  // Writing what is already there changes nothing.
  prefs.SetInt("level", 5);
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideWithTheDateAndTheGameStartsAfresh) {
  // In order: an object cut short, valid JSON that is not an object, an empty file, bytes that are
  // not JSON, and a number beyond even a double, which spoils the whole file and not just its key.
  const std::vector<std::string> damaged = {"{\"level\": 4", "[1, 2]", "", "\x01\x02 not json", "{\"far\": 1e400}"};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    // Emptied each round, or the file set aside in the round before would hold the name and the
    // new one would get a number at its end.
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    ASSERT_TRUE(WriteFileSafely(Folder() / "prefs.json", text));
    Preferences prefs;
    prefs.Open(Folder(), kToday);
    EXPECT_TRUE(prefs.Values().empty());
    prefs.SetInt("level", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"prefs.json", "prefs.json.damaged-2030-01-31T10-00-00"}));
    EXPECT_EQ(ReadWholeFile(Folder() / "prefs.json.damaged-2030-01-31T10-00-00"), text);
  }
  // A second damaged file on the same day keeps the first one too.
  ASSERT_TRUE(WriteFileSafely(Folder() / "prefs.json", "{"));
  Preferences prefs;
  prefs.Open(Folder(), kToday);
  // The date is the same as in the loop, so the name is taken and -2 is added. There is no
  // prefs.json, because the bad one was moved away and nothing has been saved since.
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"prefs.json.damaged-2030-01-31T10-00-00",
                                                       "prefs.json.damaged-2030-01-31T10-00-00-2"}));
}

// A hand-edited value costs that key alone: the rest of the player's progress is read, and written back as it was.
TEST_F(PreferencesTest, AValueNoPreferenceCanHoldIsDroppedAlone) {
  // The ints sit one past each end of the 32-bit range, and 1e39 is above the largest float, about
  // 3.4028e38. Of the eleven keys, seven are dropped and four kept, among them the lowest int
  // itself.
  ASSERT_TRUE(WriteFileSafely(Folder() / "prefs.json", R"({
    "TICKET_KEY": 12, "beyond float": 1e39, "beyond int": 2147483648, "below int": -2147483649,
    "on": true, "list": [1], "map": {"a": 1}, "nothing": null,
    "lowest": -2147483648, "largest float": 3.4e38, "name": "Mo"})"));
  {
    Preferences prefs;
    prefs.Open(Folder(), kToday);
    const std::map<std::string, PreferenceValue, std::less<>> kept = {{"TICKET_KEY", PreferenceValue(12)},
                                                                      {"largest float", PreferenceValue(3.4e38f)},
                                                                      {"lowest", PreferenceValue(INT32_MIN)},
                                                                      {"name", PreferenceValue("Mo")}};
    EXPECT_EQ(prefs.Values(), kept);
    // A real change, so there is something to write when the block ends.
    prefs.SetInt("TICKET_KEY", 13);
  }
  Preferences again;
  again.Open(Folder(), kToday);
  EXPECT_EQ(again.GetInt("TICKET_KEY"), 13);
  EXPECT_EQ(again.GetFloat("largest float"), 3.4e38f);
  EXPECT_EQ(again.Values().size(), 4u);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, AnOverlargeFileIsSetAsideUnread) {
  {
    // Well-formed JSON, so size alone condemns it: the text around the name adds 12 bytes to a
    // value that already fills the limit. The inner block closes the stream, which puts all of it
    // on disk before Open looks.
    std::ofstream huge(Folder() / "prefs.json");
    huge << R"({"name": ")" << std::string(Preferences::kMaxFileBytes, 'x') << R"("})";
  }
  Preferences prefs;
  prefs.Open(Folder(), kToday);
  EXPECT_TRUE(prefs.Values().empty());
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"prefs.json.damaged-2030-01-31T10-00-00"});
}

// A full disk is tried again less and less often: after refusals at 0.5, 1.5 and 3.5 s the next try waits 4 s, so
// a disk freed at 4 s takes the changes only then.
TEST_F(PreferencesTest, ARefusedWriteIsRetriedLessAndLessOften) {
  Preferences prefs;
  prefs.Open(Folder(), kToday);
  prefs.SetInt("level", 1);
  FailWritesAt(WriteStep::Write);
  double now = 0;
  // Steps a made-up clock at 30 frames a second. It carries on from where the last call stopped,
  // so the arguments are points in time and not durations.
  const auto runUntil = [&](double end) {
    for (; now < end; now += 1.0 / 30) prefs.SaveIfDue(now);
  };
  runUntil(4);
  FailWritesAt(std::nullopt);
  // The disk works again from 4 s, but the third refusal at 3.5 s put the next try at 7.5 s, so at
  // 7.3 s the change is still waiting.
  runUntil(7.3);
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  runUntil(8);
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  EXPECT_EQ(Preferences::Decode(*ReadWholeFile(prefs.File()))->at("level"), PreferenceValue(1));

  // Once the disk takes changes again, the next one waits only the usual half second.
  prefs.SetInt("level", 2);
  // Had the long wait survived the success, 0.6 s would not be enough.
  runUntil(now + 0.6);
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, AFailedWriteSaysWhichStepFailedAndLeavesTheOldFile) {
  ASSERT_TRUE(WriteFileSafely(Folder() / "kept.txt", "old"));
  EXPECT_EQ(ReadWholeFile(Folder() / "kept.txt"), "old");

  // The parent folders do not exist and are not made, so the very first step fails and the message
  // names it.
  const FileWriteResult missingFolder = WriteFileSafely(Folder() / "no/such/folder.txt", "new");
  EXPECT_FALSE(missingFolder);
  EXPECT_NE(missingFolder.Error.find("could not create"), std::string::npos) << missingFolder.Error;

  // Preferences that cannot be written stay unsaved, to be tried again.
  Preferences prefs;
  prefs.Open(Folder() / "gone", kToday);
  prefs.SetInt("level", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.HasUnsavedChanges());

  // Permissions do not bind the superuser, so the rest would prove nothing. The skip leaves the
  // test here, after the checks that work for anyone.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  ::chmod(Folder().c_str(), 0555);
  // The result is kept and checked later, so the folder is writable again before any check. Left
  // read-only, it could not be cleared away by the fixture.
  const FileWriteResult readOnly = WriteFileSafely(Folder() / "kept.txt", "new");
  ::chmod(Folder().c_str(), 0755);
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(ReadWholeFile(Folder() / "kept.txt"), "old");
  // The refused write left no half-written helper file either.
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"kept.txt"});
}

TEST_F(PreferencesTest, TheDataFolderFollowsTheOverrideThenXdgThenHome) {
  // Runs DataFolder under the given variables, a null pointer meaning unset, and puts the old
  // values back. An empty result means that it threw.
  const auto withEnvironment = [&](const char* dataHome, const char* home) {
    // Copied into strings, because the pointer from getenv may no longer be valid once setenv has
    // run.
    const std::string oldDataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    dataHome ? setenv("XDG_DATA_HOME", dataHome, 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home, 1) : unsetenv("HOME");
    std::optional<fs::path> found;
    try {
      found = DataFolder();
    } catch (const std::runtime_error&) {
    }
    setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
    return found;
  };
  const std::string xdg = (Folder() / "xdg").string(), home = (Folder() / "home").string();
  EXPECT_EQ(withEnvironment(xdg.c_str(), home.c_str()), Folder() / "xdg/tumbleyard");
  EXPECT_EQ(withEnvironment(nullptr, home.c_str()), Folder() / "home/.local/share/tumbleyard");
  // A relative XDG_DATA_HOME counts as unset, so the home folder decides.
  EXPECT_EQ(withEnvironment("relative/ignored", home.c_str()), Folder() / "home/.local/share/tumbleyard");
  EXPECT_EQ(withEnvironment(nullptr, nullptr), std::nullopt);
  EXPECT_TRUE(fs::is_directory(Folder() / "xdg/tumbleyard"));
  // A folder given by the caller is used as it is, with no game name added.
  EXPECT_EQ(DataFolder(Folder() / "given"), Folder() / "given");

  // A plain file stands where the folder should be, so no folder can be made there.
  ASSERT_TRUE(WriteFileSafely(Folder() / "file", ""));
  EXPECT_THROW(DataFolder(Folder() / "file"), std::runtime_error);
}

using WorldPreferences = WorldTest;

TEST_F(WorldPreferences, TheWorldHasOneSetOfPreferences) {
  // Written through one way of access and read through the other, so both must reach the same
  // object. It was never opened on a folder, hence the empty file path.
  Prefs().SetInt("TICKET_KEY", 2);
  EXPECT_EQ(SystemOf<Preferences>().GetInt("TICKET_KEY", 0), 2);
  EXPECT_TRUE(Prefs().File().empty());
}

}  // namespace
}  // namespace engine
