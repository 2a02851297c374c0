// Quality levels, the frame-rate cap, render settings and the virtual
// camera stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/data/codec.h"
#include "platform/device/device.h"
#include "platform/media/camera_rig.h"
#include "platform/media/quality.h"
#include "platform/media/render_settings.h"


namespace {

using namespace engine;

class Quality : public enginetest::DeviceTest {
 protected:
  // Counts Warning entries only, so messages logged at other levels do not upset the exact counts
  // compared below.
  size_t Warnings() const {
    size_t n = 0;
    for (auto& e : log_->entries) n += e.level == LogLevel::Warning ? 1 : 0;
    return n;
  }
};

TEST_F(Quality, LevelsAreClampedToTheProjectsNamesWithAWarning) {
  // Each row pairs the level asked for with the one that must take effect. With six names the
  // valid levels are 0 to 5, so 6 becomes 5 and -1 becomes 0; with four names, 4 becomes 3.
  const struct {
    std::vector<std::string> names;
    int asked, used;
  } kCases[] = {
      {{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, 0, 0},
      {{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, 5, 5},
      {{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, 6, 5},
      {{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, -1, 0},
      {{"Low", "Medium", "High", "Best"}, 4, 3},
      {{"Low", "Medium", "High", "Best"}, 2, 2},
  };
  for (auto& c : kCases) {
    SCOPED_TRACE(c.asked);
    Device().qualityNames = c.names;
    // No row expects 1 as its result, so a call that left the level alone would fail in each of
    // them.
    Device().qualityLevel = 1;
    // The count below is exactly 0 or 1 per row. Without clearing, the warning from asking for 6
    // would still be counted when -1 is tried.
    log_->Clear();
    QualitySettings::SetQualityLevel(c.asked);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.used);
    EXPECT_EQ(Device().qualityLevel, c.used);
    EXPECT_EQ(QualitySettings::names(), c.names);
    EXPECT_EQ(Warnings(), c.asked == c.used ? 0u : 1u);
  }
  Device().qualityNames = {"Low", "Medium", "High", "Best"};
  log_->Clear();
  QualitySettings::SetQualityLevel(9);
  // The message names the level as asked, not the clamped one, and gives the valid range from the
  // four names set above.
  EXPECT_TRUE(log_->Contains("Quality level 9 does not exist (levels 0 to 3); using 3"));
}

TEST_F(Quality, TheTargetFrameRateIsRecordedAsAskedZeroOrLessMeaningNoCap) {
  EXPECT_EQ(DeviceInfo{}.targetFrameRate, -1) << "a fresh device has no cap";
  // 0 and -1 both mean no cap, yet they are not folded into one value: the getter and the device
  // field must return the very number passed in.
  for (int fps : {30, 120, 0, -1}) {
    Application::SetTargetFrameRate(fps);
    EXPECT_EQ(Application::targetFrameRate(), fps);
    EXPECT_EQ(Device().targetFrameRate, fps);
  }
}

TEST_F(Quality, RenderSettingsHoldWhatIsSetUntilTheEngineResets) {
  RenderSettings::SetFog(true);
  RenderSettings::SetFogStartDistance(500);
  RenderSettings::SetFogEndDistance(1000);
  RenderSettings::SetFogColor(Color{0.1f, 0.2f, 0.3f, 1});
  RenderSettings::SetAmbientLight(Color{0.4f, 0.5f, 0.6f, 1});
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogStartDistance(), 500);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 1000);
  EXPECT_EQ(RenderSettings::fogColor().b, 0.3f);
  EXPECT_EQ(RenderSettings::ambientLight().g, 0.5f);

  // The values set above have to be gone after the reset. Comparing with the named constants keeps
  // the test valid when a default is changed.
  Engine::Get().Reset();
  EXPECT_EQ(RenderSettings::fog(), RenderSettings::kDefaultFog);
  EXPECT_EQ(RenderSettings::fogStartDistance(), RenderSettings::kDefaultFogStartDistance);
  EXPECT_EQ(RenderSettings::fogEndDistance(), RenderSettings::kDefaultFogEndDistance);
  EXPECT_EQ(RenderSettings::fogColor().r, RenderSettings::kDefaultFogColor.r);
  EXPECT_EQ(RenderSettings::ambientLight().r, RenderSettings::kDefaultAmbientLight.r);
}

TEST_F(Quality, VirtualCamerasReadTheirLensAndTargetsFromSceneData) {
  // "Orbit" sets its lens, priority and both targets, while "Plain" has no fields at all and so
  // shows the component's own defaults: 5000, 60 and 10. Both targets refer to "Loco" by name and
  // must resolve to its transform.
  Write("cams.json", R"({"name": "Cams", "objects": [
    {"name": "Loco"},
    {"name": "Orbit", "components": [{"type": "Cameras.VirtualCamera", "fields": {
      "lens": {"farClipPlane": 1200, "fieldOfView": 45}, "priority": 20,
      "follow": {"ref": "Loco"}, "lookAt": {"ref": "Loco"}}}]},
    {"name": "Plain", "components": [{"type": "Cameras.VirtualCamera"}]}]})");
  Load("cams.json");
  auto cams = FindObjectsOfType<VirtualCamera>();
  // The size must hold before indexing. The checks below also rely on the search returning "Orbit"
  // before "Plain", the order they have in the scene.
  ASSERT_EQ(cams.size(), 2u);
  Transform* loco = FindGameObject("Loco")->transform();
  EXPECT_EQ(cams[0]->lens.farClipPlane, 1200);
  EXPECT_EQ(cams[0]->lens.fieldOfView, 45);
  EXPECT_EQ(cams[0]->priority, 20);
  EXPECT_EQ(cams[0]->follow.get(), loco);
  EXPECT_EQ(cams[0]->lookAt.get(), loco);
  EXPECT_EQ(cams[1]->lens.farClipPlane, 5000);
  EXPECT_EQ(cams[1]->lens.fieldOfView, 60);
  EXPECT_EQ(cams[1]->priority, 10);
  EXPECT_TRUE(cams[1]->follow.absent());
  EXPECT_TRUE(cams[1]->lookAt.absent());
}

}  // namespace
