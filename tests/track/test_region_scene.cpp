// The shipped region scene and its demo script: the track data hangs
// together, the spawned train runs the story the script tells, and nothing
// derails or complains on the way.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/data.h"
#include "platform/files.h"
#include "platform/runner.h"
#include "platform/scene.h"
#include "platform/spline.h"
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
      const bool idleBranch = e.next == entry && s != current;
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
  EXPECT_EQ(joins, 18);  // ten sections, two ends each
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
  const char* cars[] = {"Railcar", "Railcar#2", "Railcar#3"};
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
  // The controls went to the spawned locomotive; nothing is coupled yet.
  SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->allSRVs.size(), 5u);
  EXPECT_EQ(manager->trains.size(), 5u);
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
      engine::runner::Run({"--data-root", kData, "--data-dir", root_ + "/user", "--scene", "1", "--seconds", "92",
                           "--seed", "1", "--script", kData + "/scripts/region.json", "--report", report,
                           "--snapshot-at", "0.2,20,50"},
                          out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(err.str(), "");
  auto bytes = engine::Files::ReadAllBytes(report);
  ASSERT_TRUE(bytes);
  const json r = json::parse(*bytes);

  for (auto& e : r["final"]["log"]) EXPECT_EQ(e["level"], "info") << e.dump();
  auto fields = [](const json& state, const std::string& path, const std::string& type) -> json {
    for (auto& o : state["objects"])
      if (o["path"] == path)
        for (auto& c : o["components"])
          if (c["type"] == type) return c["fields"];
    return json();
  };
  const std::string srv = "Ostrevan.Kestrune.SplineRailwayVehicle";
  const json& snaps = r["snapshots"];
  ASSERT_EQ(snaps.size(), 3u);
  const float fuelAfterCoupling = fields(snaps[0], "Diesel Locomotive", srv)["fuel"].get<float>();
  const float fuelAt20 = fields(snaps[1], "Diesel Locomotive", srv)["fuel"].get<float>();
  const float fuelAt50 = fields(snaps[2], "Diesel Locomotive", srv)["fuel"].get<float>();
  EXPECT_LT(fuelAt20, fuelAfterCoupling);
  EXPECT_LT(fuelAt50, fuelAt20);
  // Moving at 20 s and 50 s; the railcars move with the locomotive.
  for (size_t i : {1u, 2u}) EXPECT_GT(fields(snaps[i], "Diesel Locomotive", srv)["velocity"].get<float>(), 3);

  // The scene stays loaded after the run.
  SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  ASSERT_TRUE(manager);
  SplineRailwayVehicle* loco = Vehicle("Diesel Locomotive");
  SplineRailwayVehicle* shunter = Vehicle("Shunter");
  ASSERT_TRUE(loco && shunter);
  auto train = manager->GetTrain(loco);
  ASSERT_TRUE(train);
  ASSERT_EQ(train->Vehicles.size(), 4u);
  EXPECT_EQ(train->Vehicles[0].get(), loco);  // held before the railcars: it leads
  const char* cars[] = {"Railcar", "Railcar#2", "Railcar#3"};
  for (const char* c : cars) {
    SCOPED_TRACE(c);
    SplineRailwayVehicle* car = Vehicle(c);
    ASSERT_TRUE(car);
    EXPECT_EQ(manager->GetTrain(car), train);
    EXPECT_FALSE(car->reverseVelocity);
    EXPECT_TRUE(car->enabled());
    EXPECT_EQ(car->health, 1);  // not owned: never wears
  }
  EXPECT_EQ(manager->trains.size(), 2u);  // the train and the Shunter

  // The switch was thrown twice, to the siding, and the whole train took it:
  // through the reversed join, running towards the siding's start, and
  // stopped short of the buffer there.
  auto* sw = engine::runner::FindObject("Switch")->GetComponent<SplineRailSwitch>();
  ASSERT_EQ(sw->currentCondition, 2);
  SplineReference* taken = sw->switchConditions[2].rail.get();
  EXPECT_EQ(taken, Section("Siding"));
  EXPECT_EQ(Section("Loop South")->NextSpline.get(), taken);
  EXPECT_TRUE(Section("Loop South")->NextSplineReverse);
  for (auto& v : train->Vehicles) {
    SCOPED_TRACE(v->name());
    for (SplineBogie* b : {v->bogieF.get(), v->bogieB.get()}) {
      EXPECT_EQ(b->attachedSpline.get(), taken);
      EXPECT_FALSE(b->directionForward);
      EXPECT_GT(b->pos, 5);
    }
    EXPECT_EQ(v->velocity, 0);
    EXPECT_FALSE(v->TrainDerailer->Derailed);
  }
  EXPECT_LT(loco->bogieF->pos, 40);  // well into the siding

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
  for (auto& e : r["final"]["log"])
    printedSiding = printedSiding || e["message"].get<std::string>().find("Railcar#3/BogieF: attachedSpline "
                                                                           "Track/Siding") == 0;
  EXPECT_TRUE(printedSiding);
}

}  // namespace
