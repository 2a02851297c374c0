#include "platform/store/prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/files.h"

// Storage: one table, one row per key, with the value's type beside it.
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)
//
// `value` has no declared type on purpose: a typed column would apply its
// affinity and, for example, turn the string "123" into an integer. kind is
// the index of the value's alternative in PlayerPrefs::Value (0 int, 1 float,
// 2 string). Floats are stored as REAL (a double holds every float exactly);
// SQLite stores NaN as NULL, so a NaN comes back as the quiet NaN.
//
// Journal: write-ahead log (journal_mode=WAL) with synchronous=FULL. A
// commit is then atomic and on disk when COMMIT returns, at the cost of one
// fsync of the log: every delivery flushes, and a rollback journal's commit
// takes three to five. The log and its index sit beside the database
// ("-wal", "-shm") and stay there between runs; closing folds the log back
// in, a killed run's log is played back at the next open, and a broken store
// is moved aside together with both.

namespace engine {
namespace {

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

struct Slot {
  PlayerPrefs::Value value;
  bool dirty = false;  // set since the last successful flush
};

struct Store {
  bool open = false;
  std::string path;
  sqlite3* db = nullptr;  // null while open when the file could not be used
  std::map<std::string, Slot, std::less<>> values;
  bool flushAtExitRegistered = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  bool ok() const { return rc_ == SQLITE_OK; }
  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Why a store could not be loaded. `broken` means the file itself is unusable
// (not a database, corrupt, or not our schema) and must be moved aside;
// otherwise the file is left alone (locked, unreadable directory, ...).
struct Problem {
  bool broken = false;
  std::string why;
};

Problem SqliteProblem(sqlite3* db, int rc) {
  int primary = rc & 0xff;
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT, why};
}

Problem SchemaProblem(std::string why) { return {true, std::move(why)}; }

std::optional<Problem> Exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return SqliteProblem(db, rc);
  return std::nullopt;
}

std::optional<Problem> CheckSchema(sqlite3* db) {
  Statement columns(db, "PRAGMA table_info(prefs)");
  if (!columns.ok()) return SqliteProblem(db, columns.prepareResult());
  std::vector<std::string> names;
  int rc;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(columns.get(), 1);
    names.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
  }
  if (rc != SQLITE_DONE) return SqliteProblem(db, rc);
  if (names == std::vector<std::string>{"key", "kind", "value"}) return std::nullopt;
  if (!names.empty()) return SchemaProblem("the prefs table has other columns");

  Statement objects(db, "SELECT count(*) FROM sqlite_master");
  if (!objects.ok()) return SqliteProblem(db, objects.prepareResult());
  rc = sqlite3_step(objects.get());
  if (rc != SQLITE_ROW) return SqliteProblem(db, rc);
  if (sqlite3_column_int64(objects.get(), 0) != 0) return SchemaProblem("it holds other tables and no prefs table");
  return Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
}

std::optional<PlayerPrefs::Value> ReadValue(sqlite3_stmt* row) {
  int kind = sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int(row, 1) : -1;
  int type = sqlite3_column_type(row, 2);
  switch (kind) {
    case kKindInt: {
      sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) return std::nullopt;
      return PlayerPrefs::Value(static_cast<int>(v));
    }
    case kKindFloat:
      if (type == SQLITE_NULL) return PlayerPrefs::Value(std::nanf(""));
      if (type != SQLITE_FLOAT) return std::nullopt;
      return PlayerPrefs::Value(static_cast<float>(sqlite3_column_double(row, 2)));
    case kKindString: {
      if (type != SQLITE_TEXT) return std::nullopt;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      return PlayerPrefs::Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
    }
    default:
      return std::nullopt;
  }
}

std::optional<Problem> Load(sqlite3* db, std::map<std::string, Slot, std::less<>>& values) {
  // The first statement reads the file header, so a file that is not a
  // database fails here. It changes nothing: a store that turns out broken
  // is moved aside exactly as it was found.
  if (auto problem = Exec(db, "PRAGMA schema_version")) return problem;
  if (auto problem = Exec(db, "PRAGMA synchronous=FULL")) return problem;
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return SqliteProblem(db, check.prepareResult());
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return SqliteProblem(db, rc);
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
    if (text != "ok") {
      // The report lists every damaged page; the first lines are enough.
      for (char& c : text)
        if (c == '\n') c = ' ';
      if (text.size() > 160) text = text.substr(0, 160) + "...";
      return Problem{true, "integrity check: " + text};
    }
  }
  if (auto problem = CheckSchema(db)) return problem;

  Statement rows(db, "SELECT key, kind, value FROM prefs");
  if (!rows.ok()) return SqliteProblem(db, rows.prepareResult());
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) return SchemaProblem("a key is not text");
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
    std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
    auto value = ReadValue(rows.get());
    if (!value) return SchemaProblem("the value of \"" + key + "\" is not a valid int, float or string");
    values.insert_or_assign(std::move(key), Slot{std::move(*value), false});
  }
  if (rc != SQLITE_DONE) return SqliteProblem(db, rc);
  if (auto problem = Exec(db, "PRAGMA journal_mode=WAL")) return problem;
  // A log that grows makes each commit's fsync record a new file size as
  // well, which costs about as much again. So the log is kept short (folded
  // into the database every 100 pages, then rewritten from its start) and
  // its file is kept between runs: once it has reached its size, a flush
  // rewrites it in place.
  int persist = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  return Exec(db, "PRAGMA wal_autocheckpoint=100");
}

// Moves the file (and any journal SQLite keeps beside it) to a name that is
// not taken yet. Returns the new name, or nothing with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int n = 2; Files::Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // A journal left behind would be played back into the fresh store.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::string side = path + suffix;
    if (Files::Exists(side) && std::rename(side.c_str(), (target + suffix).c_str()) != 0) {
      error = "could not move \"" + side + "\": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  return target;
}

// Opens and loads the file; on failure returns the problem with no handle.
std::optional<Problem> OpenDatabase(const std::string& path, sqlite3*& db,
                                    std::map<std::string, Slot, std::less<>>& values) {
  db = nullptr;
  values.clear();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::optional<Problem> problem;
  if (rc != SQLITE_OK) {
    problem = SqliteProblem(db, rc);
  } else {
    problem = Load(db, values);
  }
  if (problem) {
    sqlite3_close(db);
    db = nullptr;
    values.clear();
  }
  return problem;
}

void FlushAtExit() { PlayerPrefs::Close(); }

void OpenAt(const std::string& path) {
  Store& store = TheStore();
  if (!store.flushAtExitRegistered) {
    // Handlers registered with atexit run before the destructors of statics
    // constructed earlier; touch the log first so it is still there for the
    // last flush's messages.
    Log::HasSinks();
    std::atexit(FlushAtExit);
    store.flushAtExitRegistered = true;
  }
  store.open = true;
  store.path = path;

  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) Files::CreateDirectories(path.substr(0, slash));

  // SQLite would open a FIFO or a device as readily as a file, and a broken
  // store moved aside must be the file, not a link to it.
  std::string why;
  const std::optional<std::string> target = Files::WriteTarget(path, why);
  if (!target) {
    Log::Error("PlayerPrefs: could not open the preference store \"" + path + "\" (" + why +
               "); preferences will not be saved in this run");
    return;
  }
  const std::string& file = *target;

  auto problem = OpenDatabase(file, store.db, store.values);
  if (!problem) {
    if (sqlite3_db_readonly(store.db, "main") == 1)
      Log::Warning("PlayerPrefs: the preference store \"" + path + "\" is read-only; changes will not be saved");
    return;
  }
  if (!problem->broken) {
    Log::Error("PlayerPrefs: could not open the preference store \"" + path + "\" (" + problem->why +
               "); preferences will not be saved in this run");
    return;
  }
  std::string moveError;
  auto moved = MoveAside(file, moveError);
  if (!moved) {
    Log::Error("PlayerPrefs: the preference store \"" + path + "\" is unreadable (" + problem->why +
               ") and could not be moved aside (" + moveError + "); preferences will not be saved in this run");
    return;
  }
  Log::Error("PlayerPrefs: the preference store \"" + path + "\" is unreadable (" + problem->why +
             "); moved it to \"" + *moved + "\" and started a fresh store");
  if (auto again = OpenDatabase(file, store.db, store.values)) {
    Log::Error("PlayerPrefs: could not create a fresh preference store \"" + path + "\" (" + again->why +
               "); preferences will not be saved in this run");
  }
}

Store& OpenStore() {
  Store& store = TheStore();
  if (!store.open) OpenAt(Files::PersistentDataPath() + "/prefs.sqlite");
  return store;
}

template <class T>
T Get(const std::string& key, T defaultValue) {
  Store& store = OpenStore();
  auto it = store.values.find(key);
  if (it == store.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second.value);
  return value ? *value : defaultValue;
}

void Set(const std::string& key, PlayerPrefs::Value value) {
  OpenStore().values.insert_or_assign(key, Slot{std::move(value), true});
}

bool BindValue(sqlite3_stmt* insert, const PlayerPrefs::Value& value) {
  int rc;
  if (const int* i = std::get_if<int>(&value)) {
    rc = sqlite3_bind_int(insert, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    rc = std::isnan(*f) ? sqlite3_bind_null(insert, 3) : sqlite3_bind_double(insert, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    rc = sqlite3_bind_text(insert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  return rc == SQLITE_OK && sqlite3_bind_int(insert, 2, static_cast<int>(value.index())) == SQLITE_OK;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return OpenStore().values.count(key) != 0; }

void PlayerPrefs::Save() {
  Store& store = TheStore();
  if (!store.open) return;  // nothing can have been set
  size_t pending = 0;
  for (const auto& [key, slot] : store.values) pending += slot.dirty ? 1 : 0;
  if (pending == 0) return;
  if (!store.db) {
    Log::Error("PlayerPrefs: " + std::to_string(pending) + " changed preferences not saved: the store \"" +
               store.path + "\" is not open");
    return;
  }

  auto fail = [&](const char* step) {
    std::string why = sqlite3_errmsg(store.db);
    if (!sqlite3_get_autocommit(store.db)) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error("PlayerPrefs: could not save " + std::to_string(pending) + " changed preferences to \"" +
               store.path + "\" (" + step + ": " + why + "); they stay pending");
  };

  if (sqlite3_exec(store.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
  {
    // An update in place keeps a key's row and its index entry, so a flush
    // writes only the pages of the rows that changed (REPLACE would delete
    // and re-insert, touching the index too).
    Statement insert(store.db,
                     "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!insert.ok()) return fail("prepare");
    for (const auto& [key, slot] : store.values) {
      if (!slot.dirty) continue;
      sqlite3_reset(insert.get());
      if (sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) !=
              SQLITE_OK ||
          !BindValue(insert.get(), slot.value))
        return fail("bind");
      if (sqlite3_step(insert.get()) != SQLITE_DONE) return fail("insert");
    }
  }
  if (sqlite3_exec(store.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
  for (auto& [key, slot] : store.values) slot.dirty = false;
}

void PlayerPrefs::Open(const std::string& dbPath) {
  Close();
  OpenAt(dbPath);
}

void PlayerPrefs::Close() {
  Store& store = TheStore();
  if (!store.open) return;
  Save();
  sqlite3_close(store.db);
  store.db = nullptr;
  store.values.clear();
  store.path.clear();
  store.open = false;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Snapshot() {
  std::vector<Entry> entries;
  for (const auto& [key, slot] : OpenStore().values) entries.push_back({key, slot.value});
  return entries;
}

std::string PlayerPrefs::Path() { return TheStore().open ? TheStore().path : std::string(); }

const char* PrefTypeName(const PlayerPrefs::Value& value) {
  switch (value.index()) {
    case kKindInt: return "int";
    case kKindFloat: return "float";
    default: return "string";
  }
}

}  // namespace engine
