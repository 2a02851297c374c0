// The shipped region scene and its demo script: the track data hangs
// together, the spawned train runs the story the script tells, and nothing
// derails or complains on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "driving/cameras_manager.h"
#include "driving/locomotive_lights_ui.h"
#include "driving/spline_trains_input.h"
#include "driving/train_horn.h"
#include "driving/ui3dc_select_loco.h"
#include "driving/ui_object_manager.h"
#include "driving/ui_train_info.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/media/audio.h"
#include "platform/spline/spline.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "runner/runner.h"
#include "track/engine_id.h"
#include "track/spline_bogie.h"
#include "track/spline_rail_switch.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_train_derailer.h"
#include "track/spline_trains_manager.h"
#include "track/srv_health_system.h"

namespace {

using namespace Ostrevan::Kestrune;
using engine::Vector3;
using nlohmann::json;

const std::string kData = std::string(KESTRUNE_SOURCE_DIR) + "/data";

class RegionScene : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Data::SetRoot(kData);
    // The region's settings applier reads and sets the player's store: a
    // store of the test's own, never the user's.
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    EngineTest::TearDown();
  }

  void LoadRegion() {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Region");
  }

  static SplineReference* Section(const std::string& name) {
    engine::GameObject* go = engine::runner::FindObject("Track/" + name);
    return go ? go->GetComponent<SplineReference>() : nullptr;
  }
  static SplineRailwayVehicle* Vehicle(const std::string& label) {
    engine::GameObject* go = engine::runner::FindObject(label);
    return go ? go->GetComponent<SplineRailwayVehicle>() : nullptr;
  }

  static engine::GameObject* Object(const std::string& label) {
    engine::GameObject* go = engine::runner::FindObject(label);
    EXPECT_TRUE(go) << label;
    return go;
  }
  template <class T>
  static T* Element(const std::string& label) {
    engine::GameObject* go = Object(label);
    T* c = go ? go->GetComponent<T>() : nullptr;
    EXPECT_TRUE(c) << label;
    return c;
  }
  static bool Shown(const std::string& label) {
    engine::GameObject* go = Object(label);
    return go && go->activeInHierarchy();
  }

  // The section end a link arrives at: its start (false) or its end (true).
  static Vector3 EndPoint(const SplineReference* s, bool end) { return s->GetPositionOnSpline(end ? 1.0f : 0.0f); }
  static Vector3 Heading(const SplineReference* s, bool end) {
    engine::Vector3 p;
    engine::Quaternion q;
    s->GetPositionAndRotation(end ? 1.0f : 0.0f, p, q);
    return q * Vector3::forward();
  }

  size_t Complaints(std::string* text) const {
    size_t n = 0;
    for (auto& e : log_->entries)
      if (e.level != engine::LogLevel::Info) {
        ++n;
        *text += e.message + "  <" + e.context + ">\n";
      }
    return n;
  }
};

// Every link of every section, after the switch has set its own: the
// neighbour links back, the ends meet and the track runs on smoothly.
TEST_F(RegionScene, EveryJoinIsLinkedBothWaysAndTheEndsMeet) {
  LoadRegion();
  Frames(1);
  std::string complaints;
  EXPECT_EQ(Complaints(&complaints), 0u) << complaints;

  auto* sw = engine::runner::FindObject("Switch")->GetComponent<SplineRailSwitch>();
  ASSERT_TRUE(sw);
  const SplineReference* entry = sw->railEnter.get();
  const SplineReference* current = sw->switchConditions[static_cast<size_t>(sw->currentCondition)].rail.get();
  ASSERT_EQ(entry, Section("Loop South"));
  ASSERT_EQ(current, Section("Loop SE Curve"));
  std::vector<const SplineReference*> branches;
  for (const auto& c : sw->switchConditions) branches.push_back(c.rail.get());
  ASSERT_EQ(branches.size(), 3u);
  std::vector<SplineReference*> sections = engine::FindObjectsOfType<SplineReference>();
  ASSERT_GE(sections.size(), 10u);
  int joins = 0, deadEnds = 0;
  for (SplineReference* s : sections) {
    SCOPED_TRACE(s->name());
    EXPECT_GT(s->Length, 0);
    struct End {
      bool atEnd;
      SplineReference* next;
      bool reverse;
    };
    for (End e : {End{true, s->NextSpline.get(), s->NextSplineReverse},
                  End{false, s->PrevSpline.get(), s->PrevSplineReverse}}) {
      if (!e.next) {
        ++deadEnds;
        continue;
      }
      ++joins;
      // A plain join meets the neighbour's other end; a reversed one its
      // same-named end.
      const bool theirEnd = e.reverse ? e.atEnd : !e.atEnd;
      SplineReference* back = theirEnd ? e.next->NextSpline.get() : e.next->PrevSpline.get();
      const bool backReverse = theirEnd ? e.next->NextSplineReverse : e.next->PrevSplineReverse;
      // A branch that is not the switch's current route links to the
      // entry, which points at another branch.
      const bool idleBranch = e.next == entry && s != current &&
                              std::find(branches.begin(), branches.end(), s) != branches.end();
      if (!idleBranch) {
        EXPECT_EQ(back, s) << "towards " << e.next->name();
        EXPECT_EQ(backReverse, e.reverse) << "towards " << e.next->name();
      }
      EXPECT_LT(Vector3::Distance(EndPoint(s, e.atEnd), EndPoint(e.next, theirEnd)), 0.01f) << e.next->name();
      // Along the direction of travel over the join.
      Vector3 out = Heading(s, e.atEnd) * (e.atEnd ? 1.0f : -1.0f);
      Vector3 in = Heading(e.next, theirEnd) * (theirEnd ? -1.0f : 1.0f);
      EXPECT_GT(Vector3::Dot(out, in), 0.9999f) << e.next->name();
    }
  }
  EXPECT_EQ(joins, 18);     // ten sections, two ends each
  EXPECT_EQ(deadEnds, 2);  // the spur's end and the siding's start
  EXPECT_FALSE(Section("Spur")->NextSpline);
  EXPECT_FALSE(Section("Siding")->PrevSpline);
}

TEST_F(RegionScene, StoredSpeedLimitsFollowTheCurvesAndThePiecesReproduceOne) {
  LoadRegion();
  struct Case {
    const char* section;
    float limit;
  } cases[] = {{"Loop South", 60},    {"Loop SE Curve", 10}, {"Loop East", 60},   {"Loop NE Curve", 10},
               {"Loop North", 60},    {"Loop NW Curve", 10}, {"Loop West", 60},   {"Loop SW Curve", 10},
               {"Spur", 60},          {"Siding", 11.62f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    SplineReference* s = Section(c.section);
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->speedLimit, c.limit);
  }
  // The quarter curves are 100 m in radius: a quarter of a circle long.
  EXPECT_NEAR(Section("Loop SW Curve")->Length, 157.08f, 0.1f);
  SplineReference* curve = Section("Loop SW Curve");
  curve->speedLimit = 0;
  curve->CalculateMaxSpeed();
  EXPECT_NEAR(curve->speedLimit, 10, 1e-3f);
  // The builder position lies on a section, inside it.
  SplineReference* north = Section("Loop North");
  EXPECT_GT(north->trainBuilderPos, 0);
  EXPECT_LT(north->trainBuilderPos, north->Length);
}

TEST_F(RegionScene, TheSpawnerPlacesItsTrainAndTheShunterStandsOnTheSpur) {
  LoadRegion();
  Frames(2);
  SplineRailwayVehicle* loco = Vehicle("Diesel Locomotive");
  SplineRailwayVehicle* shunter = Vehicle("Shunter");
  ASSERT_TRUE(loco && shunter);
  const char* cars[] = {"Railcar", "Railcar#2", "Railcar#3", "Hopper", "Hopper#2"};
  std::vector<SplineRailwayVehicle*> train = {loco};
  for (const char* c : cars) {
    ASSERT_TRUE(Vehicle(c)) << c;
    train.push_back(Vehicle(c));
  }
  // Front to back, each centre the mean of the two coupler lengths behind
  // the one ahead, all on the west side of the loop.
  for (size_t i = 0; i + 1 < train.size(); ++i) {
    SplineBogie* a = train[i]->bogieF.get();
    SplineBogie* b = train[i + 1]->bogieF.get();
    EXPECT_EQ(a->attachedSpline.get(), Section("Loop West"));
    const float centreA = a->pos - train[i]->bogieDistance;
    const float centreB = b->pos - train[i + 1]->bogieDistance;
    EXPECT_NEAR(centreA - centreB, (train[i]->CouplersDistance + train[i + 1]->CouplersDistance) / 2, 1e-3f);
  }
  EXPECT_EQ(shunter->bogieF->attachedSpline.get(), Section("Spur"));
  // The controls went to the spawned locomotive: the driving panel shows,
  // the HUD follows it; nothing is coupled yet: the couplers arm later.
  ASSERT_TRUE(SplineTrainsInput::Instance);
  EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), loco);
  ASSERT_TRUE(UITrainInfo::Instance);
  EXPECT_EQ(UITrainInfo::Instance->currentEngine.get(), loco);
  EXPECT_TRUE(Shown("HUD/Train Controls/Driving Panel"));
  EXPECT_FALSE(Shown("HUD/Train Controls/No Train"));
  auto* lights = Element<LocomotiveLightsUI>("HUD/Train Controls/Driving Panel/Lights");
  ASSERT_TRUE(lights && loco->locomotiveLights);
  EXPECT_EQ(lights->target.get(), loco->locomotiveLights.get());
  ASSERT_TRUE(CamerasManager::Instance);
  EXPECT_EQ(CamerasManager::Instance->cameraTarget.get(), loco->transform());
  SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  ASSERT_TRUE(manager);
  // The six spawned, the Shunter and the two siding cars.
  EXPECT_EQ(manager->allSRVs.size(), 9u);
  EXPECT_EQ(manager->trains.size(), 9u);
  for (const char* c : {"Siding Car 1", "Siding Car 2"}) {
    ASSERT_TRUE(Vehicle(c)) << c;
    EXPECT_EQ(Vehicle(c)->bogieF->attachedSpline.get(), Section("Siding")) << c;
  }
  // Both asked for 1234: the Shunter, of the scene's own start batch, got it.
  EXPECT_EQ(shunter->EngineID->id, "1234");
  const std::string drawn = loco->EngineID->id;
  EXPECT_NE(drawn, "1234");
  const int number = std::stoi(drawn);
  EXPECT_GE(number, 100);
  EXPECT_LE(number, 9998);
  EXPECT_EQ(std::to_string(number), drawn);
}

// The whole demo as scripts/play-demo plays it.
TEST_F(RegionScene, TheDemoScriptRunsItsStoryWithoutDerailmentOrComplaints) {
  const std::string report = root_ + "/report.json";
  std::ostringstream out, err;
  const int code =
      engine::runner::Run({"--data-root", kData, "--data-dir", root_ + "/user", "--scene", "1", "--seconds", "140",
                           "--seed", "1", "--script", kData + "/scripts/region.json", "--report", report,
                           "--snapshot-at", "0.2,1.2,3,20,50,88,98.5,115", "--device", "region=GB"},
                          out, err);
  ASSERT_EQ(code, 0) << err.str();
  // The run stops before the story's ending (its own test below): only
  // the runner's note about the actions it did not reach.
  std::istringstream lines(err.str());
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.find("after the last frame of the run; not run"), std::string::npos) << line;
  auto bytes = engine::Files::ReadAllBytes(report);
  ASSERT_TRUE(bytes);
  const json r = json::parse(*bytes);

  // Each snapshot holds the lines since the one before, the final state the rest.
  json log = json::array();
  for (auto& snap : r["snapshots"])
    for (auto& e : snap["log"]) log.push_back(e);
  for (auto& e : r["final"]["log"]) log.push_back(e);
  for (auto& e : log) EXPECT_EQ(e["level"], "info") << e.dump();
  auto fields = [](const json& state, const std::string& path, const std::string& type) -> json {
    for (auto& o : state["objects"])
      if (o["path"] == path)
        for (auto& c : o["components"])
          if (c["type"] == type) return c["fields"];
    return json();
  };
  const std::string srv = "Ostrevan.Kestrune.SplineRailwayVehicle";
  const json& snaps = r["snapshots"];
  ASSERT_EQ(snaps.size(), 8u);
  const float fuelAtStart = fields(snaps[0], "Diesel Locomotive", srv)["fuel"].get<float>();
  const float fuelAt20 = fields(snaps[3], "Diesel Locomotive", srv)["fuel"].get<float>();
  const float fuelAt50 = fields(snaps[4], "Diesel Locomotive", srv)["fuel"].get<float>();
  EXPECT_LT(fuelAt20, fuelAtStart);
  EXPECT_LT(fuelAt50, fuelAt20);
  // Moving at 20 s, 50 s and, pulling back, at 109 s.
  for (size_t i : {3u, 4u, 7u}) EXPECT_GT(std::abs(fields(snaps[i], "Diesel Locomotive", srv)["velocity"].get<float>()), 3);

  // The couplers did the coupling: nothing coupled at 0.2 s; the spawned
  // four by 1.2 s; the siding cars ahead of the locomotive right after
  // 81 s, and let go again by 93.2 s.
  auto ref = [&](const json& state, const std::string& path, const char* field) {
    const json f = fields(state, path, srv);
    return f[field].is_object() ? f[field].value("ref", std::string()) : std::string("(none)");
  };
  EXPECT_EQ(ref(snaps[0], "Diesel Locomotive", "srv_B"), "(none)");
  EXPECT_EQ(ref(snaps[1], "Diesel Locomotive", "srv_B"), "Railcar");
  EXPECT_EQ(ref(snaps[1], "Diesel Locomotive", "srv_F"), "(none)");
  EXPECT_EQ(ref(snaps[5], "Diesel Locomotive", "srv_F"), "Siding Car 1");
  EXPECT_EQ(ref(snaps[5], "Siding Car 1", "srv_F"), "Diesel Locomotive");
  EXPECT_EQ(ref(snaps[5], "Siding Car 1", "srv_B"), "Siding Car 2");
  EXPECT_EQ(ref(snaps[6], "Diesel Locomotive", "srv_F"), "(none)");
  EXPECT_EQ(ref(snaps[6], "Siding Car 1", "srv_F"), "(none)");
  EXPECT_EQ(ref(snaps[6], "Diesel Locomotive", "srv_B"), "Railcar");
  size_t couplingsB = 0, couplingsF = 0;
  for (auto& e : log) {
    couplingsB += e["message"] == "Train Coupling B";
    couplingsF += e["message"] == "Train Coupling F";
  }
  EXPECT_GE(couplingsB, 1u);
  EXPECT_GE(couplingsF, 1u);

  // The player drove with the HUD's sliders and horn button; the locomotive
  // took what they said, and the HUD read it back in metric units (the
  // region's settings applier chose them on this first start in GB).
  const std::string number = fields(r["final"], "Diesel Locomotive", "Ostrevan.Kestrune.EngineID")["id"];
  const std::string controls = "HUD/Train Controls/Driving Panel/Controls/";
  const std::string gauges = "HUD/Gauges/";
  const std::string row = "HUD/Train Menu/Train List/Content/Train Row/Info";
  const std::string fuelHead = "<size=6>Fuel</size>\r\n";
  const std::string railcar = "Railcar \n Weight: 30.0 Tons";
  const std::string engineRow = "DR-20 Diesel - Designated: " + number + " \n Power: 125000 HP";
  const std::string four = "Engines: 1 | RailCars: 5 | Total: 6\nLength: 95.00 meters\nTotal Weight: 240 metric tons\n"
                           "Combined Horse Power: 2,000.00 HP";
  const std::string six = "Engines: 1 | RailCars: 7 | Total: 8\nLength: 125.00 meters\nTotal Weight: 300 metric tons\n"
                          "Combined Horse Power: 2,000.00 HP";
  const std::string hopper = "Hopper - Cargo: Coal Empty \n Weight: 30.0 Tons";
  const std::vector<std::string> fourRows = {engineRow, railcar, railcar, railcar, hopper, hopper};
  // The siding cars stand ahead of the locomotive, so the list starts with one.
  const std::vector<std::string> sixRows = {"Siding Car 1 \n Weight: 30.0 Tons", engineRow, railcar, railcar, railcar,
                                            hopper, hopper, "Siding Car 2 \n Weight: 30.0 Tons"};
  struct Moment {
    size_t snapshot;
    float notch, reverser, brake;  // the sliders
    float throttle;                // what the locomotive got from them
    bool horn;
    // 1.3 times the lowest section limit under the train's front bogies, in
    // km/h, to the nearest 5.
    const char* limit;
    const char* feedback;
    const char* cars;
    const std::string* summary;
    const std::vector<std::string>* rows;
  } moments[] = {
      {1, 0, 0, 0, 0, false, "280", "", "5 W:240 MT", &four, &fourRows},  // 1.2 s, just coupled, standing
      {2, 8, 1, 0, 1, true, "280", "Throttle: Notch 8", "5 W:240 MT", &four, &fourRows},  // 3 s, horn held; 60 m/s
      {3, 8, 1, 0, 1, false, "45", "Throttle: Notch 8", "5 W:240 MT", &four, &fourRows},  // 20 s, the SW curve
      {4, 3, 1, 0, 0.375f, false, "280", "Throttle: Notch 3", "5 W:240 MT", &four, &fourRows},  // 50 s
      {5, 0, 1, 1, 0, false, "55", "Brakes: 100%", "7 W:300 MT", &six, &sixRows},  // 88 s, coupled on the siding
      {6, 0, 1, 1, 0, false, "55", "Brakes: 100%", "5 W:240 MT", &four, &fourRows},  // 98.5 s, uncoupled
      {7, 8, -1, 0, -1, false, "55", "Throttle: Notch 8", "5 W:240 MT", &four, &fourRows},  // 115 s, pulling back
  };
  for (const Moment& m : moments) {
    const json& snap = snaps[m.snapshot];
    SCOPED_TRACE("at " + snap["at"].dump());
    auto label = [&](const std::string& path) { return snap["labels"].value(path, std::string("(no label)")); };
    const json loco = fields(snap, "Diesel Locomotive", srv);
    EXPECT_FLOAT_EQ(fields(snap, controls + "Notch", "UI.Slider")["value"].get<float>(), m.notch);
    EXPECT_FLOAT_EQ(fields(snap, controls + "Reverser", "UI.Slider")["value"].get<float>(), m.reverser);
    EXPECT_FLOAT_EQ(fields(snap, controls + "Brake", "UI.Slider")["value"].get<float>(), m.brake);
    EXPECT_FLOAT_EQ(loco["throttle"].get<float>(), m.throttle);
    EXPECT_FLOAT_EQ(loco["brake"].get<float>(), m.brake);
    EXPECT_EQ(fields(snap, "Diesel Locomotive", "TrainHorn")["On"], m.horn);
    EXPECT_EQ(label("HUD/Train Controls/Feedback"), m.feedback);

    const float velocity = loco["velocity"].get<float>();
    const float fuel = loco["fuel"].get<float>();
    EXPECT_EQ(label(gauges + "Speed Unit"), "km/h");
    EXPECT_NEAR(std::stof(label(gauges + "Speed")), std::abs(velocity * 3.6f), 0.006f);
    EXPECT_EQ(label(gauges + "Speed Limit"), m.limit);
    EXPECT_EQ(label(gauges + "Slope"), "00.0%");  // the region is flat
    const std::string fuelText = label(gauges + "Fuel");
    ASSERT_EQ(fuelText.rfind(fuelHead, 0), 0u) << fuelText;
    EXPECT_EQ(fuelText.back(), '%');
    EXPECT_NEAR(std::stof(fuelText.substr(fuelHead.size())), fuel * 100, 0.006f);
    EXPECT_NEAR(fields(snap, gauges + "Fuel Gauge", "UI.Image")["fillAmount"].get<float>(), fuel, 1e-6f);
    EXPECT_EQ(label(gauges + "Number"), number);
    EXPECT_EQ(label(gauges + "Cars"), m.cars);
    EXPECT_EQ(label("HUD/Train Menu/Summary"), *m.summary);
    // One row per vehicle, front to back.
    for (size_t i = 0; i <= m.rows->size(); ++i) {
      const std::string path = i == 0 ? row : row + " (" + std::to_string(i + 1) + ")";
      EXPECT_EQ(label(path), i < m.rows->size() ? (*m.rows)[i] : std::string("(no label)")) << path;
    }
  }

  // Every slider move showed its feedback, in the story's order.
  std::vector<std::string> feedback;
  const std::string feedbackLine = "HUD/Train Controls/Feedback at ", feedbackField = " s: text ";
  for (auto& e : log) {
    const std::string& message = e["message"].get_ref<const std::string&>();
    const size_t field = message.find(feedbackField);
    if (message.rfind(feedbackLine, 0) == 0 && field != std::string::npos)
      feedback.push_back(message.substr(field + feedbackField.size()));
  }
  EXPECT_EQ(feedback, (std::vector<std::string>{"\"Reverser: Forward\"", "\"Throttle: Notch 8\"",
                                                "\"Throttle: Notch 3\"", "\"Throttle: Notch 0\"",
                                                "\"Brakes: 100%\"", "\"Brakes: Released\"", "\"Throttle: Notch 8\""}));

  // The scene stays loaded after the run.
  SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  ASSERT_TRUE(manager);
  SplineRailwayVehicle* loco = Vehicle("Diesel Locomotive");
  SplineRailwayVehicle* shunter = Vehicle("Shunter");
  ASSERT_TRUE(loco && shunter);
  // Still driven, in control of itself; a single locomotive offers no
  // take-lead button. The bell was rung and stopped again.
  EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), loco);
  EXPECT_TRUE(Shown("HUD/Train Controls/Driving Panel/Controls"));
  EXPECT_FALSE(Shown("HUD/Train Controls/Driving Panel/Not In Control"));
  EXPECT_FALSE(Shown("HUD/Train Controls/Driving Panel/Controls/Take Lead"));
  EXPECT_FALSE(loco->trainHorn->bellsfx->isPlaying());
  auto train = manager->GetTrain(loco);
  ASSERT_TRUE(train);
  ASSERT_EQ(train->Vehicles.size(), 6u);
  EXPECT_EQ(train->Vehicles[0].get(), loco);  // held before the railcars: it leads
  const char* cars[] = {"Railcar", "Railcar#2", "Railcar#3", "Hopper", "Hopper#2"};
  for (const char* c : cars) {
    SCOPED_TRACE(c);
    SplineRailwayVehicle* car = Vehicle(c);
    ASSERT_TRUE(car);
    EXPECT_EQ(manager->GetTrain(car), train);
    EXPECT_EQ(car->reverseVelocity, loco->reverseVelocity);  // all turned alike at the reversed join
    EXPECT_TRUE(car->enabled());
    EXPECT_EQ(car->health, 1);  // not owned: never wears
  }
  // The siding cars were left behind, a train of their own.
  SplineRailwayVehicle* sidingCar1 = Vehicle("Siding Car 1");
  SplineRailwayVehicle* sidingCar2 = Vehicle("Siding Car 2");
  ASSERT_TRUE(sidingCar1 && sidingCar2);
  EXPECT_NE(manager->GetTrain(sidingCar1), train);
  EXPECT_NE(manager->GetTrain(sidingCar2), train);
  EXPECT_EQ(manager->GetTrain(sidingCar1), manager->GetTrain(sidingCar2));
  EXPECT_FALSE(loco->srv_F);
  EXPECT_EQ(manager->trains.size(), 3u);  // the train, the siding cars and the Shunter

  // The switch icon was tapped twice, to the siding; the train went in
  // through the reversed join and has pulled back out onto the south
  // straight, still moving, with nothing derailed on the way.
  auto* sw = engine::runner::FindObject("Switch")->GetComponent<SplineRailSwitch>();
  ASSERT_EQ(sw->currentCondition, 2);
  SplineReference* taken = sw->switchConditions[2].rail.get();
  EXPECT_EQ(taken, Section("Siding"));
  EXPECT_EQ(Section("Loop South")->NextSpline.get(), taken);
  EXPECT_TRUE(Section("Loop South")->NextSplineReverse);
  for (auto& v : train->Vehicles) {
    SCOPED_TRACE(v->name());
    for (SplineBogie* b : {v->bogieF.get(), v->bogieB.get()}) EXPECT_EQ(b->attachedSpline.get(), Section("Loop South"));
    EXPECT_GT(std::abs(v->velocity), 3);
    EXPECT_FALSE(v->TrainDerailer->Derailed);
  }
  for (SplineRailwayVehicle* v : {sidingCar1, sidingCar2, shunter}) {
    SCOPED_TRACE(v->name());
    EXPECT_FALSE(v->TrainDerailer->Derailed);
  }

  // Distinct numbers; the owned locomotive wore and burnt fuel, and its
  // healths were stored under its id.
  EXPECT_NE(loco->EngineID->id, shunter->EngineID->id);
  EXPECT_EQ(loco->uniqePrefID, "DemoLoc1");
  EXPECT_LT(loco->health, 1);
  EXPECT_LT(loco->health_power, 1);
  EXPECT_GT(loco->health, 0.99f);
  EXPECT_LT(loco->fuel, fuelAt50);
  EXPECT_EQ(shunter->health, 1);
  EXPECT_LT(shunter->fuel, 1);  // idling
  EXPECT_EQ(shunter->velocity, 0);
  const json& prefs = r["final"]["prefs"];
  for (const char* feature : {"Engine", "Brakes", "Wheels"}) {
    const std::string key = std::string("SRV_Health_DemoLoc1_") + feature;
    ASSERT_TRUE(prefs.contains(key)) << key;
    EXPECT_LT(prefs[key].get<float>(), 1) << key;
  }

  // The print lines name the section of every vehicle.
  bool printedSiding = false;
  for (auto& e : log) {
    const std::string m = e["message"].get<std::string>();
    printedSiding = printedSiding || (m.rfind("Diesel Locomotive/BogieF at ", 0) == 0 &&
                                      m.find(" s: attachedSpline Track/Siding") != std::string::npos);
  }
  EXPECT_TRUE(printedSiding);
}

// The HUD canvas as a player uses it, on the scene as it starts: the
// sliders, the horn and bell buttons and the lead-engine panels reach the
// handed-over locomotive through the scene's own bindings.
TEST_F(RegionScene, TheDrivingPanelsControlsReachTheHandedOverLocomotive) {
  LoadRegion();
  Frames(40);  // started, and the hand-over's lead-engine check has run
  SplineRailwayVehicle* loco = Vehicle("Diesel Locomotive");
  ASSERT_TRUE(loco && loco->trainHorn && loco->trainHorn->bellsfx);
  ASSERT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), loco);
  const std::string panel = "HUD/Train Controls/Driving Panel/";
  EXPECT_TRUE(Shown(panel + "Controls"));
  EXPECT_FALSE(Shown(panel + "Not In Control"));
  EXPECT_FALSE(Shown(panel + "Controls/Take Lead"));  // a lone locomotive
  auto* feedback = Element<engine::Text>("HUD/Train Controls/Feedback");
  auto* popup = Element<engine::Animator>("HUD/Train Controls/Feedback");
  ASSERT_TRUE(feedback && popup);

  struct Drag {
    const char* slider;
    float value;
    float throttle, brake;
    const char* feedback;
  } drags[] = {
      {"Reverser", 1, 0, 0, "Reverser: Forward"},      // notch still 0
      {"Notch", 2.5f, 0.25f, 0, "Throttle: Notch 2"},  // whole notches only, halves to even
      {"Notch", 8.4f, 1, 0, "Throttle: Notch 8"},      // at most 8
      {"Reverser", -1, -1, 0, "Reverser: Reverse"},
      {"Reverser", 0, 0, 0, "Reverser: Neutral"},
      {"Brake", 0.999f, 0, 0.999f, "Brakes: 99%"},
      {"Brake", 0, 0, 0, "Brakes: Released"},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(std::string(d.slider) + " to " + std::to_string(d.value));
    auto* slider = Element<engine::Slider>(panel + "Controls/" + d.slider);
    ASSERT_TRUE(slider);
    const int rebinds = popup->rebinds;
    slider->SetValue(d.value);
    Frames(1);
    EXPECT_FLOAT_EQ(loco->throttle, d.throttle);
    EXPECT_FLOAT_EQ(loco->brake, d.brake);
    EXPECT_EQ(feedback->text, d.feedback);
    EXPECT_EQ(popup->rebinds, rebinds + 1);
  }

  // The horn sounds while its button is held; the bell rings from one tap
  // to the next.
  engine::GameObject* horn = Object(panel + "Horn");
  engine::GameObject* bell = Object(panel + "Bell");
  engine::AudioSource* bellSound = loco->trainHorn->bellsfx.get();
  EXPECT_FALSE(bellSound->isPlaying());  // not on its own
  ASSERT_TRUE(engine::ui::PointerDown(horn));
  Frames(10);
  EXPECT_TRUE(loco->trainHorn->On);
  ASSERT_TRUE(engine::ui::PointerUp(horn));
  EXPECT_FALSE(loco->trainHorn->On);
  ASSERT_TRUE(engine::ui::Tap(bell));
  EXPECT_TRUE(bellSound->isPlaying());
  ASSERT_TRUE(engine::ui::Tap(bell));
  EXPECT_FALSE(bellSound->isPlaying());

  // Following another locomotive shows the not-in-control panel; its
  // disconnect button ends the following and zeroes the sliders.
  SplineRailwayVehicle* shunter = Vehicle("Shunter");
  ASSERT_TRUE(shunter);
  Element<engine::Slider>(panel + "Controls/Reverser")->SetValue(1);
  Element<engine::Slider>(panel + "Controls/Notch")->SetValue(5);
  loco->leadEngine = shunter;
  SplineTrainsInput::Instance->CheckEngine();
  Frames(31);
  EXPECT_FALSE(Shown(panel + "Controls"));
  ASSERT_TRUE(Shown(panel + "Not In Control"));
  EXPECT_EQ(Element<engine::Text>(panel + "Not In Control/Lead Engine")->text, "1234\nControlls\nThis Engine");
  ASSERT_TRUE(engine::ui::Tap(Object(panel + "Not In Control/Disconnect")));
  EXPECT_FALSE(loco->leadEngine);
  for (const char* s : {"Notch", "Reverser", "Brake"})
    EXPECT_EQ(Element<engine::Slider>(panel + "Controls/" + s)->value(), 0) << s;
  Frames(31);
  EXPECT_TRUE(Shown(panel + "Controls"));
  EXPECT_FALSE(Shown(panel + "Not In Control"));

  // With the Shunter coupled behind it (by hand, wherever it stands), the
  // train holds a second locomotive that follows nobody: the
  // take-lead button shows, and its tap makes the Shunter follow.
  SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  manager->saftyCheck = false;  // the two stand far apart
  loco->srv_B = shunter;
  shunter->srv_F = loco;
  manager->OnSRVCoupled();
  Frames(31);
  ASSERT_EQ(manager->GetTrain(loco), manager->GetTrain(shunter));
  ASSERT_TRUE(Shown(panel + "Controls/Take Lead"));
  ASSERT_TRUE(engine::ui::Tap(Object(panel + "Controls/Take Lead")));
  EXPECT_EQ(shunter->leadEngine.get(), loco);
  Frames(31);
  EXPECT_FALSE(Shown(panel + "Controls/Take Lead"));
  std::string complaints;
  EXPECT_EQ(Complaints(&complaints), 0u) << complaints;
}

// The 3-D icons under the HUD: the switch icon throws the switch, a
// locomotive's icon hands it over (the HUD follows), and the locomotive left
// behind keeps what it was given last.
TEST_F(RegionScene, WorldIconsThrowTheSwitchAndHandOverLocomotives) {
  LoadRegion();
  Frames(2);
  auto* sw = engine::runner::FindObject("Switch")->GetComponent<SplineRailSwitch>();
  ASSERT_TRUE(sw);
  engine::GameObject* switchIcon = Object("HUD/World Icons/Switch Icon");
  ASSERT_TRUE(switchIcon);
  for (int expected : {1, 2, 0}) {
    ASSERT_TRUE(engine::ui::Tap(switchIcon));
    EXPECT_EQ(sw->currentCondition, expected);
  }

  SplineRailwayVehicle* loco = Vehicle("Diesel Locomotive");
  SplineRailwayVehicle* shunter = Vehicle("Shunter");
  ASSERT_TRUE(loco && shunter);
  const std::string controls = "HUD/Train Controls/Driving Panel/Controls/";
  Element<engine::Slider>(controls + "Reverser")->SetValue(1);
  Element<engine::Slider>(controls + "Notch")->SetValue(2);
  Element<engine::Slider>(controls + "Brake")->SetValue(0.25f);
  Frames(1);
  // The Shunter's icon came first: the Shunter started before the spawned
  // locomotive did.
  std::vector<UI3DC_SelectLoco*> icons;
  for (engine::Transform* child : Object("HUD/World Icons")->transform()->children())
    if (auto* icon = child->gameObject()->GetComponent<UI3DC_SelectLoco>()) icons.push_back(icon);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->loco.get(), shunter);
  EXPECT_EQ(icons[1]->loco.get(), loco);
  ASSERT_TRUE(engine::ui::Tap(icons[0]->gameObject()));
  Frames(1);
  EXPECT_EQ(SplineTrainsInput::Instance->targetLocomotive.get(), shunter);
  EXPECT_EQ(Element<engine::Text>("HUD/Gauges/Number")->text, "1234");
  // The sliders took the Shunter's state: standing, fully braked.
  EXPECT_EQ(Element<engine::Slider>(controls + "Notch")->value(), 0);
  EXPECT_EQ(Element<engine::Slider>(controls + "Reverser")->value(), 0);
  EXPECT_EQ(Element<engine::Slider>(controls + "Brake")->value(), 1);
  EXPECT_EQ(shunter->brake, 1);
  EXPECT_FLOAT_EQ(loco->throttle, 0.25f);
  EXPECT_FLOAT_EQ(loco->brake, 0.25f);
  // Back to the spawned locomotive: the HUD shows the number it drew.
  ASSERT_TRUE(engine::ui::Tap(icons[1]->gameObject()));
  EXPECT_EQ(Element<engine::Text>("HUD/Gauges/Number")->text, loco->EngineID->id);
  EXPECT_FLOAT_EQ(Element<engine::Slider>(controls + "Notch")->value(), 2);
  EXPECT_FLOAT_EQ(Element<engine::Slider>(controls + "Brake")->value(), 0.25f);
}

// The alert panels are wired to the HUD's groups: a wrecked container's
// panel and its button, a derailment, a loader panel opening.
TEST_F(RegionScene, TheAlertPanelsSwitchTheHudsGroups) {
  LoadRegion();
  Frames(2);
  UI_ObjectManager* alerts = UI_ObjectManager::instance.get();
  ASSERT_TRUE(alerts);
  for (const char* p : {"HUD/Train Controls", "HUD/World Icons", "HUD/Camera Button"}) EXPECT_TRUE(Shown(p)) << p;
  for (const char* p : {"HUD/Derailed", "HUD/Container Destroyed"}) EXPECT_FALSE(Shown(p)) << p;

  engine::GameObject* wreck = engine::CreateGameObject("Wrecked Container");
  engine::Ref<engine::GameObject> wreckRef(wreck);
  alerts->ContainerDestroyed(wreck);
  ASSERT_TRUE(Shown("HUD/Container Destroyed"));
  ASSERT_TRUE(engine::ui::Tap(Object("HUD/Container Destroyed/OK")));
  Frames(1);
  EXPECT_FALSE(wreckRef);
  EXPECT_FALSE(Shown("HUD/Container Destroyed"));

  alerts->CargoLoader_SetActive(true);
  EXPECT_FALSE(Shown("HUD/World Icons"));
  EXPECT_FALSE(Shown("HUD/Camera Button"));
  alerts->CargoLoader_SetActive(false);
  EXPECT_TRUE(Shown("HUD/World Icons"));

  alerts->TrainDerailed("Too Fast On Curve");
  EXPECT_TRUE(Shown("HUD/Derailed"));
  EXPECT_EQ(Element<engine::Text>("HUD/Derailed/Reason")->text, "Too Fast On Curve");
  EXPECT_FALSE(Shown("HUD/Train Controls"));
  EXPECT_FALSE(Shown("HUD/World Icons"));
  EXPECT_TRUE(Shown("HUD/Camera Button"));
}

}  // namespace

namespace tracktest {
namespace {

TEST_F(RegionScene, TheDemoEndsWithTheTrainDerailedOnTheCurveTakenTooFast) {
  std::ostringstream out, err;
  const int code = engine::runner::Run({"--data-root", kData, "--data-dir", root_ + "/user", "--scene", "1",
                                        "--seconds", "500", "--seed", "1", "--script", kData + "/scripts/region.json"},
                                       out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(err.str(), "");
  for (const char* name : {"Diesel Locomotive", "Railcar", "Railcar#2", "Railcar#3", "Hopper", "Hopper#2"}) {
    SCOPED_TRACE(name);
    auto* v = engine::runner::FindObject(name)->GetComponent<SplineRailwayVehicle>();
    EXPECT_TRUE(v->TrainDerailer->Derailed);
    EXPECT_EQ(v->TrainDerailer->reason(), "Too Fast On Curve");
    EXPECT_FALSE(v->enabled());
    EXPECT_FALSE(SplineTrainsManager::instance->GetTrain(v));
  }
  // The train built from the owned fleet stands on the east straight.
  for (const char* name : {"Siding Car 1", "Siding Car 2", "Shunter", "Diesel Locomotive#2", "Hopper#3", "Hopper#4"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(engine::runner::FindObject(name)->GetComponent<SplineRailwayVehicle>()->TrainDerailer->Derailed);
  }
  // The derail panel shows the reason; the driving controls are hidden.
  auto* panel = engine::runner::FindObject("HUD/Derailed");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(engine::runner::FindObject("HUD/Derailed/Reason")->GetComponent<engine::Text>()->text, "Too Fast On Curve");
  EXPECT_FALSE(engine::runner::FindObject("HUD/Train Controls")->activeSelf());
  EXPECT_TRUE(log_->Contains("Derailed By Too Fast On Curve"));
  for (auto& e : log_->entries) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

}  // namespace
}  // namespace tracktest
