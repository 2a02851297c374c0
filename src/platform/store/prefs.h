#pragma once
// The device's preference store: typed values (int, float, string) under
// case-sensitive string keys, persisted in an SQLite database.
//
// Every read and write goes to an in-memory map, loaded once when the store
// opens, so a value set is read back at once, flushed or not. Save() writes
// every key set since the last flush in one durable transaction; the store
// also flushes on Close() and when the program ends normally (exit or a
// return from main), but values set since the last flush are lost when the
// process is killed. Keys are never deleted.
//
// A read of a key that holds another type gives the caller's default (an int
// key read with GetFloat gives the default, not a conversion). A set replaces
// the key's value and its type.
//
// Main thread only: nothing here is locked.
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;  // no unit
    Value value;  // no unit: the caller's value, as set
  };

  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);

  // Flushes every key set since the last flush to disk. A failure is logged
  // and the keys stay pending for the next flush.
  static void Save();

  // Opens the store at dbPath, closing (and flushing) any store open before.
  // Using the store without Open opens PersistentDataPath() + "/prefs.sqlite".
  // A file that is not a readable preference database is renamed to
  // dbPath + ".broken-<unix time>" (never overwritten) and a fresh store starts.
  static void Open(const std::string& dbPath);
  // Flushes and closes; the in-memory values are dropped, so the next use
  // opens the store again.
  static void Close();

  // Every key with its value, sorted by key (byte order).
  static std::vector<Entry> Snapshot();
  // The database file in use (empty while closed).
  static std::string Path();
};

// "int", "float" or "string".
const char* PrefTypeName(const PlayerPrefs::Value& value);

}  // namespace engine
