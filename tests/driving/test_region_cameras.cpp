// The region scene's camera rig: the brain shows the orbit camera round the
// driven locomotive, the camera button steps through the orbit, cab and
// free cameras, and a kick moves the view.
#include <gtest/gtest.h>

#include <string>

#include "driving/cameras_manager.h"
#include "driving/free_move_camera.h"
#include "driving/locomotive_cab_view.h"
#include "driving/spline_trains_input.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/engine_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/camera_rig.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "runner/object_lookup.h"
#include "track/spline_railway_vehicle.h"

namespace {

using namespace Ostrevan::Kestrune;

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class RegionCameras : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Data::SetRoot(kData);
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
    Frames(40);
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }
  static engine::CameraBrain* Brain() {
    engine::GameObject* go = engine::runner::FindObject("Cameras/Main Camera");
    return go ? go->GetComponent<engine::CameraBrain>() : nullptr;
  }
  static std::string Live() {
    engine::VirtualCamera* c = Brain()->ActiveVirtualCamera();
    return c ? c->gameObject()->name() : "(none)";
  }
};

TEST_F(RegionCameras, TheButtonStepsThroughOrbitCabAndFreeCameras) {
  ASSERT_TRUE(Brain());
  ASSERT_TRUE(CamerasManager::Instance);
  SplineRailwayVehicle* loco = SplineTrainsInput::Instance->targetLocomotive.get();
  ASSERT_TRUE(loco);
  EXPECT_EQ(Live(), "Orbit Camera");
  auto* orbit = engine::runner::FindObject("Cameras/Root/Orbit Camera")->GetComponent<engine::VirtualCamera>();
  EXPECT_EQ(orbit->lookAt.get(), loco->transform());
  // The world camera stands where the orbit camera is (give or take its shake) and looks at the locomotive.
  engine::Transform* eye = Brain()->transform();
  EXPECT_LT(engine::Vector3::Distance(eye->position(), orbit->statePosition), 0.2f);
  const engine::Vector3 screen = Brain()->GetComponent<engine::Camera>()->WorldToScreenPoint(loco->transform()->position());
  EXPECT_GT(screen.z, 0);
  EXPECT_NEAR(screen.x, 960, 40);
  EXPECT_NEAR(screen.y, 540, 40);

  engine::GameObject* button = engine::runner::FindObject("HUD/Camera Button");
  ASSERT_TRUE(button);
  const char* order[] = {"Cab Virtual Camera", "Free Camera", "Orbit Camera"};
  for (const char* expected : order) {
    engine::ui::Tap(button);
    Frames(1);
    EXPECT_EQ(Live(), expected);
  }
  // In the cab: the camera sits at the cab's camera point.
  engine::ui::Tap(button);
  Frames(1);
  ASSERT_TRUE(loco->cabView);
  EXPECT_TRUE(loco->cabView->gameObject()->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(eye->position(), loco->cabView->camPos->position()), 0.2f);
  // The free camera shows its joystick.
  engine::ui::Tap(button);
  Frames(1);
  EXPECT_FALSE(loco->cabView->gameObject()->activeSelf());
  EXPECT_TRUE(engine::runner::FindObject("Cameras/Free Camera Controls")->activeSelf());
}

TEST_F(RegionCameras, ACouplingKickShakesTheViewAndDiesAway) {
  auto* orbit = engine::runner::FindObject("Cameras/Root/Orbit Camera")->GetComponent<engine::VirtualCamera>();
  CamerasManager::Instance->ImpulseCamera({0, 5, 0});
  Frames(15);  // the furthest out, a quarter of a second in
  const engine::Vector3 shaken = Brain()->transform()->position() - orbit->statePosition;
  EXPECT_GT(shaken.y, 0.02f);  // 0.4 m/s x 0.5 s / pi up, give or take the speed shake
  Frames(30);
  EXPECT_LT((Brain()->transform()->position() - orbit->statePosition).magnitude(), 0.2f);
}

}  // namespace
