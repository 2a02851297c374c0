// An industry's display data, read from the scene, asks the mini-map for
// its button when it starts.
#include <vector>

#include "economy/economy_hooks.h"
#include "economy/factory_info.h"
#include "economy_fixture.h"
#include "platform/core/engine.h"

using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::EconomyHooks;

namespace {

class Industry : public economytest::EconomyTest {};

TEST_F(Industry, ReadsItsFieldsAndRegistersWithTheMiniMapAtStart) {
  Write("scenes/mine.json", R"({"objects": [
    {"name": "Mine", "components": [{"type": "FactoryInfo", "fields": {
      "factoryName": "Kestrune Colliery", "factoryDescription": "Coal from the hill",
      "import": false, "importCargoType": "Coal", "export": true, "exportCargoType": "Coal"}}]},
    {"name": "Quarry", "components": [{"type": "FactoryInfo", "fields": {
      "factoryName": "Quarry", "export": true, "exportCargoType": "Gravel"}}]}]})");
  Load("scenes/mine.json");
  std::vector<FactoryInfo*> buttons;
  // Installed after Load, because it needs Mine's component as owner, and before the first frame,
  // in which the components start and register. The one hook takes the calls of both industries,
  // whichever of them owns it.
  EconomyHooks::registerFactoryButton.Install(engine::FindGameObject("Mine")->GetComponent<FactoryInfo>(),
                                              [&buttons](FactoryInfo* f) { buttons.push_back(f); });
  Frames(1);
  // Stops the test on a wrong count, since the lines below index both entries.
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->factoryName, "Kestrune Colliery");
  EXPECT_EQ(buttons[0]->factoryDescription, "Coal from the hill");
  EXPECT_FALSE(buttons[0]->import);
  // The scene key is "export"; the member has a trailing underscore because export is a C++
  // keyword.
  EXPECT_TRUE(buttons[0]->export_);
  EXPECT_EQ(buttons[1]->exportCargoType, CargoType::Gravel);
}

// With no hook installed and no fields in the scene, starting must still succeed and leave no log
// entry.
TEST_F(Industry, WithoutAMiniMapStartsQuietly) {
  Write("scenes/mine.json", R"({"objects": [{"name": "Mine", "components": [{"type": "FactoryInfo"}]}]})");
  Load("scenes/mine.json");
  Frames(1);
  EXPECT_TRUE(log_->entries.empty());
}

}  // namespace
