// The region scene shows the units the player chose: its settings applier
// reads the store's choice (made in the lobby, or on a first start from the
// device's region) and hands it to the unit system the HUD formats with.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "runner/runner.h"

using engine::PlayerPrefs;
using nlohmann::json;

namespace {

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";
const char* const kUnitsKey = "Settings-UseImperialSystem";

class RegionUnits : public enginetest::EngineTest {
 protected:
  // A player's store holding `choice` for the units (null: no choice yet).
  std::string Store(const std::string& name, const char* choice) {
    const std::string dir = root_ + "/" + name;
    engine::Files::CreateDirectories(dir);
    PlayerPrefs::Open(dir + "/prefs.sqlite");
    if (choice) PlayerPrefs::SetString(kUnitsKey, choice);
    PlayerPrefs::Close();
    return dir;
  }

  struct Seen {
    std::string speedUnit;  // the HUD's unit label; no unit
    std::string summary;    // the HUD's train summary; no unit
    std::string stored;     // the store's units key at the end, "(absent)" for none; no unit
    std::vector<std::string> settingsLines;  // the applier's log lines; no unit
  };

  // Plays `scene` (a build index) for two frames on the store in `dir`.
  Seen Play(const std::string& dir, const std::string& scene, std::vector<std::string> extra = {}) {
    const std::string report = root_ + "/report.json";
    std::vector<std::string> args = {"--data-root", kData, "--data-dir", dir, "--scene", scene,
                                     "--frames",    "2",   "--report",   report};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    Seen seen;
    const int code = engine::runner::Run(args, out, err);
    EXPECT_EQ(code, 0) << err.str();
    auto bytes = engine::Files::ReadAllBytes(report);
    if (!bytes) {
      ADD_FAILURE() << "no report";
      return seen;
    }
    const json r = json::parse(*bytes)["final"];
    seen.speedUnit = r["labels"].value("HUD/Gauges/Speed Unit", "(no label)");
    seen.summary = r["labels"].value("HUD/Train Menu/Summary", "(no label)");
    seen.stored = r["prefs"].value(kUnitsKey, "(absent)");
    for (auto& line : r["log"])
      if (line["context"] == "Settings (SettingsApplier)") seen.settingsLines.push_back(line["message"]);
    return seen;
  }

  enginetest::LocaleGuard locale_;  // no unit: the machine's locale, cleared
};

// The render distance reaching the region's one camera live at the start.
const char* const kFarClip = "Set FarClipPlane for Orbit Camera to 1000";

// Whatever the device's region, a stored choice holds; without one the
// region decides, as on a first start, and the choice is kept.
TEST_F(RegionUnits, TheHudShowsTheStoredChoice) {
  struct Case {
    const char* stored;  // null: no choice stored yet
    const char* region;
    bool imperial;
    const char* storedAfter;
    std::vector<std::string> lines;
  } cases[] = {
      {"YES", "GB", true, "YES", {kFarClip}},
      {"NO", "US", false, "NO", {kFarClip}},
      {"yes", "US", false, "yes", {kFarClip}},  // only the exact "YES" reads as imperial
      {nullptr, "US", true, "YES", {kFarClip, "Setting units to Imperial"}},
      {nullptr, "GB", false, "NO", {kFarClip, "Setting units to Metric"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " on " + c.region);
    const std::string dir = Store("player" + std::to_string(++n), c.stored);
    const Seen seen = Play(dir, "1", {"--device", std::string("region=") + c.region});
    EXPECT_EQ(seen.speedUnit, c.imperial ? "mph" : "km/h");
    for (const char* unit : {" lbs", " feet"})
      EXPECT_EQ(seen.summary.find(unit) != std::string::npos, c.imperial) << seen.summary;
    for (const char* unit : {" metric tons", " meters"})
      EXPECT_EQ(seen.summary.find(unit) != std::string::npos, !c.imperial) << seen.summary;
    EXPECT_EQ(seen.stored, c.storedAfter);
    EXPECT_EQ(seen.settingsLines, c.lines);
  }
}

// The lobby makes the first-start choice and stores it; the region, played
// later on the same store from a device in another region, keeps it. Without
// --device region= the machine's locale is the device's region.
TEST_F(RegionUnits, TheChoiceMadeInTheLobbyCarriesIntoTheRegion) {
  struct Case {
    const char* lang;
    bool imperial;
  } cases[] = {{"en_US.UTF-8", true}, {"en_GB.UTF-8", false}, {"C", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const std::string dir = Store("lobby" + std::to_string(++n), nullptr);
    enginetest::LocaleGuard::Set("LANG", c.lang);
    const Seen lobby = Play(dir, "0");
    EXPECT_EQ(lobby.stored, c.imperial ? "YES" : "NO");
    enginetest::LocaleGuard::Set("LANG", nullptr);
    const Seen region = Play(dir, "1", {"--device", c.imperial ? "region=GB" : "region=US"});
    EXPECT_EQ(region.speedUnit, c.imperial ? "mph" : "km/h");
    // The key exists: no first-start choice; only the region's orbit camera gets its far clip.
    EXPECT_EQ(region.settingsLines, std::vector<std::string>{kFarClip});
  }
}

}  // namespace
