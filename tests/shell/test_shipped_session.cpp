// The shipped session and the scenes it moves between: the session file and
// every script it names read, the lobby's first region button counts the
// statistic the region's deliveries write, each region button's scene is
// the one its region name says, and the second region loads.
#include <gtest/gtest.h>

#include <string>

#include "../economy/economy_fixture.h"
#include "economy/qvr_in_game_data_collector.h"
#include "economy/qvr_lobby_region_button.h"
#include "platform/core/engine.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "runner/session.h"
#include "shell/game_scene_menu_functions.h"
#include "shell/scene_transition.h"

namespace {

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

// A store of the test's own, which the lobby's applier and buttons use.
class ShippedSession : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    engine::Data::SetRoot(kData);
  }
  void LoadIndex(int index) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(index, &error)) << error;
  }
};

TEST_F(ShippedSession, TheSessionGoesFromTheLobbyToTheFirstRegionAndBack) {
  engine::runner::Plan plan;
  ASSERT_NO_THROW(plan = engine::runner::ReadPlan(kData + "/scripts/session.json"));
  ASSERT_EQ(plan.visits.size(), 3u);
  EXPECT_EQ(plan.visits[0].buildIndex, 0);
  EXPECT_EQ(plan.visits[1].buildIndex, 1);
  EXPECT_EQ(plan.visits[2].buildIndex, 0);
}

TEST_F(ShippedSession, EachRegionButtonLeadsToTheSceneWhoseDeliveriesItCounts) {
  LoadIndex(0);
  struct Region {
    std::string name;  // no unit
    int scene;  // no unit: build index
    std::vector<std::string> ids;  // no unit
  };
  std::vector<Region> regions;
  for (QVR_LobbyRegionButton* b : engine::FindObjectsOfType<QVR_LobbyRegionButton>(true)) {
    regions.push_back({b->regionName, b->sceneID, {}});
    for (auto& s : b->statObjects) regions.back().ids.push_back(s.prefID);
  }
  ASSERT_GE(regions.size(), 2u);
  for (const Region& r : regions) {
    SCOPED_TRACE(r.name);
    LoadIndex(r.scene);
    auto collectors = engine::FindObjectsOfType<QVR_InGameDataCollector>(true);
    for (QVR_InGameDataCollector* c : collectors) EXPECT_EQ(c->regionName, r.name);
    // A region's deliveries count towards one of its button's statistics.
    if (!collectors.empty()) {
      bool counted = false;
      for (auto* c : collectors)
        for (auto& id : r.ids) counted |= c->prefID == id;
      EXPECT_TRUE(counted);
    }
  }
}

TEST_F(ShippedSession, TheSecondRegionLoadsWithItsMenuAndLoadingScreen) {
  LoadIndex(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Ostrev Ridge");
  Frames(1);
  EXPECT_NE(SceneTransition::instance.get(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<GameSceneMenuFunctions>(), nullptr);
}

}  // namespace
