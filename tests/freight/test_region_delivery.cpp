// The region demo's delivery, as scripts/play-demo plays it: the hoppers
// are filled at the mine and drained at the power station, and the run
// ends with the balance and the region statistic that the tons delivered
// account for, to the unit.
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "../runner/shipped_script.h"

namespace freighttest {
namespace {

using nlohmann::json;

class RegionDelivery : public enginetest::ShippedScriptTest {};

TEST_F(RegionDelivery, TheBalanceAndTheStatisticAreTheTonsDelivered) {
  json r;
  ASSERT_NO_FATAL_FAILURE(PlayShipped("1", "500", "scripts/region.json", r));

  // What the delivery cards said, one per hopper run empty.
  int cards = 0, tons = 0, paid = 0;
  const std::regex cargo(R"re(Delivery Card/Cargo( at [0-9.]+ s)?: text "(\d+) metric tons of Coal")re");
  const std::regex payout(R"re(Delivery Card/Payout( at [0-9.]+ s)?: text "([\d,]+)")re");
  std::smatch m;
  for (const std::string& line : FinalLog(r)) {
    if (std::regex_search(line, m, cargo)) {
      ++cards;
      tons += std::stoi(m[2]);
    } else if (std::regex_search(line, m, payout)) {
      paid += std::stoi(std::regex_replace(m[2].str(), std::regex(","), ""));
    }
  }
  // The spawned train's two hoppers, then the two of the train the player
  // builds from the owned fleet: 70 t each, full at the mine.
  EXPECT_EQ(cards, 4);
  EXPECT_EQ(tons, 4 * 70);
  EXPECT_EQ(paid, tons * 100);

  const json& prefs = r["final"]["prefs"];
  ASSERT_TRUE(prefs.contains("InGameFinancials_BankBalance"));
  EXPECT_EQ(prefs["InGameFinancials_BankBalance"].get<int>(), 400000 + tons * 100);
  ASSERT_TRUE(prefs.contains("QVR_Kestrune Valley_Coal"));
  EXPECT_EQ(prefs["QVR_Kestrune Valley_Coal"].get<int>(), tons);
}

}  // namespace
}  // namespace freighttest
