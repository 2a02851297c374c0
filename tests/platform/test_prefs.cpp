/*
 * Checks the preference store through its public calls and, where that is not enough, through the
 * SQLite file beneath it. The store is process-wide, so the fixture closes it around each test and
 * points the default path into a temporary folder, while a captured log lets tests count errors.
 * Most tests follow one path: set values, close or save, open again and compare. Others kill child
 * processes to see what reached the disk, or put damaged files, links and special files where the
 * store should be.
 */
#include "platform/store/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/files.h"
#include "platform/temp_dir.h"

namespace engine {
namespace {

using engine::testing::CharacterDevice;
using engine::testing::StartChild;
using engine::testing::TempDir;
using engine::testing::WaitForChild;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is static, so one left open by earlier code would otherwise stay in use and ignore
    // this test's folder.
    PlayerPrefs::Close();
    // Anything that reaches for the default store lands in the test's folder.
    Files::SetPersistentDataPath(dir_ / "data");
    Log::AddSink(log_);
  }
  void TearDown() override {
    // Closing flushes pending values, so it happens while the folder still exists and while the
    // sink can still record an error.
    PlayerPrefs::Close();
    Log::RemoveSink(log_);
  }

  // Counts the errors since the sink was last cleared; tests with several cases clear it to start
  // each count at zero.
  size_t ErrorCount() const {
    size_t errors = 0;
    for (const auto& entry : log_->entries) errors += entry.level == LogLevel::Error ? 1 : 0;
    return errors;
  }

  // Files in the test folder whose name starts with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::string name = entry.path().filename();
      if (name.rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  // Declared before db_, whose initialiser uses it: members are built in the order of declaration.
  TempDir dir_;
  const std::string db_ = dir_ / "prefs.sqlite";
  std::shared_ptr<CaptureLogSink> log_ = std::make_shared<CaptureLogSink>();
};

bool SameFloat(float a, float b) {
  // A NaN compares unequal even to itself, so two NaNs are accepted as the same whatever their
  // bits.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;  // tells 0 from -0
}

void ExpectValue(const std::string& key, const PlayerPrefs::Value& expected) {
  SCOPED_TRACE("key \"" + key + "\"");
  // A key that is missing would make the reads below return their defaults, so this stops the
  // helper early. It ends the helper alone, not the calling test.
  ASSERT_TRUE(PlayerPrefs::HasKey(key));
  if (const int* i = std::get_if<int>(&expected)) {
    // The default is the complement of the expected value and so can never equal it; a read that
    // falls back to the default cannot pass. The string case does the same by putting "?" in
    // front.
    EXPECT_EQ(PlayerPrefs::GetInt(key, ~*i), *i);
  } else if (const float* f = std::get_if<float>(&expected)) {
    float read = PlayerPrefs::GetFloat(key, 12345.0f);
    EXPECT_TRUE(SameFloat(read, *f)) << read << " instead of " << *f;
  } else {
    const std::string& s = std::get<std::string>(expected);
    EXPECT_EQ(PlayerPrefs::GetString(key, "?" + s), s);
  }
}

void Store(const std::string& key, const PlayerPrefs::Value& value) {
  // The variant holds one type at a time, so exactly one of these three lines takes effect.
  if (const int* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

// Runs SQL on a database file directly, bypassing the store.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the database is closed before the
  // assert, which would return early and leave it open.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Reads the storage class SQLite gave the value, such as "real" or "text", and returns an empty
// string if the key has no row.
std::string StoredType(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
  // Bound with its length rather than as a C string, so a key with a NUL byte inside would be
  // looked up whole.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::string type = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return type;
}

TEST_F(PlayerPrefsTest, ReadsGiveWhatWasSetOrTheCallersDefault) {
  PlayerPrefs::Open(db_);
  // Nothing has been set yet, so the reads below must return the caller's default, or 0, 0.0 and
  // the empty string where none is given.
  EXPECT_FALSE(PlayerPrefs::HasKey("Settings-MaxFPS"));
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS", 60), 60);
  EXPECT_EQ(PlayerPrefs::GetFloat("SRV_Fuel_7"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("Settings-UseImperialSystem"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("Settings-MaxFPS"));  // reading does not create

  PlayerPrefs::SetInt("Settings-MaxFPS", 30);
  PlayerPrefs::SetFloat("SRV_Fuel_7", 0.75f);
  PlayerPrefs::SetString("Settings-UseImperialSystem", "YES");
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS", 60), 30);
  EXPECT_EQ(PlayerPrefs::GetFloat("SRV_Fuel_7", 1.0f), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("Settings-UseImperialSystem", "NO"), "YES");

  // Keys are case-sensitive.
  EXPECT_FALSE(PlayerPrefs::HasKey("settings-maxfps"));
  EXPECT_EQ(PlayerPrefs::GetInt("SETTINGS-MAXFPS", 5), 5);
  // Writing the lower-case key must create a second entry and leave the 30 under the original
  // spelling.
  PlayerPrefs::SetInt("settings-maxfps", 99);
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS"), 30);

  // A read of another type than the key holds gives the default, no conversion.
  EXPECT_EQ(PlayerPrefs::GetFloat("Settings-MaxFPS", -1.5f), -1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Settings-MaxFPS", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("SRV_Fuel_7", 4), 4);
  EXPECT_EQ(PlayerPrefs::GetString("SRV_Fuel_7", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-UseImperialSystem", 4), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("Settings-UseImperialSystem", 2.0f), 2.0f);

  // A set replaces value and type, also across a reopen.
  PlayerPrefs::SetString("Settings-MaxFPS", "60");
  // The text "60" is not turned into a number: the int read gives -7 both now and after the
  // reopen.
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS", -7), -7);
  PlayerPrefs::Close();
  PlayerPrefs::Open(db_);
  EXPECT_EQ(PlayerPrefs::GetString("Settings-MaxFPS"), "60");
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS", -7), -7);
  EXPECT_EQ(ErrorCount(), 0u);
}

// Every value comes back exactly after the store is closed and reopened, and
// keys and values that look like SQL are only data.
TEST_F(PlayerPrefsTest, ValuesRoundTripExactlyThroughTheDatabase) {
  // Picked for what a conversion could lose: NUL bytes (hence the explicit lengths), the sign of
  // zero, infinities, NaN, the smallest and largest floats, and text that looks like a number.
  // 16777217 has no exact float and is rounded to 16777216 before it is stored, so that is the
  // value expected back.
  const std::vector<PlayerPrefs::Entry> entries = {
      {"", std::string("empty key")},
      {std::string("nul\0inside", 10), std::string("and\0here", 8)},
      {"'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {"Robert\"); DROP TABLE prefs;--", 1},
      {"SRV_Designation_41", std::string("Größe ключ 列車 \xF0\x9F\x9A\x82")},
      {"SRV_Fuel_1", 0.1f},
      {"SRV_Fuel_2", 1.0f / 3.0f},
      {"SRV_Fuel_3", -0.0f},
      {"SRV_Fuel_4", FLT_MAX},
      {"SRV_Fuel_5", FLT_TRUE_MIN},
      {"SRV_Fuel_6", std::numeric_limits<float>::infinity()},
      {"SRV_Fuel_7", -std::numeric_limits<float>::infinity()},
      {"SRV_Fuel_8", std::numeric_limits<float>::quiet_NaN()},
      {"SRV_Fuel_9", 16777217.0f},
      {"SRV_Health_NeedRepair_9", std::string("NO")},
      {"Settings-MaxFPS", INT_MAX},
      {"Settings-QualityLevel", INT_MIN},
      {"number-like-text", std::string("123")},
      {"real-like-text", std::string("1.5e3")},
      {"long-text", std::string(100000, 'k')},
      {"zero", 0},
  };
  PlayerPrefs::Open(db_);
  for (const auto& entry : entries) Store(entry.key, entry.value);
  // This pass reads the values before the store is closed; the same loop after the reopen shows
  // what the database kept.
  for (const auto& entry : entries) ExpectValue(entry.key, entry.value);
  PlayerPrefs::Close();  // flushes without an explicit Save
  // Looks into the file over a separate connection, so it has to come after Close has written the
  // values. The text "123" must stay text and not become a number.
  EXPECT_EQ(StoredType(db_, "SRV_Fuel_2"), "real");
  EXPECT_EQ(StoredType(db_, "number-like-text"), "text");

  PlayerPrefs::Open(db_);
  for (const auto& entry : entries) ExpectValue(entry.key, entry.value);

  // The snapshot lists every key once, sorted, with its type.
  auto snapshot = PlayerPrefs::Snapshot();
  ASSERT_EQ(snapshot.size(), entries.size());
  // Strictly ascending keys rule out duplicates, and with equal sizes and each entry found below,
  // the snapshot has exactly the stored keys.
  for (size_t i = 0; i + 1 < snapshot.size(); ++i) EXPECT_LT(snapshot[i].key, snapshot[i + 1].key);
  for (const auto& entry : entries) {
    auto it = std::find_if(snapshot.begin(), snapshot.end(), [&](const auto& e) { return e.key == entry.key; });
    ASSERT_NE(it, snapshot.end());
    // Compares the types alone; the values themselves were checked by ExpectValue above.
    EXPECT_STREQ(PrefTypeName(it->value), PrefTypeName(entry.value)) << entry.key;
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(PlayerPrefsTest, UsedWithoutOpenItLivesInThePersistentDataPath) {
  // No Open comes before this: the first access opens the default store by itself, and Path() then
  // tells where.
  PlayerPrefs::SetInt("APP_Runs", 3);
  EXPECT_EQ(PlayerPrefs::Path(), dir_ / "data/prefs.sqlite");
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  EXPECT_TRUE(Files::Exists(dir_ / "data/prefs.sqlite"));
  // The read after Close opens the default store again and finds the saved value.
  EXPECT_EQ(PlayerPrefs::GetInt("APP_Runs"), 3);
}

// Another process sees only what was flushed: by Save, or by a normal exit.
TEST_F(PlayerPrefsTest, OnlyFlushedValuesSurviveTheProcess) {
  PlayerPrefs::Open(db_);
  PlayerPrefs::SetString("Before", "kept");
  // Closed before the child starts, so parent and child do not work on the same open database.
  PlayerPrefs::Close();

  pid_t killed = StartChild([&] {
    PlayerPrefs::Open(db_);
    PlayerPrefs::SetInt("InGameFinancials_BankBalance", 1500);
    PlayerPrefs::SetString("Settings-EnableCarsOnTheRoad", "YES");
    PlayerPrefs::Save();
    // Set after the Save and lost with the kill, so the parent must read 1500 and not 9999.
    PlayerPrefs::SetInt("InGameFinancials_BankBalance", 9999);
    PlayerPrefs::SetFloat("SRV_Fuel_3", 0.5f);
    ::raise(SIGKILL);
  });
  int status = WaitForChild(killed);
  // SIGKILL cannot be caught and runs no exit code, so nothing can flush after the Save. Checking
  // the status makes sure the child ended that way and not earlier by itself.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  PlayerPrefs::Open(db_);
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_BankBalance"), 1500);
  EXPECT_EQ(PlayerPrefs::GetString("Settings-EnableCarsOnTheRoad"), "YES");
  // This key was first set after the Save, so it must be missing altogether and not just hold an
  // old value.
  EXPECT_FALSE(PlayerPrefs::HasKey("SRV_Fuel_3"));
  EXPECT_EQ(PlayerPrefs::GetString("Before"), "kept");
  PlayerPrefs::Close();

  pid_t exited = StartChild([&] {
    PlayerPrefs::Open(db_);
    PlayerPrefs::SetInt("InGameFinancials_BankBalance", 2500);
    PlayerPrefs::SetFloat("SRV_Fuel_3", 0.25f);
    // Unlike the kill, std::exit runs exit handlers and static destructors, which is the chance
    // for the store to flush.
    std::exit(0);  // no Save: the store flushes as the program ends
  });
  status = WaitForChild(exited);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  PlayerPrefs::Open(db_);
  EXPECT_EQ(PlayerPrefs::GetInt("InGameFinancials_BankBalance"), 2500);
  EXPECT_EQ(PlayerPrefs::GetFloat("SRV_Fuel_3"), 0.25f);
  // The second child did not touch this key, so its flush must have kept what was already in the
  // file.
  EXPECT_EQ(PlayerPrefs::GetString("Settings-EnableCarsOnTheRoad"), "YES");
  EXPECT_EQ(ErrorCount(), 0u);
}

// One Save is one transaction: a process killed while saving leaves all of
// that save's keys or none of them.
TEST_F(PlayerPrefsTest, KilledSaveLeavesAllOrNothingOfIt) {
  constexpr int kKeys = 200;
  const int sleepsMs[] = {1, 10, 40};
  for (int sleepMs : sleepsMs) {
    // Through this pipe the child reports that its first save is done; a kill before that could
    // find no keys at all.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = StartChild([&] {
      ::close(ready[0]);
      PlayerPrefs::Open(db_);
      for (int round = 1;; ++round) {
        // All keys of a round get the same number, so a half-written save would show as two
        // different numbers in the file.
        for (int k = 0; k < kKeys; ++k) PlayerPrefs::SetInt("QVR_Region_" + std::to_string(k), round);
        PlayerPrefs::Save();
        // One byte after the first round is enough, and later rounds run on without waiting for
        // the parent. A failed write ends the child with _exit, skipping the exit handlers.
        if (round == 1 && ::write(ready[1], "x", 1) != 1) ::_exit(2);
      }
    });
    ::close(ready[1]);
    char signal = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // fails instead of blocking.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    // Different waits let the kill land at different points of the endless saving.
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    ::kill(child, SIGKILL);
    WaitForChild(child);

    PlayerPrefs::Open(db_);
    // The first key tells which round survived; it is at least 1 because that save was confirmed,
    // and the other 199 keys must carry the same number.
    int round = PlayerPrefs::GetInt("QVR_Region_0");
    EXPECT_GE(round, 1);
    for (int k = 1; k < kKeys; ++k) ASSERT_EQ(PlayerPrefs::GetInt("QVR_Region_" + std::to_string(k)), round) << k;
    PlayerPrefs::Close();
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

// A file that is not a readable preference database is renamed aside, never
// overwritten, and a fresh store takes its place.
TEST_F(PlayerPrefsTest, UnreadableStoreIsMovedAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string garbage;
         while (garbage.size() < 8192) garbage += "this is no database \x01\x02\xff ";
         ASSERT_TRUE(Files::WriteAllBytesAtomic(path, garbage));
       }},
      {"damaged pages",
       [](const std::string& path) {
         // 300 rows with 500 hex characters each make the file far larger than the three 4096-byte
         // blocks needed below.
         RunSql(path,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO prefs SELECT 'key' || i, 2, hex(randomblob(250)) FROM n;");
         auto bytes = Files::ReadAllBytes(path);
         ASSERT_TRUE(bytes && bytes->size() > 3 * 4096);
         // The first 4096 bytes, with SQLite's file header, stay intact, so the file still looks
         // like a database and the damage shows up only when its content is read.
         for (size_t i = 4096; i < 3 * 4096; ++i) (*bytes)[i] = static_cast<char>(0xA5);
         ASSERT_TRUE(Files::WriteAllBytesAtomic(path, *bytes));
       }},
      {"other columns", [](const std::string& path) { RunSql(path, "CREATE TABLE prefs (name TEXT, v INTEGER);"); }},
      {"other tables", [](const std::string& path) { RunSql(path, "CREATE TABLE saves (slot INTEGER);"); }},
      {"value of the wrong type",
       [](const std::string& path) {
         RunSql(path,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                "INSERT INTO prefs VALUES ('Settings-MaxFPS', 0, 'sixty');");
       }},
      {"unknown kind",
       [](const std::string& path) {
         RunSql(path,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                "INSERT INTO prefs VALUES ('Settings-MaxFPS', 7, 60);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so the search below can find just the file this case moved
    // aside.
    TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    c.make(path);
    auto original = Files::ReadAllBytes(path);
    ASSERT_TRUE(original.has_value());
    // Building the broken file must not count towards the errors expected from Open.
    log_->Clear();

    PlayerPrefs::Open(path);
    std::vector<std::string> moved;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0) moved.push_back(entry.path());
    ASSERT_EQ(moved.size(), 1u);
    // Compared with the bytes read before Open, so any repair or write to the old file would be
    // noticed.
    EXPECT_EQ(Files::ReadAllBytes(moved[0]), original);  // moved, not rewritten
    // A single error is logged, and it names both the store's path and the new place, so the old
    // data can be found.
    ASSERT_EQ(ErrorCount(), 1u);
    const std::string& line = log_->entries.back().message;
    EXPECT_NE(line.find("\"" + path + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + moved[0] + "\""), std::string::npos) << line;

    // The fresh store is empty and works.
    EXPECT_TRUE(PlayerPrefs::Snapshot().empty());
    PlayerPrefs::SetInt("Settings-MaxFPS", 45);
    PlayerPrefs::Close();
    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS"), 45);
    // Opening the fresh store again must not move it aside too, so the count stays at one.
    EXPECT_EQ(ErrorCount(), 1u);
    PlayerPrefs::Close();
  }
}

// A store that cannot be opened for another reason than its contents is left
// alone; the game keeps its values in memory for the run.
TEST_F(PlayerPrefsTest, UnopenableStoreIsLeftAloneAndWorksInMemory) {
  // A directory cannot be opened as a database, yet it says nothing about broken contents, so it
  // must not be renamed.
  ASSERT_TRUE(Files::CreateDirectories(db_));  // a directory where the file should be
  PlayerPrefs::Open(db_);
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(db_));
  EXPECT_TRUE(FilesStartingWith("prefs.sqlite.broken-").empty());

  PlayerPrefs::SetString("OneTimeShow_Intro", "SHOWEN");
  EXPECT_EQ(PlayerPrefs::GetString("OneTimeShow_Intro"), "SHOWEN");
  PlayerPrefs::Save();
  // One error came from Open and one from this Save. Setting and reading values in between logs
  // nothing.
  EXPECT_EQ(ErrorCount(), 2u);  // the values could not be saved
}

// The store's file follows the rule of every file the game writes: a link is
// followed and stays a link, and a target that is not a regular file is
// refused before SQLite could open it (a FIFO would block, a device would be
// written through).
TEST_F(PlayerPrefsTest, StoreIsOnlyARegularFileReachedThroughLinks) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns the store's path
    bool opens;
    const char* why;  // in the error of a refused store
  };
  // Uses EXPECT because a gtest ASSERT returns without a value and so does not fit a function that
  // returns the path. A relative target is resolved from the link's own folder.
  auto link = [](const TempDir& dir, const std::string& target) {
    EXPECT_EQ(::symlink(target.c_str(), (dir / "prefs.sqlite").c_str()), 0);
    return dir / "prefs.sqlite";
  };
  const Case cases[] = {
      {"missing file", [](const TempDir& dir) { return dir / "prefs.sqlite"; }, true, ""},
      {"link to a store",
       [&](const TempDir& dir) {
         // Leaves a known key in the real file, which later proves that the link was followed and
         // not replaced by an empty store.
         PlayerPrefs::Open(dir / "real.sqlite");
         PlayerPrefs::SetInt("Settings-MaxFPS", 30);
         PlayerPrefs::Close();
         return link(dir, "real.sqlite");
       },
       true, ""},
      {"dangling link", [&](const TempDir& dir) { return link(dir, "real.sqlite"); }, true, ""},
      {"directory",
       [](const TempDir& dir) {
         EXPECT_TRUE(Files::CreateDirectories(dir / "prefs.sqlite"));
         return dir / "prefs.sqlite";
       },
       false, "a directory"},
      {"FIFO",
       [](const TempDir& dir) {
         EXPECT_EQ(::mkfifo((dir / "prefs.sqlite").c_str(), 0644), 0);
         return dir / "prefs.sqlite";
       },
       false, "a FIFO"},
      {"character device", [](const TempDir& dir) { return CharacterDevice(dir, "device"); }, false,
       "a character device"},
      {"link to a character device",
       [&](const TempDir& dir) {
         const std::string device = CharacterDevice(dir, "device");
         // An empty path passes on that no device could be made, and the loop then skips the case.
         return device.empty() ? device : link(dir, device);
       },
       false, "a character device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.make(dir);
    if (path.empty()) continue;  // no device node could be made
    // Zeroed, because lstat fails for the missing file and leaves it as it is; the link check
    // below is then simply false. lstat describes a link itself and not its target.
    struct stat before {};
    ::lstat(path.c_str(), &before);
    log_->Clear();

    PlayerPrefs::Open(path);
    // The path is reported as it was given, even when a link leads elsewhere.
    EXPECT_EQ(PlayerPrefs::Path(), path);
    PlayerPrefs::SetInt("Settings-Quality", 2);
    PlayerPrefs::Save();
    if (c.opens) {
      EXPECT_EQ(ErrorCount(), 0u);
      PlayerPrefs::Close();
      PlayerPrefs::Open(path);
      EXPECT_EQ(PlayerPrefs::GetInt("Settings-Quality"), 2);
      // Only the case that stored this key beforehand may have it; the new stores must start
      // without it.
      EXPECT_EQ(PlayerPrefs::HasKey("Settings-MaxFPS"), std::string(c.name) == "link to a store");
      PlayerPrefs::Close();
      if (S_ISLNK(before.st_mode)) {
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_TRUE(S_ISLNK(after.st_mode));  // the link is kept, its file updated
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "real.sqlite"));
      }
    } else {
      // Refused once on open, and the values set stay in memory unsaved.
      EXPECT_EQ(PlayerPrefs::GetInt("Settings-Quality"), 2);
      // One error from Open and one from Save. The first is the refusal, which has to name the
      // path and the kind of file found.
      ASSERT_EQ(ErrorCount(), 2u);
      const std::string& line = log_->entries.front().message;
      EXPECT_NE(line.find("\"" + path + "\""), std::string::npos) << line;
      EXPECT_NE(line.find(c.why), std::string::npos) << line;
      PlayerPrefs::Close();
      struct stat after {};
      ASSERT_EQ(::lstat(path.c_str(), &after), 0);
      // Same type and permissions, same inode and same device number: the node was neither
      // replaced nor recreated.
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    // Holds for every case, opened or refused: none of these stores has bad contents, so nothing
    // may be moved aside.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();
  }
  // After all cases the system's own device must still be a character device and not a regular
  // file put in its place.
  struct stat full {};
  EXPECT_EQ(::stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode));
}

// A broken store reached through a link is moved aside beside its file; the
// link stays and leads to the fresh store.
TEST_F(PlayerPrefsTest, BrokenStoreBehindALinkIsMovedAsideBesideItsFile) {
  const std::string real = dir_ / "real.sqlite";
  const std::string garbage(8192, '\x5a');
  ASSERT_TRUE(Files::WriteAllBytesAtomic(real, garbage));
  // The target is relative, so it is found beside the link in the same folder.
  ASSERT_EQ(::symlink("real.sqlite", db_.c_str()), 0);

  PlayerPrefs::Open(db_);
  EXPECT_EQ(ErrorCount(), 1u);
  // The new name is built from the real file and not from the link, and the check further down
  // makes sure nothing was moved under the link's name.
  const auto moved = FilesStartingWith("real.sqlite.broken-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(Files::ReadAllBytes(moved[0]), garbage);
  EXPECT_TRUE(FilesStartingWith("prefs.sqlite.broken-").empty());
  PlayerPrefs::SetInt("Settings-MaxFPS", 45);
  PlayerPrefs::Close();

  EXPECT_TRUE(std::filesystem::is_symlink(db_));
  // symlink_status does not follow links, so this shows that the fresh store is itself a regular
  // file at the target's place.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(real)));
  PlayerPrefs::Open(db_);
  EXPECT_EQ(PlayerPrefs::GetInt("Settings-MaxFPS"), 45);
  // Still the one error from the first Open: the reopen through the link found a store it could
  // read.
  EXPECT_EQ(ErrorCount(), 1u);
}

}  // namespace
}  // namespace engine
