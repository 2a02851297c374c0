// The depot's cameras in the lobby: into the cab of a locomotive on show
// and back, never for a wagon.
#include "../track/track_fixture.h"
#include "depot/inventory_manager.h"
#include "driving/lobby_cam_manager.h"
#include "driving/locomotive_cab_view.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/media/camera_rig.h"
#include "platform/store/prefs.h"

namespace tracktest {
namespace {

// Checks that the lobby's manager switches between two cameras, first on a lobby built from bare
// objects and then on the loaded scene. A test puts a vehicle on show in the depot, calls
// ToggleCams, and reads the result from currentCamera (0 normal, 1 cab) and from which objects are
// active. No test hands the manager a vehicle: it has to find the one on show through the depot.
// ResetCams, or selecting another vehicle, must bring the normal camera back.
class LobbyCameras : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    engine::GameObject* go = engine::CreateGameObject("Lobby Cameras");
    cams_ = go->AddComponent<LobbyCamManager>();
    normal_ = engine::CreateGameObject("Normal", go->transform());
    cab_ = engine::CreateGameObject("Cab Camera", go->transform());
    // A turn other than zero, so that the first test can tell a kept rotation from one that was
    // reset.
    cab_->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    cab_->SetActive(false);
    cams_->cam_normal = normal_;
    cams_->cam_Cab = cab_;
    depot_ = engine::CreateGameObject("Depot")->AddComponent<InventoryManager>();
  }
  // A preview on show: a locomotive with a cab (switched off) or a wagon.
  SplineRailwayVehicle* Show(bool motor) {
    SplineRailwayVehicle* v = Vehicle(motor ? "Loco" : "Hopper", motor);
    if (motor) {
      engine::GameObject* cab = engine::CreateGameObject("Cab", v->transform());
      auto* view = cab->AddComponent<LocomotiveCabView>();
      view->camPos = engine::CreateGameObject("Cam Pos", cab->transform())->transform();
      view->camPos->SetLocalPosition({0, 3, 6});
      // Off at first, so finding it on after a toggle proves that the toggle switched it on.
      cab->SetActive(false);
      v->cabView = view;
    }
    // Replaces the whole list, so the latest vehicle is the one on show.
    depot_->sceneSRVs = {v};
    return v;
  }

  LobbyCamManager* cams_ = nullptr;
  engine::GameObject* normal_ = nullptr;
  engine::GameObject* cab_ = nullptr;
  InventoryManager* depot_ = nullptr;
};

TEST_F(LobbyCameras, ALocomotiveOnShowIsSeenFromItsCabAndBack) {
  SplineRailwayVehicle* loco = Show(true);
  cams_->ToggleCams();
  EXPECT_EQ(cams_->currentCamera(), 1);
  EXPECT_FALSE(normal_->activeSelf());
  EXPECT_TRUE(cab_->activeSelf());
  EXPECT_TRUE(loco->cabView->gameObject()->activeSelf());
  EXPECT_EQ(cab_->transform()->parent(), loco->cabView->camPos.get());
  // Zero under camPos puts the camera exactly on the mount; a change of parent that kept the world
  // position would leave an offset here.
  EXPECT_EQ(cab_->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_NEAR(cab_->transform()->eulerAngles().y, 30, 1e-3f) << "its rotation in the world kept";
  cams_->ToggleCams();
  EXPECT_EQ(cams_->currentCamera(), 0);
  EXPECT_TRUE(normal_->activeSelf());
  EXPECT_FALSE(cab_->activeSelf());
  EXPECT_TRUE(loco->cabView->gameObject()->activeSelf()) << "the cab interior stays on";

  // Goes into the cab again so that ResetCams has a switch to undo.
  cams_->ToggleCams();
  cams_->ResetCams();  // the depot shows another vehicle
  EXPECT_EQ(cams_->currentCamera(), 0);
  EXPECT_TRUE(normal_->activeSelf());
  EXPECT_FALSE(cab_->activeSelf());
}

TEST_F(LobbyCameras, AWagonOrNothingOnShowStaysOnTheNormalCamera) {
  cams_->ToggleCams();  // nothing on show
  EXPECT_EQ(cams_->currentCamera(), 0);
  Show(false);
  cams_->ToggleCams();
  EXPECT_EQ(cams_->currentCamera(), 0);
  EXPECT_TRUE(normal_->activeSelf());
  EXPECT_FALSE(cab_->activeSelf());
}

}  // namespace
}  // namespace tracktest

namespace {

// The shipped lobby: the depot's preview on show is a locomotive with a cab.
class LobbySceneCameras : public enginetest::EngineTest {
 protected:
  // The data root must be set before the scene is loaded, and the preferences are open by then for
  // whatever reads them as it starts.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Data::SetRoot(std::string(KESTRUNE_SOURCE_DIR) + "/data");
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0, &error)) << error;
    Frames(5);
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }
};

TEST_F(LobbySceneCameras, TheCabCameraGoesIntoTheLocomotiveOnShow) {
  ASSERT_TRUE(LobbyCamManager::instance);
  auto* depot = Ostrevan::Kestrune::InventoryManager::Instance.get();
  ASSERT_TRUE(depot);
  ASSERT_FALSE(depot->allOwnedSRVs.empty());
  depot->SelectSRV(0);  // the fleet's first vehicle, the diesel locomotive
  Frames(1);
  Ostrevan::Kestrune::SplineRailwayVehicle* shown = depot->GetCurrentSceneSRV();
  ASSERT_TRUE(shown && shown->motor && shown->cabView) << "no locomotive with a cab on show";
  LobbyCamManager::instance->ToggleCams();
  EXPECT_EQ(LobbyCamManager::instance->currentCamera(), 1);
  EXPECT_TRUE(shown->cabView->gameObject()->activeSelf());
  // Asks the engine which camera is live, so the test covers the picture shown and not just the
  // manager's own index.
  engine::VirtualCamera* live = engine::VirtualCamera::Live();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->gameObject()->name(), "Depot Cab Camera");
  EXPECT_EQ(live->transform()->parent(), shown->cabView->camPos.get());
  LobbyCamManager::instance->ToggleCams();
  EXPECT_EQ(LobbyCamManager::instance->currentCamera(), 0);
}

TEST_F(LobbySceneCameras, SelectingAnotherVehicleLeavesTheCab) {
  auto* depot = Ostrevan::Kestrune::InventoryManager::Instance.get();
  // The second vehicle is needed because the test selects index 1 below.
  ASSERT_TRUE(depot && depot->allOwnedSRVs.size() > 1);
  depot->SelectSRV(0);
  Frames(1);
  LobbyCamManager::instance->ToggleCams();
  // Fatal on purpose: if the cab was never entered, the check for camera 0 below would pass
  // without proving anything.
  ASSERT_EQ(LobbyCamManager::instance->currentCamera(), 1);
  depot->SelectSRV(1);  // a hopper: there is no cab to stay in
  Frames(1);
  EXPECT_EQ(LobbyCamManager::instance->currentCamera(), 0);
  engine::VirtualCamera* live = engine::VirtualCamera::Live();
  ASSERT_TRUE(live);
  EXPECT_NE(live->gameObject()->name(), "Depot Cab Camera");
}

}  // namespace
