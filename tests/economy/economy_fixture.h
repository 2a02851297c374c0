#pragma once
// The money tests: a clean engine with a preference store of their own.
#include <sqlite3.h>

#include <optional>
#include <string>

#include "../platform/engine_fixture.h"
#include "platform/store/prefs.h"

namespace economytest {

class EconomyTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    storePath_ = root_ + "/prefs.sqlite";
    engine::PlayerPrefs::Open(storePath_);
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }
  static int Stored(const std::string& key) { return engine::PlayerPrefs::GetInt(key, -1); }
  // What the store's file holds for `key`, read apart from the store: what a
  // killed process would find on its next start. Nothing when absent.
  static std::optional<long long> OnDisk(const std::string& path, const std::string& key) {
    std::optional<long long> value;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
  }
  std::optional<long long> OnDisk(const std::string& key) const { return OnDisk(storePath_, key); }

  std::string storePath_;
};

}  // namespace economytest
