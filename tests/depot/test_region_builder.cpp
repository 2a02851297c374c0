// The shipped region's train builder: a first start there makes the owned
// fleet, the builder track's icon and the builder agree on the place, and
// the panel's buttons build the owned train on the north straight.
#include <string>
#include <vector>

#include "depot/fleet_fixture.h"
#include "depot/in_game_train_builder.h"
#include "depot/in_game_train_builder_source.h"
#include "driving/spline_trains_input.h"
#include "driving/ui3dc_train_builder.h"
#include "driving/ui_3d_icons_manager.h"
#include "platform/core/engine.h"
#include "platform/data/scene.h"
#include "platform/ui/ui.h"
#include "runner/object_lookup.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"

using namespace Ostrevan::Kestrune;
using Ostrevan::Kestrune::testing::FleetTest;

namespace {

// Loads scene 1 of the project's own data with the player's fleet still to be made, then works the
// train builder as a player does, through taps on labelled buttons. The single test runs in one
// chain: the initial fleet gives the indexes that the builder's vehicle list holds, and the build
// turns those into scene vehicles on the default track. Later steps rest on earlier ones, so a
// changed initial fleet or button label shows up in many places. The fixture's helpers find
// objects by label at each call and keep nothing.
class RegionBuilder : public FleetTest {
 protected:
  void SetUp() override {
    FleetTest::SetUp();
    // Set after the base set-up, so that it has the last word on where scenes and templates come
    // from.
    engine::Data::SetRoot(std::string(KESTRUNE_SOURCE_DIR) + "/data");
  }
  static engine::GameObject* Object(const std::string& label) { return engine::runner::FindObject(label); }
  // Returns void because the fatal assertions need it. A failed one leaves only this helper, and
  // the test goes on.
  static void Tap(const std::string& label) {
    engine::GameObject* go = Object(label);
    ASSERT_NE(go, nullptr) << label;
    ASSERT_TRUE(engine::ui::Tap(go)) << label;
  }
  static std::string Caption(const std::string& label) {
    return Object(label)->GetComponentInChildren<engine::Text>(true)->text;
  }
};

TEST_F(RegionBuilder, AFirstStartOwnsTheInitialFleetAndTheBuilderPlacesItOnTheBuilderTrack) {
  std::string error;
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
  Frames(2);
  InGameTrainBuilder* builder = InGameTrainBuilder::Instance.get();
  InGameTrainBuilderSource* source = InGameTrainBuilderSource::Instance.get();
  ASSERT_TRUE(builder && source);

  // The initial fleet, written to the fleet file.
  ASSERT_EQ(source->srvPrefabs.size(), 4u);
  // The order matters below: 0 is the locomotive, 1 and 2 are the hoppers and 3 is the railcar.
  EXPECT_EQ(source->srvPrefabs[0].prefab->srvID, "diesel_locomotive");
  EXPECT_EQ(source->srvPrefabs[0].designation(), "1");
  EXPECT_EQ(source->srvPrefabs[0].fuel(), 1);
  for (int i : {1, 2}) EXPECT_EQ(source->srvPrefabs[i].prefab->srvID, "hopper");
  EXPECT_EQ(source->srvPrefabs[3].prefab->srvID, "railcar");
  const InventoryReadResult file = ReadFile();
  ASSERT_TRUE(file.ok()) << file.Message();
  EXPECT_EQ(file.data.sRVObjects->size(), 4u);

  // The section's own icon and the builder's default open at one place.
  SplineReference* track = builder->default_Rail.get();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->trainBuilderPos, builder->default_Pos);
  int icons = 0;
  for (const auto& icon : UI3DIconsManager::Instance->allIcons) {
    const auto* click = icon->GetComponent<UI3DC_TrainBuilder>();
    if (!click) continue;
    ++icons;
    EXPECT_EQ(click->rail.get(), track);
    EXPECT_EQ(click->pos, builder->default_Pos);
  }
  // Without this count the checks in the loop would also pass if no icon had the component.
  EXPECT_EQ(icons, 1);

  builder->SetupRail_Default();
  EXPECT_FLOAT_EQ(builder->targetRailLimit, track->Length - 10);
  Tap("Train Builder UI/Panel/Fleet");
  EXPECT_EQ(Caption("Train Builder UI/Panel/Locomotives/Builder Item"), "Engine: 1");
  EXPECT_EQ(Caption("Train Builder UI/Panel/Railcars/Builder Item"), "x2");
  Tap("Train Builder UI/Panel/Locomotives/Builder Item");
  Tap("Train Builder UI/Panel/Preview/Add");
  Frames(1);
  Tap("Train Builder UI/Panel/Railcars/Builder Item");
  EXPECT_EQ(Object("Train Builder UI/Panel/Preview/Fill Rail/Caption")->GetComponent<engine::Text>()->text,
            "Fill Rail(Add Total 2 RailCars)");
  Tap("Train Builder UI/Panel/Preview/Fill Rail");
  // The list holds indexes into srvPrefabs: the engine added first, then both hoppers from one tap
  // on the fill button.
  EXPECT_EQ(builder->vehicles, (std::vector<int>{0, 1, 2}));
  source->SelectSRV(3);  // the railcar, at the back
  Tap("Train Builder UI/Panel/Preview/Add");
  EXPECT_EQ(builder->vehicles, (std::vector<int>{0, 1, 2, 3}));
  Tap("Train Builder UI/Panel/Build");
  Frames(1);

  std::vector<SplineRailwayVehicle*> placed;
  for (const SRVObject& owned : source->srvPrefabs) {
    ASSERT_TRUE(owned.objInScene);
    placed.push_back(owned.objInScene->GetComponent<SplineRailwayVehicle>());
    // The shared id ties the object on the track to the owned vehicle it was built from.
    EXPECT_EQ(placed.back()->uniqePrefID, owned.uniqePrefID);
    EXPECT_EQ(placed.back()->rail.get(), track);
  }
  // The driving input must have taken over the locomotive, which is the first of the fleet.
  EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), placed[0]);
}

}  // namespace
