// The sale panel and the repair and fuel panel beside it: loading a sale
// points the repair panel at the vehicle offered, with that vehicle's wear.
#include <string>

#include "depot/repair_shop_ui.h"
#include "platform/store/prefs.h"
#include "service_fixture.h"

namespace Ostrevan::Kestrune::testing {
namespace {

using engine::PlayerPrefs;

class SaleAndService : public ServiceTest {};

TEST_F(SaleAndService, LoadingASaleRefreshesTheRepairPanelForTheVehicleOffered) {
  WriteFile(Fleet({{"loco", "Loco0001"}, {"loco", "Loco0002"}, {"hopper", "Hopr0001"}}, 3, 3));
  PlayerPrefs::SetFloat("SRV_Health_Loco0002_Engine", 0.25f);
  LoadService();
  depot_->SelectSRV(0);
  Panel()->LoadCurrentSRV();
  depot_->SelectSRV(1);
  depot_->LoadSRVSellPanel();
  ASSERT_NE(Panel()->targetVehicle.get(), nullptr);
  EXPECT_EQ(Panel()->targetVehicle.get(), depot_->GetCurrentSceneSRV());
  EXPECT_EQ(Panel()->targetVehicle->uniqePrefID, "Loco0002");
  ASSERT_NE(Panel()->targetHealthSystem.get(), nullptr);
  EXPECT_FLOAT_EQ(Panel()->targetHealthSystem->healthFeatures[0].health, 0.25f);
}

}  // namespace
}  // namespace Ostrevan::Kestrune::testing
