// The shipped lobby's depot, played with its demo script: the purchases,
// the refusal, the sales and the renaming, with the balance and the
// rolling-stock expense after each step, and the fleet file they leave.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../platform/engine_fixture.h"
#include "depot/inventory_data_storage.h"
#include "depot/inventory_format.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "runner/runner.h"

namespace {

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class LobbyDepot : public enginetest::EngineTest {
 protected:
  void TearDown() override {
    Ostrevan::Kestrune::InventoryDataStorage::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(LobbyDepot, TheDemoBuysSellsAndRenamesWithinTheBalanceAndTheRegion) {
  std::ostringstream out, err;
  const std::string dataDir = root_ + "/user";
  const int code = engine::runner::Run({"--data-root", kData, "--data-dir", dataDir, "--scene", "0", "--seconds", "9",
                                        "--script", kData + "/scripts/lobby_depot.json"},
                                       out, err);
  ASSERT_EQ(code, 0) << err.str();
  std::string log;
  for (const auto& e : log_->entries) {
    EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;
    log += e.message + "\n";
  }
  const char* lines[] = {
      "Railcar Limit at 1.5 s: text \"Depot RailCar Limit (2/100) \"",
      "Finances/Balance at 1.5 s: text \"400,000\"",
      "Preview/Title at 2.1 s: text \"1 | DR-20 Diesel\"",
      // Two railcars at 40,000.
      "Railcar Limit at 3 s: text \"Depot RailCar Limit (4/100) \"",
      "Finances/Balance at 3 s: text \"320,000\"",
      "Finances/Expense NewSRV at 3 s: text \"80,000\"",
      // The hopper's region is locked: nothing moves.
      "Railcar Limit at 3.7 s: text \"Depot RailCar Limit (4/100) \"",
      "Finances/Balance at 3.7 s: text \"320,000\"",
      // One of the first fleet's unworn hoppers sold at full price.
      "Sell Panel/Info at 4.4 s: text \"RailCar : Hopper\\n\"",
      "Sell Panel/Refund at 4.4 s: text \"34,000\"",
      "Finances/Balance at 4.6 s: text \"354,000\"",
      // The field proposes 2; 1 is taken.
      "Designation/Text at 5.2 s: text \"2\"",
      "Engine/Result at 5.3 s: text \"This designation is already used.\"",
      "Preview/Title at 5.5 s: text \"7 | DR-20 Diesel\"",
      "Finances/Balance at 5.5 s: text \"104,000\"",
      "Finances/Expense NewSRV at 5.5 s: text \"330,000\"",
      "Rename Panel/Original at 6.1 s: text \"Original Designatio : 7\"",
      "Preview/Title at 6.3 s: text \"8 | DR-20 Diesel\"",
      // A new locomotive is unworn: its full sell price.
      "Sell Panel/Info at 6.9 s: text \"Engine : DR-20 Diesel\\nDesignated: 8\\n\"",
      "Sell Panel/Refund at 6.9 s: text \"150,000\"",
      "Finances/Balance at 7 s: text \"254,000\"",
      "Finances/Expense NewSRV at 7 s: text \"330,000\"",
  };
  for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << line;

  // The fleet left: the locomotive, a hopper and two railcars, with the balance stored.
  const auto file = Ostrevan::Kestrune::ReadInventoryFile(dataDir + "/KV2Data.kv2dt");
  ASSERT_TRUE(file.ok()) << file.Message();
  ASSERT_EQ(file.data.sRVObjects->size(), 4u);
}

}  // namespace
