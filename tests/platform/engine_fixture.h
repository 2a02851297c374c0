#pragma once
// Shared by the engine tests: a clean engine per test, scene files written
// to a temporary data root, and a captured log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/log.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/device/device.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kestrune-test-XXXXXX";
    root_ = mkdtemp(tmpl);
    engine::Data::SetRoot(root_);
    // A store used without being opened opens in the persistent data path:
    // the test's own folder, never the user's saves, which tests running side
    // by side would share.
    engine::PlayerPrefs::Close();
    engine::Files::SetPersistentDataPath(root_ + "/persistent");
    engine::Engine::Get().Reset();
    log_ = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(log_);
  }
  void TearDown() override {
    engine::Engine::Get().Reset();
    engine::PlayerPrefs::Close();
    engine::Files::SetPersistentDataPath("");
    engine::Log::RemoveSink(log_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Tests step long frames (0.5 s, 1 s) to get round per-frame figures; they
  // mean the whole frame, so the engine's frame-time cap is raised to it.
  void Frames(int n, float dt = 1.0f / 60) {
    if (dt > engine::Time::maximumDeltaTime()) engine::Time::SetMaximumDeltaTime(dt);
    for (int i = 0; i < n; ++i) engine::Engine::Get().Step(dt);
  }
  std::string LoadError(const std::string& rel) {
    std::string error;
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow(rel, &error));
    return error;
  }
  void Load(const std::string& rel) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(rel, &error)) << error;
  }

  std::string root_;
  std::shared_ptr<engine::CaptureLogSink> log_;
};

// For tests that change the device settings: each test gets them back as
// they were.
class DeviceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedDevice_ = engine::Device();
  }
  void TearDown() override {
    engine::Device() = savedDevice_;
    EngineTest::TearDown();
  }
  engine::DeviceInfo savedDevice_;  // no unit: the settings before the test
};

// The machine's locale as a run reads it (LC_ALL, LANG), cleared for the
// guard's life and put back as it was, so that tests set it themselves and
// the machine's own never decides.
class LocaleGuard {
 public:
  LocaleGuard() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleGuard() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

  // Sets `name` to `value`, or unsets it for null.
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LANG"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;  // no unit: the variables before
};

}  // namespace enginetest
