// The clickable world icons: projection and show distance, the list's
// upkeep as icons and their targets go, the click of every icon kind and the
// builder icon's anchor.
#include <string>
#include <vector>

#include "depot/in_game_train_builder.h"
#include "driving/cameras_manager.h"
#include "driving/ui3dc_decoupler.h"
#include "driving/ui3dc_industry_controll.h"
#include "driving/ui3dc_select_loco.h"
#include "driving/ui3dc_switch.h"
#include "driving/ui3dc_train_builder.h"
#include "driving/ui_3d_icons_manager.h"
#include "freight/cargo_filler.h"
#include "freight/cargo_filler_ui.h"
#include "freight/intermodal_crane.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"
#include "runner/allocation_counter.h"
#include "track/spline_rail_switch.h"
#include "track/track_fixture.h"

namespace {

using namespace Ostrevan::Kestrune;
using engine::Vector3;

class WorldIcons : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    camera_ = cam->AddComponent<engine::Camera>();
    icons_ = engine::CreateGameObject("Icons")->AddComponent<UI3DIconsManager>();
    icons_->mainCam = camera_;
    icons_->ui_parent = engine::CreateGameObject("World Icons")->transform();
  }

  // An empty world point to hang an icon on.
  static engine::Transform* Point(const std::string& name, Vector3 at) {
    engine::Transform* t = engine::CreateGameObject(name)->transform();
    t->SetPosition(at);
    return t;
  }
  // An industry's icon without loader or camera: an icon on a plain point.
  UI3DIcon* PlainIcon(const std::string& name, Vector3 at) {
    icons_->RegisterIndustryButton(Point(name, at), nullptr, static_cast<CargoFiller*>(nullptr));
    return icons_->allIcons.back().get();
  }
  // A railcar's, so that no locomotive registers an icon of its own.
  UI3DIcon* LocoIcon(const std::string& name) {
    icons_->RegisterLocoIcon(Vehicle(name));
    return icons_->allIcons.back().get();
  }
  static Vector3 Screen(const UI3DIcon* icon) { return icon->transform()->position(); }
  static bool Shown(const UI3DIcon* icon) { return icon->gameObject()->activeSelf(); }
  size_t Warnings(const std::string& text) const {
    size_t n = 0;
    for (auto& e : log_->entries) n += e.level == engine::LogLevel::Warning && e.message.find(text) != std::string::npos;
    return n;
  }

  engine::Camera* camera_ = nullptr;
  UI3DIconsManager* icons_ = nullptr;
};

TEST_F(WorldIcons, ShowDistanceIsStrictAndAHiddenIconComesBack) {
  struct Case {
    float z;  // m ahead of the camera
    int showDistance;
    bool shown;
  } cases[] = {{99.9f, 100, true}, {100, 100, false}, {149.9f, 150, true}, {150, 150, false}, {0.5f, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    UI3DIcon* icon = PlainIcon("Point", {0, 0, c.z});
    icon->showDistance = c.showDistance;
    Frames(2);  // the icon starts, then the registry places it
    EXPECT_EQ(Shown(icon), c.shown);
    if (c.shown) {
      // Straight ahead: the middle of the 1920 x 1080 screen, at its depth.
      EXPECT_NEAR(Screen(icon).x, 960, 1e-2);
      EXPECT_NEAR(Screen(icon).y, 540, 1e-2);
      EXPECT_NEAR(Screen(icon).z, c.z, 1e-3);
    }
  }
  // The far one comes back once the camera closes in.
  UI3DIcon* far = icons_->allIcons[1].get();
  camera_->transform()->SetPosition({0, 0, 50});
  Frames(1);
  EXPECT_TRUE(Shown(far));
  EXPECT_NEAR(Screen(far).z, 50, 1e-3);
}

TEST_F(WorldIcons, ATargetBehindTheCameraWaitsOffTheLowerLeftCorner) {
  UI3DIcon* icon = PlainIcon("Point", {3, 1, -20});
  Frames(2);
  EXPECT_TRUE(Shown(icon));
  EXPECT_EQ(Screen(icon), Vector3(-50, -50, 0));
}

TEST_F(WorldIcons, NothingMovesBeforeTheIconHasStarted) {
  UI3DIcon* icon = PlainIcon("Point", {0, 0, 10});
  icon->transform()->SetPosition({7, 7, 7});
  icons_->Update();  // a pass in the frame the icon was made
  EXPECT_EQ(Screen(icon), Vector3(7, 7, 7));
  EXPECT_EQ(icon->thisIcon.get(), nullptr);
  Frames(1);
  EXPECT_EQ(icon->thisIcon.get(), icon->GetComponent<engine::RectTransform>());
  EXPECT_NEAR(Screen(icon).x, 960, 1e-2);
}

TEST_F(WorldIcons, TwoAdjacentIconsGoingInOneFrameLeaveTheRestPlaced) {
  std::vector<UI3DIcon*> all;
  for (int i = 0; i < 5; ++i) all.push_back(PlainIcon("Point " + std::to_string(i), {float(i), 0, 30}));
  Frames(2);
  engine::Destroy(all[1]->gameObject());
  engine::Destroy(all[2]->gameObject());
  Frames(1);  // they go at the end of this frame
  camera_->transform()->SetPosition({0, 0, 10});
  Frames(1);
  ASSERT_EQ(icons_->allIcons.size(), 3u);
  const UI3DIcon* kept[] = {all[0], all[3], all[4]};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(icons_->allIcons[i].get(), kept[i]);
    EXPECT_NEAR(Screen(kept[i]).z, 20, 1e-3) << i;  // placed from the camera's new place
  }
}

TEST_F(WorldIcons, AnIconGoesWithItsTargetAndItsClickDoesNothingMeanwhile) {
  SplineTrainsInput* controls = engine::CreateGameObject("Controls")->AddComponent<SplineTrainsInput>();
  UI3DIcon* first = LocoIcon("Loco");
  UI3DIcon* icon = LocoIcon("Doomed");
  auto* click = icon->GetComponent<UI3DC_SelectLoco>();
  Frames(2);
  engine::Destroy(click->loco->gameObject());
  Frames(1);  // the locomotive went at the end of that frame; its icon is still there
  engine::Ref<UI3DIcon> ref(icon);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(icon->Gone());
  click->Click();
  engine::ui::Tap(icon->gameObject());
  EXPECT_EQ(controls->targetLocomotive.get(), nullptr);
  Frames(1);
  EXPECT_FALSE(ref);
  ASSERT_EQ(icons_->allIcons.size(), 1u);
  EXPECT_EQ(icons_->allIcons[0].get(), first);
  // The other icon still works.
  first->GetComponent<UI3DC_SelectLoco>()->Click();
  EXPECT_EQ(controls->targetLocomotive.get(), first->GetComponent<UI3DC_SelectLoco>()->loco.get());
}

TEST_F(WorldIcons, ADroppedIconIgnoresAClickInTheFrameItGoes) {
  engine::Transform* point = Point("Icon Point", {0, 0, 10});
  SplineReference* a = Section("A", 50);
  SplineReference* b = Section("B", 50);
  auto* sw = engine::CreateGameObject("Switch")->AddComponent<SplineRailSwitch>();
  sw->railEnter = a;
  SplineRailSwitch::SwitchCondition ra, rb;
  ra.rail = a;
  rb.rail = b;
  sw->switchConditions = {ra, rb};
  icons_->Register_RailRoadSwitch(sw, point);
  UI3DIcon* icon = icons_->allIcons.back().get();
  Frames(2);
  engine::Destroy(point->gameObject());
  Frames(1);
  icons_->Update();  // the registry drops it; the object goes at the end of the frame
  EXPECT_FALSE(icon->gameObject()->activeSelf());
  icon->GetComponent<UI3DC_Switch>()->Click();
  EXPECT_EQ(sw->currentCondition, 0);
}

TEST_F(WorldIcons, TheSwitchIconShowsTheRouteSetAtStartAndAfterEachClick) {
  SplineReference* entry = Section("Entry", 50);
  std::vector<SplineRailSwitch::SwitchCondition> routes(3);
  const char* pictures[] = {"icons/left", "icons/straight", "icons/right"};
  for (int i = 0; i < 3; ++i) {
    routes[i].rail = Section("R" + std::to_string(i), 50);
    routes[i].railStart = true;
    routes[i].icon.address = pictures[i];
  }
  auto* sw = engine::CreateGameObject("Switch")->AddComponent<SplineRailSwitch>();
  sw->railEnter = entry;
  sw->switchConditions = routes;
  sw->currentCondition = 1;
  engine::Transform* point = Point("Icon Point", {0, 0, 10});
  icons_->Register_RailRoadSwitch(sw, point);
  UI3DIcon* icon = icons_->allIcons.back().get();
  auto* click = icon->GetComponent<UI3DC_Switch>();
  // Without a template the icon's own picture shows the route.
  ASSERT_EQ(click->imgIcon.get(), icon->GetComponent<engine::RawImage>());
  Frames(1);
  EXPECT_EQ(click->imgIcon->texture.address, "icons/straight");
  click->Click();
  EXPECT_EQ(sw->currentCondition, 2);
  EXPECT_EQ(click->imgIcon->texture.address, "icons/right");
  click->Click();
  EXPECT_EQ(click->imgIcon->texture.address, "icons/left");
}

TEST_F(WorldIcons, BuilderIconAnchorsAlongTheRailAndSkipsARailOfNoLength) {
  SplineReference* rail = Section("Builder Track", 400, {10, 0, 0});
  Frames(1);
  icons_->RegisterTrainBuilderButton(rail, 120);
  ASSERT_EQ(icons_->allIcons.size(), 1u);
  engine::Transform* anchor = icons_->allIcons[0]->target.get();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->parent(), rail->transform());
  EXPECT_NEAR(anchor->position().z, 120, 1e-3);  // fraction 0.3 of 400 m
  EXPECT_NEAR(anchor->position().x, 10, 1e-3);

  rail->Length = 0;  // measured as nothing: a single-knot or zero-length curve
  const int children = rail->transform()->childCount();
  icons_->RegisterTrainBuilderButton(rail, 120);
  EXPECT_EQ(icons_->allIcons.size(), 1u);
  EXPECT_EQ(rail->transform()->childCount(), children);
  EXPECT_EQ(Warnings("length 0"), 1u);
  Frames(2);  // nothing divided by zero, nothing placed at NaN
}

TEST_F(WorldIcons, BuilderIconOpensTheBuilderOnItsRailUntilTheRailGoes) {
  auto* builder = engine::CreateGameObject("Train Builder")->AddComponent<InGameTrainBuilder>();
  SplineReference* yard = Section("Yard", 200);
  SplineReference* siding = Section("Siding", 150, {20, 0, 0});
  Frames(1);
  icons_->RegisterTrainBuilderButton(yard, 80);
  icons_->RegisterTrainBuilderButton(siding, 30);
  auto click = [&](int i) { icons_->allIcons[i]->GetComponent<UI3DC_TrainBuilder>()->Click(); };
  click(1);
  EXPECT_EQ(builder->targetRail.get(), siding);
  EXPECT_EQ(builder->targetRailPos, 30);
  click(0);
  EXPECT_EQ(builder->targetRail.get(), yard);
  EXPECT_EQ(builder->targetRailPos, 80);

  UI3DIcon* sidingIcon = icons_->allIcons[1].get();
  engine::Destroy(siding->gameObject());  // the anchor goes with its rail
  Frames(1);
  EXPECT_TRUE(sidingIcon->Gone());
  sidingIcon->GetComponent<UI3DC_TrainBuilder>()->Click();
  EXPECT_EQ(builder->targetRail.get(), yard);
  Frames(1);
  EXPECT_EQ(icons_->allIcons.size(), 1u);
}

TEST_F(WorldIcons, IndustryIconShowsTheCameraThenOpensTheLoaderOrTheCrane) {
  auto* cameras = engine::CreateGameObject("Cameras")->AddComponent<CamerasManager>();
  auto* loaderPanel = engine::CreateGameObject("Loader Panel")->AddComponent<CargoFillerUI>();
  auto* cranePanel = engine::CreateGameObject("Crane Panel")->AddComponent<IntermodalCraneUI>();
  engine::GameObject* mineCam = engine::CreateGameObject("Mine Camera");
  engine::GameObject* loaderObject = engine::CreateGameObject("Loader");
  loaderObject->SetActive(false);  // a loader's start would register its own icon
  auto* loader = loaderObject->AddComponent<CargoFiller>();
  auto* crane = engine::CreateGameObject("Crane")->AddComponent<IntermodalCrane>();
  engine::Transform* point = Point("Mine Point", {0, 0, 40});

  icons_->RegisterIndustryButton(point, mineCam, loader);
  icons_->RegisterIndustryButton(point, nullptr, crane);
  icons_->RegisterIndustryButton(point, mineCam, static_cast<CargoFiller*>(nullptr));
  ASSERT_EQ(icons_->allIcons.size(), 3u);
  auto click = [&](int i) { icons_->allIcons[i]->GetComponent<UI3DC_IndustryControll>()->Click(); };

  mineCam->SetActive(false);
  click(1);  // no camera: the view stays, the crane's panel opens
  EXPECT_EQ(cranePanel->targetIntermodalCrane.get(), crane);
  EXPECT_FALSE(mineCam->activeSelf());
  EXPECT_FALSE(loaderPanel->targetFiller.get());
  click(2);  // neither loader nor crane: only the camera
  EXPECT_TRUE(mineCam->activeSelf());
  EXPECT_FALSE(loaderPanel->targetFiller.get());
  cameras->ActivateNormalCameras();
  EXPECT_FALSE(mineCam->activeSelf());
  click(0);
  EXPECT_TRUE(mineCam->activeSelf());
  EXPECT_EQ(loaderPanel->targetFiller.get(), loader);
}

TEST_F(WorldIcons, ThePassOverAThousandIconsAllocatesNothing) {
  for (int i = 0; i < 1000; ++i) PlainIcon("P", {float(i % 40) * 5 - 100, 0, float(i / 40) * 5 - 60});
  Frames(2);
  // The camera sweeps across the field, so icons go out of range and come
  // back, some behind it, in every frame measured.
  const long before = runnertest::Allocations();
  for (int f = 0; f < 30; ++f) {
    camera_->transform()->SetPosition({float(f) * 4 - 60, 2, 0});
    camera_->transform()->SetEulerAngles({0, float(f) * 12, 0});
    icons_->Update();
  }
  EXPECT_EQ(runnertest::Allocations() - before, 0);
  size_t shown = 0;
  for (auto& icon : icons_->allIcons) shown += Shown(icon.get());
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, 1000u);
}

}  // namespace
