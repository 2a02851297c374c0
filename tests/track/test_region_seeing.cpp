// The demo seen from outside: its picture shows the loop, the siding, the
// spur, every vehicle and the derailment, and its trace has a row per
// vehicle per half second.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/store/files.h"
#include "runner/runner.h"

namespace {

using nlohmann::json;

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

// The SVG's elements, each with its attributes and the text up to the next
// tag: enough of a parser for the drawing the runner writes.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
};

std::vector<Element> ParseSvg(const std::string& svg) {
  std::vector<Element> elements;
  size_t at = 0;
  while ((at = svg.find('<', at)) != std::string::npos) {
    const size_t end = svg.find('>', at);
    if (end == std::string::npos) break;
    std::string tag = svg.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.empty() || tag[0] == '/' || tag[0] == '?' || tag[0] == '!') continue;
    Element e;
    size_t i = tag.find_first_of(" /");
    e.name = tag.substr(0, i);
    while (i != std::string::npos && (i = tag.find_first_not_of(" /", i)) != std::string::npos) {
      const size_t eq = tag.find("=\"", i);
      if (eq == std::string::npos) break;
      const size_t close = tag.find('"', eq + 2);
      e.attributes[tag.substr(i, eq - i)] = tag.substr(eq + 2, close - eq - 2);
      i = close + 1;
    }
    e.text = svg.substr(at, svg.find('<', at) - at);
    elements.push_back(std::move(e));
  }
  return elements;
}

bool HasClass(const Element& e, const std::string& cls) {
  auto it = e.attributes.find("class");
  if (it == e.attributes.end()) return false;
  std::istringstream words(it->second);
  for (std::string w; words >> w;)
    if (w == cls) return true;
  return false;
}

class RegionSeeing : public enginetest::EngineTest {};

TEST_F(RegionSeeing, TheDemosPictureAndTraceShowTheWholeRun) {
  const std::string picture = root_ + "/demo.svg", trace = root_ + "/demo.csv", report = root_ + "/report.json";
  std::ostringstream out, err;
  const int code = engine::runner::Run({"--data-root",   kData,  "--data-dir",     root_ + "/user",
                                        "--scene",       "1",    "--seconds",      "500",
                                        "--seed",        "1",    "--script",       kData + "/scripts/region.json",
                                        "--report",      report, "--picture",      picture,
                                        "--trace",       trace,  "--trace-fields", "velocity,fuel,health",
                                        "--trace-every", "0.5"},
                                       out, err);
  ASSERT_EQ(code, 0) << err.str();
  const json r = json::parse(*engine::Files::ReadAllBytes(report));
  std::vector<std::string> sectionPaths, vehicleNames;
  for (auto& o : r["final"]["objects"])
    for (auto& c : o["components"]) {
      if (c["type"] == "Splines.SplineContainer") sectionPaths.push_back(o["path"]);
      if (c["type"] == "Ostrevan.Kestrune.SplineRailwayVehicle") vehicleNames.push_back(o["path"]);
    }
  ASSERT_EQ(sectionPaths.size(), 10u);
  // Nine placed by the scene and its spawner, four built from the owned fleet.
  ASSERT_EQ(vehicleNames.size(), 13u);

  auto svg = engine::Files::ReadAllBytes(picture);
  ASSERT_TRUE(svg);
  const std::vector<Element> elements = ParseSvg(*svg);
  std::vector<std::string> drawnSections, drawnVehicles, derailTexts;
  std::map<std::string, std::string> sectionClass;
  bool locomotivePath = false;
  size_t couplings = 0, uncouplings = 0;
  for (const Element& e : elements) {
    // The marks carry their time; the legend's samples do not.
    const bool mark = e.attributes.count("data-time") > 0;
    couplings += mark && HasClass(e, "coupling");
    uncouplings += mark && HasClass(e, "uncoupling");
    if (e.name == "path" && HasClass(e, "section")) {
      drawnSections.push_back(e.attributes.at("data-name"));
      sectionClass[e.attributes.at("data-name")] = e.attributes.at("class");
    }
    if (e.name == "polygon" && HasClass(e, "vehicle")) drawnVehicles.push_back(e.attributes.at("data-name"));
    if (e.name == "text" && HasClass(e, "derail-label")) derailTexts.push_back(e.text);
    locomotivePath = locomotivePath ||
                     (e.name == "path" && HasClass(e, "trail") && e.attributes.at("data-name") == "Diesel Locomotive");
  }
  EXPECT_EQ(drawnSections, sectionPaths);
  EXPECT_EQ(drawnVehicles.size(), vehicleNames.size());
  // The loop, and the switch's two branches: the siding set, the spur not.
  EXPECT_EQ(sectionClass["Track/Loop South"], "section");
  EXPECT_EQ(sectionClass["Track/Siding"], "section route current");
  EXPECT_EQ(sectionClass["Track/Spur"], "section route other");
  EXPECT_TRUE(locomotivePath);
  // The train's own three couplings and the one onto the siding cars (which
  // also couple to each other), and the parting from them; the wreck
  // leaving its train is no uncoupling.
  EXPECT_GE(couplings, 5u);
  EXPECT_EQ(uncouplings, 1u);
  ASSERT_EQ(derailTexts.size(), 1u);
  EXPECT_NE(derailTexts[0].find("Too Fast On Curve"), std::string::npos) << derailTexts[0];
  EXPECT_NE(derailTexts[0].find("Diesel Locomotive"), std::string::npos) << derailTexts[0];

  // A row per vehicle per half second, from the first sample it exists in.
  auto csv = engine::Files::ReadAllBytes(trace);
  ASSERT_TRUE(csv);
  std::istringstream lines(*csv);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header, "time (s),object,x (m),y (m),z (m),velocity (m/s),fuel (fraction),health (fraction)");
  std::map<std::string, std::vector<double>> times;
  for (std::string line; std::getline(lines, line);) {
    const size_t a = line.find(','), b = line.find(',', a + 1);
    times[line.substr(a + 1, b - a - 1)].push_back(std::stod(line.substr(0, a)));
  }
  EXPECT_EQ(times.size(), 13u);
  for (auto& [name, list] : times) {
    ASSERT_FALSE(list.empty());
    // The built train's vehicles from the sample after they are built.
    const bool built = name == "Diesel Locomotive#2" || name == "Hopper#3" || name == "Hopper#4" ||
                       name == "Railcar#4";
    if (built) {
      EXPECT_GT(list.front(), 100) << name;
    } else {
      EXPECT_LE(list.front(), 0.5) << name;
    }
    for (size_t i = 1; i < list.size(); ++i) EXPECT_DOUBLE_EQ(list[i] - list[i - 1], 0.5) << name;
    EXPECT_EQ(list.back(), 500) << name;
  }
}

}  // namespace
