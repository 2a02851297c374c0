// The fleet source as far as a delivery payment needs it: it answers the
// money side's fleet save from its wake and stores every health system's
// wear.
#include <string>

#include "../platform/engine_fixture.h"
#include "depot/in_game_train_builder_source.h"
#include "economy/economy_hooks.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"

using namespace Ostrevan::Kestrune;

namespace {

class TrainBuilderSource : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
    Write("scenes/fleet.json", R"({"objects": [
      {"name": "Fleet", "components": [{"type": "Ostrevan.Kestrune.InGameTrainBuilderSource"}]},
      {"name": "Wagon", "components": [{"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {
        "healthFeatures": [{"name": "Brakes", "health": 0.5}]}}]},
      {"name": "Parked", "active": false, "components": [{"type": "Ostrevan.Kestrune.SRV_HealthSystem", "fields": {
        "healthFeatures": [{"name": "Engine", "health": 0.25}]}}]}
    ]})");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }
};

TEST_F(TrainBuilderSource, AnswersTheFleetSaveFromItsWakeAndStoresEveryHealthSystem) {
  Load("scenes/fleet.json");
  ASSERT_TRUE(EconomyHooks::saveFleet);  // before any start hook
  EXPECT_FALSE(InGameTrainBuilderSource::Instance);
  EconomyHooks::saveFleet();
  Frames(1);
  auto* source = engine::FindGameObject("Fleet")->GetComponent<InGameTrainBuilderSource>();
  EXPECT_EQ(InGameTrainBuilderSource::Instance.get(), source);
  EXPECT_EQ(source->saves, 1);
  // Vehicles a scene places have an empty id: their wear goes under keys
  // with an empty id part, the inactive one's too.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health__Brakes", -1), 0.5f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SRV_Health__Engine", -1), 0.25f);
  engine::Destroy(source->gameObject());
  Frames(1);
  EXPECT_FALSE(EconomyHooks::saveFleet);
}

}  // namespace
