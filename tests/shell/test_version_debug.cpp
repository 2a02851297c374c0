// The version label, the installed-version record and the debug overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/profiler.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "shell/debug_text.h"
#include "shell/version_text.h"
#include "shell/version_tracker.h"

using engine::PlayerPrefs;

namespace {

// Exercises the version components, the debug overlay and the allocation counter through what they
// leave behind: a stored preference, a label's text, a byte count. The version tests set the
// device's version first, then add the component and run one frame, because the component acts in
// its start. The overlay's text is checked directly through a static formatter, and its refresh
// timing by frames of chosen length, where the label keeps a placeholder until the first refresh.
// The allocation counter that feeds the overlay's second line is also tested by itself.
class Version : public enginetest::DeviceTest {};

TEST_F(Version, TrackerRecordsTheRunningVersionAtItsStart) {
  engine::Device().applicationVersion = "2.3.1";
  EXPECT_FALSE(PlayerPrefs::HasKey("APP_PreviousInstalledVersion"));  // a fresh install
  engine::GameObject* go = engine::CreateGameObject("Version");
  go->AddComponent<VersionTracker>();
  EXPECT_FALSE(PlayerPrefs::HasKey("APP_PreviousInstalledVersion"));  // not before its start
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString("APP_PreviousInstalledVersion"), "2.3.1");
}

TEST_F(Version, LabelShowsTheApplicationVersion) {
  engine::Device().applicationVersion = "1.4.0b";
  engine::GameObject* go = engine::CreateGameObject("Version");
  auto* label = go->AddComponent<engine::Text>();
  go->AddComponent<VersionText>()->txtVersion = label;
  Frames(1);
  EXPECT_EQ(label->text, "Version: 1.4.0b");
}

TEST(DebugOverlayText, ShowsFramesAndWholeMegabytes) {
  EXPECT_EQ(DebugText::OverlayText(60, 268435456), "Morlanda2 - Debug | FPS: 60\nTotal Memory: 256 MB");
  // One byte short of 256 * 1048576 must read 255, so the division drops the remainder and does
  // not round.
  EXPECT_EQ(DebugText::OverlayText(60, 268435455), "Morlanda2 - Debug | FPS: 60\nTotal Memory: 255 MB");
  EXPECT_EQ(DebugText::OverlayText(0, 0), "Morlanda2 - Debug | FPS: 0\nTotal Memory: 0 MB");
  // Past what 32 bits hold.
  EXPECT_EQ(DebugText::OverlayText(30, 5368709120LL), "Morlanda2 - Debug | FPS: 30\nTotal Memory: 5120 MB");
}

class DebugOverlay : public enginetest::EngineTest {
 protected:
  // Runs no frame itself, so each test chooses the length of the first one. The placeholder text
  // lets a test tell "not refreshed yet" from a refresh that shows some other figure.
  engine::Text* Overlay() {
    engine::GameObject* go = engine::CreateGameObject("Debug");
    auto* label = go->AddComponent<engine::Text>();
    label->text = "as in the scene";
    go->AddComponent<DebugText>()->txt = label;
    return label;
  }
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
};

// Frames of 1/64 s and 1/32 s: whole seconds are whole frames, with no
// drift of the real-time clock.
TEST_F(DebugOverlay, RefreshesEveryRealSecondWithTheFramesOfThatSecond) {
  engine::Text* label = Overlay();
  Frames(64, 1.0f / 64);
  EXPECT_EQ(label->text, "as in the scene");  // the first second shows the scene's text
  Frames(1, 1.0f / 64);  // a second after the start frame: that frame counts too
  EXPECT_EQ(FirstLine(label->text), "Morlanda2 - Debug | FPS: 65");
  // These 63 frames come to 63/64 s since the last refresh, so the old figure stays. The next
  // frame completes the second, and the count, begun again from zero, gives 64.
  Frames(63, 1.0f / 64);
  EXPECT_EQ(FirstLine(label->text), "Morlanda2 - Debug | FPS: 65");
  Frames(1, 1.0f / 64);
  EXPECT_EQ(FirstLine(label->text), "Morlanda2 - Debug | FPS: 64");
  Frames(32, 1.0f / 32);
  EXPECT_EQ(FirstLine(label->text), "Morlanda2 - Debug | FPS: 32");
}

TEST_F(DebugOverlay, GoesOnWhileTheGameIsPaused) {
  engine::Text* label = Overlay();
  Frames(1, 1.0f / 64);
  engine::Time::SetTimeScale(0);
  // Three real seconds at a time scale of 0. With the start frame, refreshes fall on frames 65,
  // 129 and 193, and the last two count 64 frames each; an overlay on scaled time would still show
  // the placeholder.
  Frames(64 * 3, 1.0f / 64);
  EXPECT_EQ(FirstLine(label->text), "Morlanda2 - Debug | FPS: 64");
  engine::Time::SetTimeScale(1);
}

TEST_F(DebugOverlay, MemoryLineIsTheEnginesAllocatedMemory) {
  auto held = std::make_unique<char[]>(16 << 20);  // so that the figure is well above 0
  held[0] = 1;
  engine::Text* label = Overlay();
  Frames(65, 1.0f / 64);
  const std::string memory = label->text.substr(label->text.find('\n') + 1);
  // An ASSERT, because the parsing below throws if the line is too short or has no number after
  // the 14 characters of the prefix.
  ASSERT_EQ(memory.rfind("Total Memory: ", 0), 0u) << memory;
  const long long shown = std::stoll(memory.substr(14));
  const long long now = engine::Profiler::GetTotalAllocatedMemoryLong() / 1048576;
  EXPECT_GE(shown, 16);
  // The label's figure was taken at the refresh and this one just now, so a small difference is
  // allowed for allocations in between.
  EXPECT_LE(std::llabs(now - shown), 2);
}

TEST(Profiler, AllocatedMemoryGrowsWithABlockAndFallsWhenItIsFreed) {
  const std::int64_t before = engine::Profiler::GetTotalAllocatedMemoryLong();
  auto block = std::make_unique<char[]>(64 << 20);
  block[0] = 1;
  const std::int64_t during = engine::Profiler::GetTotalAllocatedMemoryLong();
  EXPECT_GE(during - before, 64 << 20);
  block.reset();
  // Only half of the 64 MB block has to show as freed, which leaves room for unrelated
  // allocations; a return to exactly `before` is not required.
  EXPECT_LT(engine::Profiler::GetTotalAllocatedMemoryLong(), during - (32 << 20));
}

}  // namespace
