// The region's train builder: opening it on a section, the list of owned
// vehicles on offer, the fill offer, the composition strip and its text,
// turning round and removing, and the build step that places the owned
// vehicles and hands over the controls.
#include <string>
#include <vector>

#include "depot/fleet_fixture.h"
#include "depot/in_game_train_builder.h"
#include "depot/in_game_train_builder_source.h"
#include "depot/nrbf_bytes.h"
#include "depot/srv_paint_scheme.h"
#include "driving/spline_trains_input.h"
#include "freight/passenger_system.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "shell/unit_system.h"
#include "track/engine_id.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_trains_manager.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::Fleet;
using Ostrevan::Kestrune::testing::FleetTest;

namespace {

// A vehicle template of the test catalogue: `extra` are more fields of the
// vehicle, `components` more components of its root.
std::string Vehicle(const std::string& id, float couplers, const std::string& extra = "",
                    const std::string& components = "") {
  // The id doubles as the object's name and as the target of the refs to itself and its bogies.
  // `extra` and `components` are pasted behind existing entries, so a text that is not empty must
  // begin with a comma.
  const std::string self = "{\"ref\": \"" + id + "\"}";
  return R"({"name": ")" + id + R"(", "components": [
    {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"srvID": ")" + id +
         R"(", "CouplersDistance": )" + std::to_string(couplers) + R"(, "bogieDistance": 3,
      "bogieF": {"ref": ")" + id + R"(/BogieF"}, "bogieB": {"ref": ")" + id + R"(/BogieB"})" + extra + R"(}})" +
         components + R"(],
    "children": [
      {"name": "BogieF", "position": [0, 0, 3], "components": [{"type": "Ostrevan.Kestrune.SplineBogie"}]},
      {"name": "BogieB", "position": [0, 0, -3], "components": [{"type": "Ostrevan.Kestrune.SplineBogie"}]}]})";
}

// An object by its path of names from the root, inactive ones too.
engine::GameObject* At(const std::string& path) {
  // Builds each object's full path by walking up its parents and returns the first exact match, or
  // null. The helpers below use the result unchecked, so a path passed to them must exist in the
  // region.
  for (engine::GameObject* go : engine::Engine::Get().AllObjects()) {
    std::string full = go->name();
    for (engine::Transform* up = go->transform()->parent(); up; up = up->parent())
      full = up->gameObject()->name() + "/" + full;
    if (full == path) return go;
  }
  return nullptr;
}

class TrainBuilder : public FleetTest {
 protected:
  void SetUp() override {
    FleetTest::SetUp();
    // The unit choice is static and can outlive a test, so it is set each time. The expected texts
    // below are in metres and metric tons.
    UnitSystem::SetUseImperialSystem(false);
    const std::string loco = "\"loco\"";
    // The coupler lengths carry the arithmetic of this file: loco 20 m, car and coach 15 m, long
    // 30 m. The number 9999 is there to be replaced by an owned vehicle's designation.
    Write("templates/loco.json",
          Vehicle("loco", 20,
                  R"(, "motor": true, "info_horsePower": 2000, "info_builtYear": "1979",
                     "PaintScheme": {"ref": "loco"}, "EngineID": {"ref": "loco"})",
                  R"(, {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"profiles": [
                       {"name": "Red", "ui": "swatch/red"}, {"name": "Blue", "ui": "swatch/blue"}]}},
                     {"type": "Ostrevan.Kestrune.EngineID", "fields": {"id": "9999", "engineModel": "DL-300"}})"));
    // 20 t empty plus 70 t of coal gives the 90 t full weight that the preview test expects.
    Write("templates/car.json",
          Vehicle("car", 15, R"(, "weight": 20, "wagonCargoReference": {"ref": "car"})",
                  R"(, {"type": "Ostrevan.Kestrune.WagonCargo", "fields": {"wagonType": "Hopper", "emptyWeight": 20,
                       "cargoProfiles": [{"type": "Coal", "totalAddedWeight": 70}]}})"));
    // It has no cargo component. It serves as a second railcar model, which must not be counted
    // with the cars.
    Write("templates/long.json", Vehicle("long", 30));
    // The Passenger cargo is what sets this coach apart from the car, and the passenger service
    // test depends on it.
    Write("templates/coach.json",
          Vehicle("coach", 15, R"(, "wagonCargoReference": {"ref": "coach"})",
                  R"(, {"type": "Ostrevan.Kestrune.WagonCargo", "fields": {"wagonType": "Coach",
                       "cargoProfiles": [{"type": "Passenger", "totalAddedWeight": 5}]}})"));
    // One template serves the composition strip and both fleet lists, so captions and icons can be
    // looked up the same way in all of them.
    Write("templates/item.json", R"({"name": "Item", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Button"}],
      "children": [{"name": "Icon", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
                   {"name": "Caption", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]})");
  }

  // The region: a 400 m straight with a builder position at 300 m, the
  // trains manager, the driving controls, the catalogue, the builder and
  // its panels; `more` are further objects.
  void LoadRegion(const std::string& more = "") {
    // The tangents are a third of the 400 m span, which keeps the curve straight and evenly
    // spaced, so distance along the track equals x. The panel starts switched off, so opening the
    // builder can be observed. `more` is pasted after the last object and has to begin with a
    // comma.
    Write("scenes/region.json", R"({"objects": [
      {"name": "Trains Manager", "components": [{"type": "Ostrevan.Kestrune.SplineTrainsManager"}]},
      {"name": "Driving Controls", "components": [{"type": "Ostrevan.Kestrune.SplineTrainsInput"}]},
      {"name": "Catalogue", "components": [{"type": "Ostrevan.Kestrune.InventorySystem", "fields": {
        "prefabsReference": ["templates/loco.json", "templates/car.json", "templates/long.json", "templates/coach.json"]}}]},
      {"name": "Builder Track", "components": [
        {"type": "Splines.SplineContainer", "fields": {"knots": [
          {"position": [0, 0, 0], "tangentOut": [133.333, 0, 0]}, {"position": [400, 0, 0], "tangentIn": [-133.333, 0, 0]}]}},
        {"type": "Ostrevan.Kestrune.SplineReference", "fields": {"trackSpline": {"ref": "Builder Track"}}}]},
      {"name": "Panel", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
        {"name": "Strip", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Content", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Build", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Button"}]},
        {"name": "Info", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
        {"name": "Frame", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Selected", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
        {"name": "Engines", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Cars", "components": [{"type": "UI.RectTransform"}]},
        {"name": "Preview", "active": false, "components": [{"type": "UI.RectTransform"}], "children": [
          {"name": "Icon", "components": [{"type": "UI.RectTransform"}, {"type": "UI.RawImage"}]},
          {"name": "Text", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]},
          {"name": "Fill", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Button"}], "children": [
            {"name": "Caption", "components": [{"type": "UI.RectTransform"}, {"type": "UI.Text"}]}]}]}]},
      {"name": "Builder", "components": [
        {"type": "Ostrevan.Kestrune.InGameTrainBuilder", "fields": {
          "trainBuilderUI": {"ref": "Panel"}, "default_Rail": {"ref": "Builder Track"}, "default_Pos": 300,
          "engineUI_prefab": "templates/item.json", "engineUI_parent": {"ref": "Panel/Strip"},
          "engineUI_parentContent": {"ref": "Panel/Content"}, "objBuildbutton": {"ref": "Panel/Build"},
          "txtTrainInfo": {"ref": "Panel/Info"}, "srvUI_Selected": {"ref": "Panel/Frame"},
          "imgSelectedSRV": {"ref": "Panel/Selected"}}},
        {"type": "Ostrevan.Kestrune.InGameTrainBuilderSource", "fields": {
          "trainBuilder": {"ref": "Builder"},
          "engineUI_prefab": "templates/item.json", "engineUI_parent": {"ref": "Panel/Engines"},
          "engineUI_parentSize": {"ref": "Panel/Engines"},
          "carUI_prefab": "templates/item.json", "carUI_parent": {"ref": "Panel/Cars"},
          "uiPreview": {"ref": "Panel/Preview"}, "imgC_srv": {"ref": "Panel/Preview/Icon"},
          "txtC_info": {"ref": "Panel/Preview/Text"}, "objBtnFillRail": {"ref": "Panel/Preview/Fill"},
          "txtFillRailButton": {"ref": "Panel/Preview/Fill/Caption"}}}]})" +
                                        more + R"(
    ]})");
    Load("scenes/region.json");
    // Lets the start hooks run before the builder and its source are used.
    Frames(1);
    builder_ = InGameTrainBuilder::Instance.get();
    source_ = InGameTrainBuilderSource::Instance.get();
    ASSERT_NE(builder_, nullptr);
    ASSERT_NE(source_, nullptr);
    // The scene links only the source to the builder. The link back is made by the code when it
    // starts.
    ASSERT_EQ(builder_->source.get(), source_);
  }

  // The fleet file holds these vehicles (model, id) in order.
  void Own(const std::vector<InventoryData::SRVObjectReference>& vehicles) {
    // Has to come before LoadRegion, because the region's source takes its vehicles from this file
    // while it loads. Positions in the list become the fleet indices used throughout the tests.
    WriteFile(Fleet(vehicles, static_cast<int32_t>(vehicles.size()) + 2, 1));
  }

  SplineReference* Track() const {
    return At("Builder Track")->GetComponent<SplineReference>();
  }
  std::string Text(const std::string& path) const {
    return At(path)->GetComponent<engine::Text>()->text;
  }
  bool Shown(const std::string& path) const { return At(path)->activeSelf(); }
  // The captions of the fleet list's buttons still standing, in order.
  std::vector<std::string> ListCaptions() const {
    // Follows the order of addedUI: locomotives first, then the railcar groups.
    std::vector<std::string> captions;
    for (const auto& button : source_->addedUI)
      captions.push_back(button->GetComponentInChildren<engine::Text>(true)->text);
    return captions;
  }
  std::vector<SplineRailwayVehicle*> Placed() const {
    std::vector<SplineRailwayVehicle*> placed;
    // The result is in fleet order, not in train order, and leaves out vehicles that were not
    // placed. An index into it equals the fleet index only while every vehicle before it has been
    // placed.
    for (const SRVObject& owned : source_->srvPrefabs)
      if (owned.objInScene) placed.push_back(owned.objInScene->GetComponent<SplineRailwayVehicle>());
    return placed;
  }
  void Compose(const std::vector<int>& fleetIndices) {
    // Takes the player's way, selecting in the fleet list and then adding. The numbers are fleet
    // indices, whereas the builder's own SelectSRV takes a position in the composition.
    for (int i : fleetIndices) {
      source_->SelectSRV(i);
      source_->AddSelectedSRV();
    }
  }

  InGameTrainBuilder* builder_ = nullptr;
  InGameTrainBuilderSource* source_ = nullptr;
};

TEST_F(TrainBuilder, OpensOnASectionWithItsUsableLengthAndKeepsTheComposition) {
  Own({{"loco", "Loco0001"}, {"car", "Car00001"}});
  LoadRegion();
  ASSERT_EQ(source_->srvPrefabs.size(), 2u);
  EXPECT_FALSE(Shown("Panel"));
  builder_->SetupRail_Default();
  EXPECT_TRUE(Shown("Panel"));
  EXPECT_EQ(builder_->targetRail.get(), Track());
  // The section's 400 m less 10 m. The tolerance covers the length being measured along the curve.
  EXPECT_NEAR(builder_->targetRailLimit, 390, 0.05);
  EXPECT_EQ(builder_->targetRailPos, 300);

  Compose({0});
  ASSERT_EQ(builder_->vehicles, std::vector<int>{0});
  // Opened on another section (here the same one, shorter): only the target
  // and the limit move.
  Track()->Length = 100;
  builder_->SetupRail(Track(), 40);
  EXPECT_EQ(builder_->vehicles, std::vector<int>{0});
  EXPECT_EQ(builder_->targetRailLimit, 90);
  EXPECT_EQ(builder_->targetRailPos, 40);
}

TEST_F(TrainBuilder, TheBuildButtonShowsOnlyWhileTheTrainIsShorterThanTheLimit) {
  Own({{"loco", "Loco0001"}});
  LoadRegion();
  // The limit is the section's length less 10 m and the locomotive is 20 m long. At 30 m the two
  // are equal, which already counts as too long: the button hides and the length turns red. At
  // 30.1 m the train fits.
  struct Case {
    float length;  // m, the section's
    bool shown;
    const char* text;
  } cases[] = {
      {30, false, "Train Length: <color=red>20.00 meters </color> (Track Limit: 20.00 meters)\nTotal Vehicles: 1\nTotal Power: 2000 hp"},
      {29.9f, false, nullptr},
      {30.1f, true, "Train Length: 20.00 meters (Track Limit: 20.10 meters)\nTotal Vehicles: 1\nTotal Power: 2000 hp"},
  };
  // Added before any section is opened: the limit governs the build button, not whether a vehicle
  // may join.
  Compose({0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Track()->Length = c.length;
    builder_->SetupRail(Track(), 25);
    // Brings the button and the text in line with the new limit. The hidden rows come first, so
    // the last one also shows the button coming back.
    builder_->BuildUI();
    EXPECT_EQ(Shown("Panel/Build"), c.shown);
    if (c.text) {
      EXPECT_EQ(Text("Panel/Info"), c.text);
    }
  }
}

TEST_F(TrainBuilder, BuildsTheOwnedVehiclesBackwardsFromTheBuilderPosition) {
  Own({{"loco", "Loco0001"}, {"car", "Car00001"}, {"car", "Car00002"}});
  // Stored before the region loads, as they would be from an earlier visit. Car00001 gets nothing,
  // so it stands for the defaults.
  SRVObject("Loco0001").designation("77");
  SRVObject("Loco0001").paintScheme(1);
  SRVObject("Loco0001").fuel(0.6f);
  SRVObject("Car00002").fuel(0.25f);
  LoadRegion();
  builder_->SetupRail_Default();
  Compose({0, 1, 2});
  // Position 2 in the composition. It matches fleet index 2 only because the vehicles were added
  // in fleet order.
  builder_->SelectSRV(2);
  builder_->SelectedSRV_Reverse();
  EXPECT_EQ(builder_->vehiclesReverse, (std::vector<bool>{false, false, true}));
  builder_->BuildTrain();

  const std::vector<SplineRailwayVehicle*> placed = Placed();
  ASSERT_EQ(placed.size(), 3u);
  // Numbers and liveries are set before the vehicles' start hooks.
  EXPECT_FALSE(placed[0]->started());
  EXPECT_EQ(placed[0]->EngineID->id, "77");
  EXPECT_EQ(placed[0]->PaintScheme->selectedPaintScheme, 1);
  Frames(1);
  // Each centre lies half of both vehicles' lengths behind the one before: 300 - (10 + 7.5) =
  // 282.5, then 282.5 - (7.5 + 7.5) = 267.5.
  const float centres[] = {300, 282.5f, 267.5f};
  const char* ids[] = {"Loco0001", "Car00001", "Car00002"};
  const float fuels[] = {0.6f, 0, 0.25f};
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(placed[i]->transform()->position().x, centres[i], 0.1);
    EXPECT_EQ(placed[i]->uniqePrefID, ids[i]);
    EXPECT_NEAR(placed[i]->fuel, fuels[i], 1e-4);  // a frame's burn
  }
  // Checked again after the start hooks, which must not bring back the template's 9999.
  EXPECT_EQ(placed[0]->EngineID->id, "77");
  // The turned vehicle faces back along the track.
  auto facing = [](const SplineRailwayVehicle* v) { return (v->transform()->rotation() * engine::Vector3::forward()).x; };
  EXPECT_GT(facing(placed[1]), 0.99f);
  EXPECT_LT(facing(placed[2]), -0.99f);
  // In the trains manager's trains, driven from the locomotive; the
  // composition is gone, the placed vehicles stay off the list.
  for (const SplineRailwayVehicle* v : placed) EXPECT_TRUE(SplineTrainsManager::instance->GetTrain(v));
  EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), placed[0]);
  EXPECT_TRUE(builder_->vehicles.empty());
  EXPECT_TRUE(builder_->addedsrvUI.empty());
  // The flags stay set although the composition has been cleared. They are what keeps placed
  // vehicles off the list and stops a second add.
  EXPECT_EQ(source_->added, (std::vector<bool>{true, true, true}));
  source_->BuildUI();
  EXPECT_TRUE(source_->addedUI.empty());
  // Placed once per visit: adding one again is ignored.
  builder_->AddSRV(1);
  EXPECT_TRUE(builder_->vehicles.empty());
}

TEST_F(TrainBuilder, HandsTheControlsToTheFirstLocomotiveItFindsFromTheEnds) {
  struct Case {
    const char* name;
    std::vector<InventoryData::SRVObjectReference> fleet;
    int driven;  // index of the placed vehicle that is driven; -1: none
  } cases[] = {
      {"railcar then locomotive", {{"car", "Car00001"}, {"loco", "Loco0001"}}, 1},
      {"locomotive between railcars", {{"car", "Car00001"}, {"loco", "Loco0001"}, {"car", "Car00002"}}, 1},
      {"railcars only", {{"car", "Car00001"}, {"car", "Car00002"}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Own(c.fleet);
    // Loads the region anew for each row, so no train or driven locomotive is carried over from
    // the row before.
    LoadRegion();
    builder_->SetupRail_Default();
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(c.fleet.size()); ++i) all.push_back(i);
    Compose(all);
    builder_->BuildTrain();
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), c.fleet.size());
    // Without a locomotive the build still places the railcars, and the controls are left with no
    // target.
    EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), c.driven < 0 ? nullptr : placed[c.driven]);
  }
}

TEST_F(TrainBuilder, TheFillOfferCountsRailcarsOfTheModelUntilOneNoLongerFits) {
  Own({{"car", "CarA0001"}, {"long", "Long0001"}, {"car", "CarA0002"}, {"car", "CarA0003"}});
  LoadRegion();
  struct Case {
    float remaining;  // m
    std::vector<int> offer;
  } cases[] = {{100, {0, 2, 3}}, {28, {0}}, {15, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    // No section is opened and the composition is empty, so the limit set here is exactly the
    // space left.
    builder_->targetRailLimit = c.remaining;
    // Selecting the second car still gives an offer that starts at index 0: the count runs through
    // the fleet in order, not from the selection.
    source_->SelectSRV(2);
    EXPECT_EQ(source_->fillSRVs, c.offer);
    EXPECT_EQ(Text("Panel/Preview/Fill/Caption"), "Fill Rail(Add Total " + std::to_string(c.offer.size()) + " RailCars)");
    // The button stays up even when the offer is empty and its caption counts 0.
    EXPECT_TRUE(Shown("Panel/Preview/Fill"));
  }
  // The offer of 100 m, taken: the three railcars join in order, and an
  // offer worked out before one of them was added adds it only once.
  builder_->targetRailLimit = 100;
  source_->SelectSRV(0);
  source_->AddSelectedSRV();
  // Adding the same selection twice has no effect the second time, because its flag in `added` is
  // set by then.
  source_->AddSelectedSRV();
  source_->AddSelectedSRV_FillRail();
  EXPECT_EQ(builder_->vehicles, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(source_->added, (std::vector<bool>{true, false, true, true}));
}

TEST_F(TrainBuilder, TheListOffersLocomotivesOneByOneAndRailcarsByModel) {
  Own({{"loco", "Loco0001"}, {"car", "Car00001"}, {"long", "Long0001"}, {"car", "Car00002"}, {"loco", "Loco0002"}});
  SRVObject("Loco0001").designation("12");
  SRVObject("Loco0002").designation("34");
  LoadRegion();
  builder_->SetupRail_Default();
  source_->BuildUI();
  // Locomotives lead whatever their place in the file. The groups follow in the order of their
  // first members: car with indices 1 and 3, then long with index 2.
  EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Engine: 12", "Engine: 34", "x2", "x1"}));
  ASSERT_EQ(source_->carSRVObjects.size(), 2u);
  EXPECT_EQ(source_->carSRVObjects[0].vehiclesID, (std::vector<int>{1, 3}));
  EXPECT_EQ(At("Panel/Engines")->GetComponent<engine::RectTransform>()->sizeDelta.y, 60);
  // A click on a group opens its first member.
  engine::ui::PointerClick(source_->addedUI[2].get());
  EXPECT_EQ(source_->currentSRV, 1);

  // Takes one car and the second locomotive. The group shrinks from x2 to x1, while the
  // locomotive's button goes altogether.
  Compose({1, 4});
  source_->BuildUI();
  EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Engine: 12", "x1", "x1"}));
  // Taken out again, a vehicle is offered again.
  builder_->SelectSRV(1);
  builder_->SelectedSRV_Remove();
  source_->BuildUI();
  EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Engine: 12", "Engine: 34", "x1", "x1"}));
  EXPECT_EQ(builder_->vehicles, std::vector<int>{1});
}

// A designation is the player's text: in the list and the preview it opens
// no tag.
TEST_F(TrainBuilder, ADesignationOpensNoTagInTheListOrThePreview) {
  Own({{"loco", "Loco0001"}});
  SRVObject("Loco0001").designation("<size=90>7");
  LoadRegion();
  source_->BuildUI();
  ASSERT_EQ(ListCaptions().size(), 1u);
  // Only the opening bracket is wrapped. Without it the rest can't form a tag and shows as typed.
  EXPECT_EQ(ListCaptions()[0], "Engine: <noparse><</noparse>size=90>7");
  source_->SelectSRV(0);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(Text("Panel/Preview/Text").rfind("Engine Designation: <noparse><</noparse>size=90>7\n", 0), 0u);
}

TEST_F(TrainBuilder, ThePreviewDescribesTheVehicle) {
  Own({{"loco", "Loco0001"}, {"car", "Car00001"}});
  SRVObject("Loco0001").designation("12");
  // Expected as 56 % below: the share is cut off, not rounded to 57.
  SRVObject("Loco0001").fuel(0.567f);
  LoadRegion();
  source_->SelectSRV(0);
  EXPECT_TRUE(Shown("Panel/Preview"));
  // Filling the track is offered for railcars only, so the button is hidden while a locomotive is
  // previewed.
  EXPECT_FALSE(Shown("Panel/Preview/Fill"));
  EXPECT_EQ(Text("Panel/Preview/Text"),
            "Engine Designation: 12\nEngine Model: DL-300\nFuel: 56 %\nHorse Power: 2000\nBuilt Year: 1979");
  // No scheme is stored for this vehicle, so the icon is that of scheme 0.
  EXPECT_EQ(At("Panel/Preview/Icon")->GetComponent<engine::RawImage>()->texture.address, "swatch/red");
  source_->SelectSRV(1);
  EXPECT_EQ(Text("Panel/Preview/Text"),
            "Railcar Type  :   Hopper\nWeight Empty  :   20 metric tons \nWeight Full  :   90 metric tons\n"
            "Capacity  :   70 metric tons \n"
            "Cargo  :   Coal ");
  // Out of range: nothing changes.
  source_->SelectSRV(2);
  source_->SelectSRV(-1);
  EXPECT_EQ(source_->currentSRV, 1);
}

TEST_F(TrainBuilder, RemovingTheOnlyVehicleLeavesAnEmptyTrainThatBuildsNothing) {
  Own({{"loco", "Loco0001"}});
  LoadRegion();
  builder_->SetupRail_Default();
  Compose({0});
  EXPECT_EQ(builder_->addedsrvUI.size(), 1u);
  // No SelectSRV is needed before this, since the only entry is already the selected one.
  builder_->SelectedSRV_Remove();
  EXPECT_TRUE(builder_->vehicles.empty());
  EXPECT_TRUE(builder_->addedsrvUI.empty());
  // An empty train of 0 m is shorter than the 390 m limit, so the button shows. BuildTrain
  // therefore has to cope with having nothing to build.
  EXPECT_TRUE(Shown("Panel/Build"));
  EXPECT_EQ(Text("Panel/Info"), "Train Length: 0.00 meters (Track Limit: 390.00 meters)\nTotal Vehicles: 0\nTotal Power: 0 hp");
  // With nothing left to select, removing, turning round and building must each do nothing instead
  // of reaching into the empty lists.
  builder_->SelectedSRV_Remove();
  builder_->SelectedSRV_Reverse();
  builder_->BuildTrain();
  Frames(1);
  EXPECT_TRUE(Placed().empty());
  // Searches the whole scene, which also catches a vehicle placed without being recorded in the
  // fleet list that Placed goes through.
  EXPECT_TRUE(engine::FindObjectsOfType<SplineRailwayVehicle>().empty());
}

TEST_F(TrainBuilder, TheSelectionStaysOnAnEntryAndShowsItTurnedRound) {
  Own({{"loco", "Loco0001"}, {"car", "Car00001"}});
  LoadRegion();
  builder_->SetupRail_Default();
  // An empty composition has no valid selection, so the check fails whatever the index is.
  EXPECT_FALSE(builder_->CheckSelection());
  Compose({0, 1});
  struct Case {
    int asked, kept;
    bool valid;
  } cases[] = {{1, 1, true}, {-3, 0, false}, {5, 1, false}};
  for (const Case& c : cases) {
    // Written straight to the field, because the check exists for an index that became stale
    // without going through SelectSRV.
    builder_->selectedSRV = c.asked;
    EXPECT_EQ(builder_->CheckSelection(), c.valid);
    EXPECT_EQ(builder_->selectedSRV, c.kept);
  }
  builder_->SelectSRV(0);
  builder_->SelectedSRV_Reverse();
  // A turned vehicle is shown by mirroring its picture, so the sign of the x scale tells the
  // direction.
  auto scaleX = [](engine::GameObject* go) { return go->GetComponentInChildren<engine::RawImage>(true)->transform()->localScale().x; };
  EXPECT_EQ(scaleX(At("Panel/Selected")), -1);
  EXPECT_EQ(scaleX(builder_->addedsrvUI[0].get()), -1);
  // The neighbour keeps its scale, so turning affects the selected entry alone.
  EXPECT_EQ(scaleX(builder_->addedsrvUI[1].get()), 1);
  // A click on a strip item selects it.
  engine::ui::PointerClick(builder_->addedsrvUI[1].get());
  EXPECT_EQ(builder_->selectedSRV, 1);
  // The large picture follows the selection. Entry 1 was never turned, so the mirroring left by
  // entry 0 has to be undone.
  EXPECT_EQ(scaleX(At("Panel/Selected")), 1);
  EXPECT_EQ(At("Panel/Content")->GetComponent<engine::RectTransform>()->sizeDelta.x, 490);
}

TEST_F(TrainBuilder, APassengerCoachAsksForTheServiceOnlyWhereThereIsOne) {
  Own({{"loco", "Loco0001"}, {"coach", "Coach001"}});
  // The region without the service comes first, so its null Instance can't be a leftover from a
  // region that had one.
  for (bool service : {false, true}) {
    SCOPED_TRACE(service);
    // The offer starts switched off, so finding it shown later proves that the build asked for it.
    LoadRegion(service ? R"(, {"name": "Offer", "active": false},
      {"name": "Passengers", "components": [{"type": "PassengerSystem", "fields": {"objUIAskToSetup": {"ref": "Offer"}}}]})"
                       : "");
    builder_->SetupRail_Default();
    Compose({0, 1});
    builder_->BuildTrain();
    // The train is built either way; the question about the service is an extra and not a
    // condition.
    EXPECT_EQ(Placed().size(), 2u);
    if (service) {
      // The locomotive is placed too, but only the coach with its passenger cargo may ask.
      EXPECT_EQ(PassengerSystem::Instance->asks, 1);
      EXPECT_TRUE(Shown("Offer"));
    } else {
      EXPECT_FALSE(PassengerSystem::Instance);
    }
  }
}

TEST_F(TrainBuilder, ADeliveryAfterTheBuildStoresThePlacedVehiclesAndTheWholeFleet) {
  Own({{"loco", "Loco0001"}, {"car", "Car00001"}, {"car", "Car00002"}});
  SRVObject("Loco0001").fuel(1);
  LoadRegion();
  builder_->SetupRail_Default();
  Compose({0, 1});
  builder_->BuildTrain();
  Frames(1);
  // Changed on the placed vehicle only. No frame runs before the save, so no fuel is burnt in
  // between and the stored value can be compared exactly.
  Placed()[0]->fuel = 0.5f;
  source_->SaveSRVsData();
  EXPECT_FLOAT_EQ(SRVObject("Loco0001").fuel(), 0.5f);
  EXPECT_FLOAT_EQ(SRVObject("Car00001").fuel(), 0);  // a railcar has no stored fuel, and keeps none
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  // Car00002 was never placed, yet it has to be in the file: saving writes the whole fleet, or the
  // vehicles left out would be lost.
  EXPECT_EQ(file.data.sRVObjects->size(), 3u);
}

}  // namespace
