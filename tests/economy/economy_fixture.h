#pragma once
// The money tests: a clean engine with a preference store of their own.
#include <cstdlib>
#include <optional>
#include <string>

#include "../platform/engine_fixture.h"
#include "../shell/prefs_on_disk.h"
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
    const std::optional<std::string> text = shelltest::PrefOnDisk(path, key);
    if (!text) return std::nullopt;
    return std::strtoll(text->c_str(), nullptr, 10);
  }
  std::optional<long long> OnDisk(const std::string& key) const { return OnDisk(storePath_, key); }

  std::string storePath_;
};

}  // namespace economytest
