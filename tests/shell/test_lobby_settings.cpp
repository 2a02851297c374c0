// The shipped lobby's settings screen, version label and debug overlay,
// played by its script through the runner: stored and applied values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "prefs_on_disk.h"
#include "platform/store/files.h"
#include "runner/runner.h"

namespace {

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class LobbySettings : public enginetest::DeviceTest {
 protected:
  // The run's log lines, one a line.
  std::string Play(const std::string& dataDir, std::vector<std::string> extra) {
    const std::string report = root_ + "/report.json";
    // The error level does not empty the report: the tests still find lines such as "Set
    // FarClipPlane" in its log.
    std::vector<std::string> args = {"--data-root", kData,     "--data-dir", dataDir, "--scene",
                                     "0",           "--device", "region=GB", "--report", report, "--log-level", "error"};
    // A second --device in extra adds to region=GB instead of replacing it: the first test gets
    // both "Metric" and version 2.0.1.
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    EXPECT_EQ(engine::runner::Run(args, out, err), 0) << err.str();
    auto bytes = engine::Files::ReadAllBytes(report);
    if (!bytes) {
      ADD_FAILURE() << "no report";
      return {};
    }
    std::string lines;
    // Named, because the loop below holds a reference into it; a temporary would be gone before
    // the first pass.
    const nlohmann::json parsed = nlohmann::json::parse(*bytes);
    for (auto& line : parsed["final"]["log"])
      lines += line["message"].get<std::string>() + "\n";
    return lines;
  }
};

TEST_F(LobbySettings, ScriptChangesUnitsAndRenderDistanceAndTheStoryShowsBoth) {
  const std::string dir = root_ + "/user";
  const std::string out =
      Play(dir, {"--seconds", "2", "--script", kData + "/scripts/lobby_settings.json", "--device", "version=2.0.1"});
  // Each text is searched for in the whole log by itself, so the order of this list is not
  // checked, and a text may stop early, as the one ending in "Total Memory: " does.
  for (const char* line : {
           "Lobby Shell/Version at 0.25 s: text \"Version: 2.0.1\"",
           "Lobby Shell/Settings Screen/Render Distance/Value at 0.25 s: text \"1000\"",
           "Lobby Shell/Settings Screen/Quality/Value at 0.25 s: text \"High\"",
           "Lobby Shell/Settings Screen/Units/Caption at 0.25 s: text \"Metric\"",
           // Opening the screen stored nothing; the tracker stored the version.
           "Preferences at 0.25 s: Settings-RenderDistance absent, Settings-UseImperialSystem \"NO\", "
           "APP_PreviousInstalledVersion \"2.0.1\"",
           "Preferences at 0.25 s: Settings-UseImperialSystem \"YES\"",
           "Set FarClipPlane for Lobby Camera to 1500",
           "Lobby Shell/Settings Screen/Render Distance/Value at 0.25 s: text \"1500\"",
           "Preferences at 0.25 s: Settings-RenderDistance 1500",
           "Lobby Camera at 0.25 s: lens {farClipPlane: 1500, fieldOfView: 60}",
           "Depot Camera at 0.25 s: lens {farClipPlane: 1500, fieldOfView: 60}",
           "Lobby Shell/Debug Overlay at 1.25 s: text \"Morlanda2 - Debug | FPS: 61\\nTotal Memory: ",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Each change was saved at once.
  const std::string db = dir + "/prefs.sqlite";
  // Read from the database file once the run is over. A missing key gives an empty optional, which
  // equals no string and so fails too.
  EXPECT_EQ(shelltest::PrefOnDisk(db, "Settings-RenderDistance"), "1500");
  EXPECT_EQ(shelltest::PrefOnDisk(db, "Settings-UseImperialSystem"), "NO");

  // The next start shows what the last one stored.
  const std::string again = Play(dir, {"--frames", "2"});
  // This run has no script, so 1500 can come only from the store in dir; an empty store would give
  // 1000.
  EXPECT_NE(again.find("Set FarClipPlane for Lobby Camera to 1500"), std::string::npos) << again;
}

TEST_F(LobbySettings, FrameRateSliderFollowsTheDevicesRefreshRate) {
  Write("range.json", R"({"actions": [
    {"at": 0.1, "print": "Lobby Shell/Settings Screen/Max FPS", "fields": ["minValue", "maxValue"]}]})");
  int run = 0;
  // The rate sets the slider's top, held between 60 and 200: 144 stays, 240 is cut to 200, 50 is
  // raised to 60, and 60000/1001, about 59.94, gives 60. The first entry spells out std::pair so
  // that the list's element type can be deduced.
  for (auto [rate, top] : {std::pair{"144", "144"}, {"240", "200"}, {"50", "60"}, {"60000/1001", "60"}}) {
    SCOPED_TRACE(rate);
    const std::string out = Play(root_ + "/user" + std::to_string(++run),
                                 {"--seconds", "0.2", "--device", std::string("refresh-rate=") + rate, "--script",
                                  root_ + "/range.json"});
    // The closing newline makes the match exact: without it, maxValue 60 would also match 600.
    const std::string line = std::string("Max FPS at 0.1 s: minValue 20, maxValue ") + top + "\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
  }
}

}  // namespace
