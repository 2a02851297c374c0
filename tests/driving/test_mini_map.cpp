// The mini-map: zoom and pan by mouse and touch, following the train,
// flights to an industry and its panel, and the industries' buttons.
#include <string>

#include "../platform/engine_fixture.h"
#include "driving/mini_map.h"
#include "driving/mini_map_ui_button.h"
#include "driving/mini_map_ui_buttons_manager.h"
#include "driving/spline_trains_input.h"
#include "economy/cargo_types_icons.h"
#include "economy/factory_info.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/media/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "track/spline_railway_vehicle.h"

namespace {

using namespace Ostrevan::Kestrune;
using engine::Vector2;
using engine::Vector3;

// Drives the mini-map through simulated mouse, touch and frames, on a scene built from bare
// objects. The map camera hangs under a pivot: panning, flights and following move the pivot,
// while zoomAmount, from 0 to 1, sets the orthographic size from 50 to 1000. Input and zoom take
// effect in a frame, so a test sets its input, calls Frames, and then reads the pivot, the zoom or
// the industry panel. The platform set on the device decides whether mouse or touches are read. A
// frame lasts 1/60 of a second, which the expected distances rely on.
class MiniMapTest : public enginetest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The mouse is the default input; tests that use fingers switch to a phone platform
    // themselves.
    engine::Device().platform = engine::PlatformKind::Editor;
    world_ = engine::CreateGameObject("Main Camera");
    world_->AddComponent<engine::Camera>();
    pivot_ = engine::CreateGameObject("Map Pivot")->transform();
    mapObject_ = engine::CreateGameObject("Map Camera", pivot_);
    // The camera looks straight down from 500 above the pivot, so moving the pivot in x and z
    // slides the view without changing its height.
    mapObject_->transform()->SetLocalPosition({0, 500, 0});
    mapObject_->transform()->SetLocalEulerAngles({90, 0, 0});
    mapCamera_ = mapObject_->AddComponent<engine::Camera>();
    mapCamera_->orthographic = true;
    // The closed state: the map camera is off and the world camera on, until Open swaps them.
    mapObject_->SetActive(false);

    engine::GameObject* panel = engine::CreateGameObject("Factory Panel");
    auto label = [&](const char* name, engine::Transform* parent) {
      return engine::CreateGameObject(name, parent)->AddComponent<engine::Text>();
    };
    engine::GameObject* in = engine::CreateGameObject("In", panel->transform());
    engine::GameObject* out = engine::CreateGameObject("Out", panel->transform());
    map_ = engine::CreateGameObject("Mini Map")->AddComponent<MiniMap>();
    map_->cameraPivot = pivot_;
    map_->minimapCamera = mapCamera_;
    map_->mainCam = world_;
    map_->miniMapCam = mapObject_;
    map_->objFactoryInfoUI = panel;
    map_->txt_FactoryName = label("Name", panel->transform());
    map_->txt_FactoryDescription = label("Description", panel->transform());
    map_->obj_FactoryIn = in;
    map_->txt_Factory_InName = label("Cargo", in->transform());
    map_->img_Factory_InIcon = engine::CreateGameObject("Icon", in->transform())->AddComponent<engine::RawImage>();
    map_->txt_ImportText = label("Caption", in->transform());
    map_->obj_FactoryOut = out;
    map_->txt_Factory_OutName = label("Cargo", out->transform());
    map_->img_Factory_OutIcon = engine::CreateGameObject("Icon", out->transform())->AddComponent<engine::RawImage>();
    map_->txt_ExportText = label("Caption", out->transform());
    // Hidden from the start, so a panel found showing was opened by the code under test.
    panel->SetActive(false);

    auto* icons = engine::CreateGameObject("Cargo Icons")->AddComponent<CargoTypesIcons>();
    // Just these two cargoes have icons; a test with another cargo needs an entry here first.
    icons->icons = {Icon(CargoType::Coal, "Icons/Cargo_Coal"), Icon(CargoType::Passenger, "Icons/Cargo_Passenger")};
    // The fields are all wired by now, so whatever the components do in their first frame finds
    // them set.
    Frames(1);
  }

  static CargoTypesIcons::cargot Icon(CargoType type, const char* address) {
    CargoTypesIcons::cargot c;
    c.type = type;
    c.icon.address = address;
    return c;
  }
  // A cargo type is stored even for a flow that is switched off, so tests can check that the flag,
  // not the type, decides what is shown.
  static FactoryInfo* Factory(const char* name, Vector3 at, bool in, CargoType inType, bool out, CargoType outType) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* f = go->AddComponent<FactoryInfo>();
    f->factoryName = name;
    f->factoryDescription = std::string("About ") + name;
    f->import = in;
    f->importCargoType = inType;
    f->export_ = out;
    f->exportCargoType = outType;
    return f;
  }
  // The extra frame is needed because the orthographic size follows zoomAmount in the map's
  // update, not in the call that opens it.
  void Open() {
    map_->SetMiniMapCameraActive(true);
    Frames(1);
  }
  bool PanelShown() const { return map_->objFactoryInfoUI->activeSelf(); }

  engine::GameObject* world_ = nullptr;
  engine::Transform* pivot_ = nullptr;
  engine::GameObject* mapObject_ = nullptr;
  engine::Camera* mapCamera_ = nullptr;
  MiniMap* map_ = nullptr;
};

TEST_F(MiniMapTest, OpeningSwapsTheCamerasAndSetsTheOrthographicSize) {
  EXPECT_EQ(MiniMap::Instance.get(), map_);
  Open();
  EXPECT_TRUE(mapObject_->activeSelf());
  EXPECT_FALSE(world_->activeSelf());
  EXPECT_FLOAT_EQ(mapCamera_->orthographicSize, 525);  // half way from 50 to 1000
  map_->SetMiniMapCameraActive(false);
  EXPECT_FALSE(mapObject_->activeSelf());
  EXPECT_TRUE(world_->activeSelf());
  // On an open map this would bring the size to 50 in the next frame; staying at 525 shows that
  // the closed map skips its update.
  map_->zoomAmount = 0;
  Frames(1);  // closed: the map does nothing
  EXPECT_FLOAT_EQ(mapCamera_->orthographicSize, 525);
}

TEST_F(MiniMapTest, TheWheelAndThePinchNeverLeaveTheZoomRange) {
  Open();
  struct Step {
    float wheel;  // turned in one frame, 0 for none
    float spread;  // pixels the fingers move apart (together when negative), 0 for none
    // The sizes alternate between the two ends, so each step has to cross the whole range and none
    // passes by standing still.
    float size;  // the orthographic size after it
  } steps[] = {{1000, 0, 50}, {-1000, 0, 1000}, {0, 5000, 50}, {0, -90, 1000}};
  // The amounts overshoot on purpose. The fingers start 100 pixels apart, so a spread of -90 moves
  // them to 945 and 955, still 10 apart and not crossed.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.size);
    if (s.wheel != 0) {
      engine::Device().platform = engine::PlatformKind::Editor;
      engine::Input::Scroll({0, s.wheel});
    } else {
      engine::Device().platform = engine::PlatformKind::Android;
      engine::Input::TouchDown(0, {900, 500});
      engine::Input::TouchDown(1, {1000, 500});
      // Lets the map see both fingers at their starting places, so that the next frame has a
      // distance to compare with.
      Frames(1);
      engine::Input::MoveTouch(0, {900 - s.spread / 2, 500});
      engine::Input::MoveTouch(1, {1000 + s.spread / 2, 500});
    }
    Frames(1);
    // Clears the input before the next step, which may use the other device.
    engine::Input::Reset();
    EXPECT_FLOAT_EQ(mapCamera_->orthographicSize, s.size);
    // The amount itself must stay in range, not just the size: an excess stored here would have to
    // be unwound before the zoom could turn back.
    EXPECT_GE(map_->zoomAmount, 0);
    EXPECT_LE(map_->zoomAmount, 1);
  }
}

TEST_F(MiniMapTest, ADragPansFartherWhenZoomedOut) {
  Open();
  auto drag = [&](float zoom) {
    map_->zoomAmount = zoom;
    Frames(1);  // the size follows the zoom first
    // Both drags start from the origin, so the position returned is the distance panned.
    pivot_->SetPosition({});
    engine::Input::PressMouseButton(0);
    engine::Input::MoveMouse({100, 0});
    Frames(1);
    engine::Input::ReleaseMouseButton(0);
    // The pivot is read after the release frame, so any drift on letting go would show up in the
    // result too.
    Frames(1);
    return pivot_->position();
  };
  const Vector3 near = drag(0);
  const Vector3 far = drag(1);
  // 100 pixels read as 10 on the mouse axis, against the pan: the pivot goes
  // to -x by 10 x dt x the orthographic size.
  EXPECT_NEAR(near.x, -10.0f / 60 * 50, 1e-3);
  // About -166.7, against -8.3 at the closest zoom. The larger value gets a wider tolerance.
  EXPECT_NEAR(far.x, -10.0f / 60 * 1000, 1e-2);
  // The ratio of the two orthographic sizes, 1000 / 50.
  EXPECT_NEAR(far.x / near.x, 20, 1e-3);
  EXPECT_EQ(near.z, 0);
}

TEST_F(MiniMapTest, AMovedFingerPansWithTheTouchFactorAndLetsGoOfTheTrain) {
  FactoryInfo* mine = Factory("Coal Mine", {300, 0, 200}, false, CargoType::Coal, true, CargoType::Coal);
  engine::Device().platform = engine::PlatformKind::IPhone;
  map_->touchMultipier = 2;
  map_->zoomAmount = 0;  // orthographic size 50
  Open();
  map_->FocusOnFactory(mine);
  // Sets both a flight and following, so that one drag has to cancel both. Following also keeps
  // the flight from moving the pivot, and with no train controls in the scene it has nowhere to
  // go, so the pan starts from the origin.
  map_->isFocused = true;
  pivot_->SetPosition({});
  engine::Input::TouchDown(0, {500, 500});
  // The finger touches down in a frame of its own; the movement comes in the next one.
  Frames(1);
  engine::Input::MoveTouch(0, {500, 530});
  Frames(1);
  // Against the finger, along the pivot's own axes: 30 pixels x dt x 50 m x 2.
  EXPECT_NEAR(pivot_->position().z, -30.0f / 60 * 50 * 2, 1e-3);
  // Exactly zero: a finger moved straight up the screen must not leak into the other axis.
  EXPECT_EQ(pivot_->position().x, 0);
  EXPECT_FALSE(map_->isFocused);
  EXPECT_FALSE(map_->FocusingOnFactory());
  EXPECT_FALSE(PanelShown());
}

TEST_F(MiniMapTest, AHeldMouseHidesThePanelButARestingFingerDoesNot) {
  FactoryInfo* mine = Factory("Coal Mine", {300, 0, 200}, false, CargoType::Coal, true, CargoType::Coal);
  Open();
  map_->FocusOnFactory(mine);
  EXPECT_TRUE(PanelShown());
  engine::Device().platform = engine::PlatformKind::Android;
  engine::Input::TouchDown(0, {500, 500});
  Frames(1);
  // A finger that is down but not moving counts as no drag, so the flight and its panel go on.
  Frames(3);  // resting
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(map_->FocusingOnFactory());
  engine::Input::Reset();

  engine::Device().platform = engine::PlatformKind::Editor;
  engine::Input::PressMouseButton(0);
  // Read in mid-flight and before the press is processed, so the equality below requires the press
  // to stop the flight before it takes another step in that same frame.
  const Vector3 before = pivot_->position();
  Frames(1);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(map_->FocusingOnFactory());
  Frames(2);
  EXPECT_EQ(pivot_->position(), before);  // held without moving: no pan, and the flight stopped
}

// Checks two pairings: the wheel in the desktop player, which must zoom, and a sliding finger in
// the editor, which must change nothing.
TEST_F(MiniMapTest, OtherPlatformsTakeNoInput) {
  Open();
  engine::Device().platform = engine::PlatformKind::DesktopPlayer;
  engine::Input::Scroll({0, 1});
  Frames(1);
  EXPECT_LT(map_->zoomAmount, 0.5f);  // the desktop player reads the mouse
  // The wheel has already changed the zoom, so the touch part compares with this value and not
  // with the starting one.
  const float zoom = map_->zoomAmount;
  engine::Device().platform = engine::PlatformKind::Editor;
  engine::Input::TouchDown(0, {100, 100});
  Frames(1);
  engine::Input::MoveTouch(0, {300, 100});
  Frames(1);
  EXPECT_EQ(pivot_->position(), Vector3());  // touches are read only on phones
  EXPECT_EQ(map_->zoomAmount, zoom);
}

TEST_F(MiniMapTest, TheIndustryPanelShowsOnlyTheFlowsTheIndustryHas) {
  // An empty caption belongs to a flow the industry lacks; it is never compared, because that side
  // of the panel is hidden.
  struct Case {
    FactoryInfo* factory;
    bool in, out;
    const char* inCaption;
    const char* outCaption;
    const char* cargo;
  } cases[] = {
      {Factory("Station", {}, true, CargoType::Passenger, true, CargoType::Passenger), true, true, "Get In",
       "Get Out", "Passenger"},
      {Factory("Coal Mine", {}, false, CargoType::Coal, true, CargoType::Coal), false, true, "", "Export/Produce",
       "Coal"},
      {Factory("Power Station", {}, true, CargoType::Coal, false, CargoType::Coal), true, false, "Import/Need", "",
       "Coal"},
  };
  // The cases share one panel, so each must also undo the last: the mine hides the import side the
  // station showed, and the power station brings it back. No frame runs in between, so
  // FocusOnFactory has to fill the panel at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factory->factoryName);
    map_->FocusOnFactory(c.factory);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(map_->txt_FactoryName->text, c.factory->factoryName);
    EXPECT_EQ(map_->txt_FactoryDescription->text, c.factory->factoryDescription);
    EXPECT_EQ(map_->obj_FactoryIn->activeSelf(), c.in);
    EXPECT_EQ(map_->obj_FactoryOut->activeSelf(), c.out);
    if (c.in) {
      EXPECT_EQ(map_->txt_ImportText->text, c.inCaption);
      EXPECT_EQ(map_->txt_Factory_InName->text, c.cargo);
      EXPECT_EQ(map_->img_Factory_InIcon->texture.address, std::string("Icons/Cargo_") + c.cargo);
    }
    if (c.out) {
      EXPECT_EQ(map_->txt_ExportText->text, c.outCaption);
      EXPECT_EQ(map_->txt_Factory_OutName->text, c.cargo);
    }
  }
}

TEST_F(MiniMapTest, AFlightEndsOverTheIndustryAtItsZoomUnlessTheMapFollowsTheTrain) {
  FactoryInfo* mine = Factory("Coal Mine", {400, 0, -300}, false, CargoType::Coal, true, CargoType::Coal);
  // Added to the industry's position, this makes the target (400, 0, -350), the end point checked
  // below.
  map_->factoryViewOffset = {0, 0, -50};
  map_->factory_ZoomAmount = 0.1f;
  map_->factoryZoomSmoothTime = 0.5f;
  Open();
  map_->FocusOnFactory(mine);
  // A sixth of a second against a smooth time of half a second, so the flight is still under way.
  Frames(10);
  const Vector3 part = pivot_->position();
  EXPECT_GT(part.x, 0);
  EXPECT_LT(part.x, 400);
  EXPECT_GT(map_->FactoryLerpValue(), 0);
  EXPECT_LT(map_->FactoryLerpValue(), 1);
  // Part way along the straight line from where it began.
  EXPECT_NEAR(part.z / part.x, -350.0f / 400, 1e-3);
  // Ten seconds, twenty times the smooth time. The flight closes in on its target gradually, hence
  // the tolerances below.
  Frames(600);
  EXPECT_NEAR(pivot_->position().x, 400, 1e-2);
  EXPECT_NEAR(pivot_->position().z, -350, 1e-2);
  EXPECT_NEAR(map_->zoomAmount, 0.1f, 1e-4);

  // Following wins: the panel fills, the map stays on the locomotive.
  auto* controls = engine::CreateGameObject("Controls")->AddComponent<SplineTrainsInput>();
  engine::GameObject* loco = engine::CreateGameObject("Loco");
  loco->transform()->SetPosition({-20, 0, 75});
  // The map is not given this object; it has to find the driven locomotive through the controls.
  controls->targetLocomotive = loco->AddComponent<SplineRailwayVehicle>();
  map_->ToggleFocus();
  EXPECT_TRUE(map_->isFocused);
  // Far from the locomotive, so even a small step of a flight there would break the exact
  // comparison below.
  map_->FocusOnFactory(Factory("Station", {900, 0, 900}, true, CargoType::Passenger, true, CargoType::Passenger));
  Frames(30);
  EXPECT_EQ(pivot_->position(), Vector3(-20, 0, 75));
  EXPECT_EQ(map_->txt_FactoryName->text, "Station");
  loco->transform()->SetPosition({-20, 0, 175});
  // One frame is enough: following puts the pivot right on the locomotive, with no smoothing.
  Frames(1);
  EXPECT_EQ(pivot_->position(), Vector3(-20, 0, 175));
  // A drag lets go of the train.
  engine::Input::PressMouseButton(0);
  engine::Input::MoveMouse({0, 30});
  Frames(1);
  EXPECT_FALSE(map_->isFocused);
}

TEST_F(MiniMapTest, FollowingWithNoDrivenLocomotiveLeavesThePivot) {
  // The controls exist but targetLocomotive is not set, which is the case under test.
  engine::CreateGameObject("Controls")->AddComponent<SplineTrainsInput>();
  // Away from the origin, so falling back to a zero position would be noticed.
  pivot_->SetPosition({5, 0, 6});
  Open();
  map_->ToggleFocus();
  Frames(3);
  EXPECT_EQ(pivot_->position(), Vector3(5, 0, 6));
}

TEST_F(MiniMapTest, TheRenderTextureTakesTheScreenSizeAtStartOnly) {
  engine::Device().screenWidth = 1280;
  engine::Device().screenHeight = 720;
  engine::GameObject* go = engine::CreateGameObject("Second Map");
  // Kept inactive until the texture is assigned, so the component cannot start without it.
  go->SetActive(false);
  auto* map = go->AddComponent<MiniMap>();
  auto* texture = go->AddComponent<engine::RenderTexture>();
  map->renderTexture = texture;
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(texture->width, 1280);
  EXPECT_EQ(texture->height, 720);
  // Changing the size after the start must have no effect, even after more frames.
  engine::Device().screenWidth = 800;
  Frames(2);
  EXPECT_EQ(texture->width, 1280);
}

TEST_F(MiniMapTest, EveryIndustryGetsAButtonThatStaysOverItAndFliesTheMapThere) {
  engine::GameObject* buttonsRoot = engine::CreateGameObject("Buttons");
  auto* buttons = engine::CreateGameObject("Map Buttons")->AddComponent<MiniMapUIButtonsManager>();
  buttons->miniMapCam = mapCamera_;
  buttons->buttonsParent = buttonsRoot->transform();
  FactoryInfo* mine = Factory("Coal Mine", {100, 0, 50}, false, CargoType::Coal, true, CargoType::Coal);
  Factory("Station", {-200, 0, 0}, true, CargoType::Passenger, true, CargoType::Passenger);
  // The buttons' manager was created before the industries, so it is there when they ask.
  Frames(1);  // the industries start and ask for their buttons
  ASSERT_EQ(buttonsRoot->transform()->childCount(), 2);
  // The mine was created first and is expected to own the first button, which the pointer check
  // below confirms.
  auto* button = buttonsRoot->transform()->GetChild(0)->GetComponent<MiniMapUIButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->factoryInfo.get(), mine);

  // While the map is closed too, the button sits where the map camera sees
  // the industry, at depth 0.
  mapObject_->SetActive(true);
  // Set by hand, because the closed map does not update the size; where the industry falls on the
  // screen depends on it.
  mapCamera_->orthographicSize = 525;
  mapObject_->SetActive(false);
  Frames(1);
  const Vector3 expected = mapCamera_->WorldToScreenPoint(mine->transform()->position());
  EXPECT_NEAR(button->transform()->position().x, expected.x, 1e-3);
  EXPECT_NEAR(button->transform()->position().y, expected.y, 1e-3);
  // The industry lies 500 below the camera, so a depth copied along with the screen position would
  // not be 0.
  EXPECT_EQ(button->transform()->position().z, 0);

  Open();
  // Goes through the button's own click, which must pass its industry on to the map.
  engine::ui::Tap(button->gameObject());
  EXPECT_TRUE(map_->FocusingOnFactory());
  EXPECT_EQ(map_->txt_FactoryName->text, "Coal Mine");
}

TEST_F(MiniMapTest, AButtonShowsTheNameAndOnlyTheCargoIconsOfItsFlows) {
  engine::GameObject* go = engine::CreateGameObject("Button");
  auto* button = go->AddComponent<MiniMapUIButton>();
  button->txtName = engine::CreateGameObject("Name", go->transform())->AddComponent<engine::Text>();
  button->imgImport = engine::CreateGameObject("In", go->transform())->AddComponent<engine::RawImage>();
  button->imgExport = engine::CreateGameObject("Out", go->transform())->AddComponent<engine::RawImage>();
  // The mine has coal as its import type too, but with the import flag off its icon has to stay
  // hidden.
  button->SetFactory(Factory("Coal Mine", {}, false, CargoType::Coal, true, CargoType::Coal));
  EXPECT_EQ(button->txtName->text, "Coal Mine");
  EXPECT_FALSE(button->imgImport->gameObject()->activeSelf());
  EXPECT_TRUE(button->imgExport->gameObject()->activeSelf());
  EXPECT_EQ(button->imgExport->texture.address, "Icons/Cargo_Coal");
  button->SetFactory(nullptr);
  EXPECT_EQ(button->txtName->text, "Coal Mine");  // nothing to show: left as it was
  // With no industry set, the click must return without starting a flight on the map.
  button->Click();  // and a tap does nothing
  EXPECT_FALSE(map_->FocusingOnFactory());
}

}  // namespace
