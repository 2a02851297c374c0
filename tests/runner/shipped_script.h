#pragma once
// Plays a scene of the data the game ships with one of its scripts through
// the whole command line, as scripts/play-demo does, and reads back the
// report: for the tests of the shipped demos.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/store/files.h"
#include "runner/runner.h"

namespace enginetest {

// The data the game ships.
inline const std::string kShippedData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class ShippedScriptTest : public EngineTest {
 protected:
  // Plays scene `scene` for `seconds` of game time with seed 1 and metric
  // units, driven by `script` (a path under the shipped data), with a data
  // directory of the test's own, and fails the test unless the run ends
  // cleanly with a report. Call it in ASSERT_NO_FATAL_FAILURE.
  void PlayShipped(const std::string& scene, const std::string& seconds, const std::string& script,
                   nlohmann::json& report) {
    const std::string path = root_ + "/report.json";
    std::ostringstream out, err;
    const int code = engine::runner::Run({"--data-root", kShippedData, "--data-dir", root_ + "/user", "--scene", scene,
                                          "--seconds", seconds, "--seed", "1", "--script", kShippedData + "/" + script,
                                          "--report", path, "--device", "region=GB"},
                                         out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    auto bytes = engine::Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    report = nlohmann::json::parse(*bytes);
  }

  // The messages of the report's final log, in order.
  static std::vector<std::string> FinalLog(const nlohmann::json& report) {
    std::vector<std::string> lines;
    for (const auto& e : report["final"]["log"]) lines.push_back(e["message"].get<std::string>());
    return lines;
  }
};

}  // namespace enginetest
