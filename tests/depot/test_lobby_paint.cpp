// The shipped lobby's paint shop, played by the shipped script: the
// locomotive on show wears its stored livery, previews a tapped scheme,
// and the purchase pays, stores and repaints it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "runner/runner.h"

namespace {

class LobbyPaint : public enginetest::EngineTest {
 protected:
  // Plays the lobby with the paint script on a fresh data directory and
  // returns the report's final state.
  nlohmann::json Play(const std::string& dataDir) {
    const std::string data = std::string(KESTRUNE_SOURCE_DIR) + "/data";
    const std::string report = root_ + "/report.json";
    std::ostringstream out, err;
    const int status = engine::runner::Run({"--data-root", data, "--scene", "0", "--seconds", "4", "--data-dir", dataDir,
                                            "--script", data + "/scripts/lobby_paint.json", "--report", report},
                                           out, err);
    EXPECT_EQ(status, 0) << err.str();
    std::ifstream in(report);
    return nlohmann::json::parse(in)["final"];
  }
  // A preference as the report gives it; null when it is not stored.
  static nlohmann::json Pref(const nlohmann::json& state, const std::string& key) {
    return state["prefs"].contains(key) ? state["prefs"][key] : nlohmann::json();
  }
};

TEST_F(LobbyPaint, TheScriptPaintsTheLocomotiveAndPaysForIt) {
  const std::string dataDir = root_ + "/game";
  const nlohmann::json state = Play(dataDir);
  EXPECT_EQ(Pref(state, "InGameFinancials_BankBalance"), 396000);
  EXPECT_EQ(Pref(state, "InGameFinancials_TotalExpense_Paints"), 4000);
  int painted = 0;
  for (const auto& [key, value] : state["prefs"].items())
    if (key.rfind("SRV_PaintScheme_", 0) == 0 && value == 2) ++painted;
  EXPECT_EQ(painted, 1);
  const nlohmann::json renderers = state["engine"]["renderers"];
  ASSERT_EQ(renderers.size(), 1u) << renderers.dump();
  EXPECT_EQ(renderers[0]["object"], "Diesel Locomotive/Body");
  EXPECT_EQ(renderers[0]["texture"], "liveries/diesel_express_blue");
  EXPECT_EQ(renderers[0]["_DamageIntensity"], 0.0);
  bool told = false;
  for (const auto& line : state["log"])
    told = told || line["message"] == "Paint Shop/Books/Balance at 2.533 s: text \"396,000\"";
  EXPECT_TRUE(told);
}

}  // namespace
