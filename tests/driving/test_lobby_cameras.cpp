// The depot's cameras in the lobby: into the cab of a locomotive on show
// and back, never for a wagon.
#include "../track/track_fixture.h"
#include "depot/inventory_manager.h"
#include "driving/lobby_cam_manager.h"
#include "driving/locomotive_cab_view.h"

namespace tracktest {
namespace {

class LobbyCameras : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    engine::GameObject* go = engine::CreateGameObject("Lobby Cameras");
    cams_ = go->AddComponent<LobbyCamManager>();
    normal_ = engine::CreateGameObject("Normal", go->transform());
    cab_ = engine::CreateGameObject("Cab Camera", go->transform());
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
      cab->SetActive(false);
      v->cabView = view;
    }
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
  EXPECT_EQ(cab_->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_NEAR(cab_->transform()->eulerAngles().y, 30, 1e-3f) << "its rotation in the world kept";
  cams_->ToggleCams();
  EXPECT_EQ(cams_->currentCamera(), 0);
  EXPECT_TRUE(normal_->activeSelf());
  EXPECT_FALSE(cab_->activeSelf());
  EXPECT_TRUE(loco->cabView->gameObject()->activeSelf()) << "the cab interior stays on";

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
