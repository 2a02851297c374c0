// The lobby's service demo as shipped: the depot repairs and refuels its
// locomotive and chooses a horn, and the story prints the balance and the
// expense totals after each step.
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../runner/shipped_script.h"

namespace {

using nlohmann::json;

class LobbyRepairDemo : public enginetest::ShippedScriptTest {};

TEST_F(LobbyRepairDemo, RepairsRefuelsAndChoosesAHornWithTheLedgerAfterEachStep) {
  json r;
  ASSERT_NO_FATAL_FAILURE(PlayShipped("0", "7", "scripts/lobby_repair.json", r));

  std::vector<std::string> balances, repairs, fuel;
  const std::regex ledger(R"re(Service Ledger/(Balance|Expense Repairs|Expense Fuel) at [0-9.]+ s: text "([\d,]+)")re");
  std::smatch m;
  for (const std::string& line : FinalLog(r)) {
    if (!std::regex_search(line, m, ledger)) continue;
    (m[1] == "Balance" ? balances : m[1] == "Expense Repairs" ? repairs : fuel).push_back(m[2]);
  }
  // Before, after the engine (870), the brakes (84), the refuel (3,250) and the horn.
  EXPECT_EQ(balances, (std::vector<std::string>{"400,000", "399,130", "399,046", "395,796", "395,796"}));
  EXPECT_EQ(repairs, (std::vector<std::string>{"0", "870", "954", "954", "954"}));
  EXPECT_EQ(fuel, (std::vector<std::string>{"0", "0", "0", "3,250", "3,250"}));

  const json& prefs = r["final"]["prefs"];
  EXPECT_EQ(prefs["InGameFinancials_BankBalance"].get<int>(), 395796);
  std::string id;
  for (const auto& [key, value] : prefs.items())
    if (key.rfind("SRV_LocoHorn_", 0) == 0) id = key.substr(13);
  ASSERT_EQ(id.size(), 8u) << "no horn stored";
  EXPECT_EQ(prefs["SRV_LocoHorn_" + id].get<int>(), 1);
  EXPECT_EQ(prefs["SRV_Health_" + id + "_Engine"].get<float>(), 1.0f);
  EXPECT_EQ(prefs["SRV_Health_" + id + "_Brakes"].get<float>(), 1.0f);
  EXPECT_EQ(prefs["SRV_Health_" + id + "_Wheels"].get<float>(), 0.93f);
  EXPECT_EQ(prefs["SRV_Health_NeedRepair_" + id].get<std::string>(), "NO");
  EXPECT_EQ(prefs["SRV_Fuel_" + id].get<float>(), 1.0f);
}

}  // namespace
