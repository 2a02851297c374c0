// Derailment: arming, and what Derail does to the vehicle, its neighbours,
// its train and the passenger service.
#include <algorithm>
#include <string>
#include <vector>

#include "freight/passenger_system.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

class DerailerTest : public TrackTest {
 protected:
  // Three railcars standing coupled on a straight line, front to back A, B, C.
  void Line(float activateDelay = 3) {
    line_ = Section("Line", 400);
    a_ = Vehicle("A");
    b_ = Vehicle("B");
    c_ = Vehicle("C");
    float pos = 300;
    for (SplineRailwayVehicle* v : {a_, b_, c_}) {
      v->TrainDerailer->activateDelay = activateDelay;
      v->SetupSRV(line_, pos, false);
      pos -= 20;
    }
    a_->srv_B = b_;
    b_->srv_F = a_;
    b_->srv_B = c_;
    c_->srv_F = b_;
  }

  // Frames until `seconds` of scaled time have passed since the first one.
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  static bool Holds(const SplineTrainsManager* m, const SplineRailwayVehicle* v) {
    for (const auto& held : m->allSRVs)
      if (held.get() == v) return true;
    return false;
  }
  static bool InAnyTrain(const SplineTrainsManager* m, const SplineRailwayVehicle* v) {
    for (const auto& train : m->trains)
      for (const auto& member : train->Vehicles)
        if (member.get() == v) return true;
    return false;
  }

  SplineReference* line_ = nullptr;
  SplineRailwayVehicle* a_ = nullptr;
  SplineRailwayVehicle* b_ = nullptr;
  SplineRailwayVehicle* c_ = nullptr;
};

TEST_F(DerailerTest, ArmsAfterItsDelayAndIgnoresEarlierRequests) {
  Line();
  SplineTrainDerailer* d = b_->TrainDerailer;
  // Armed in the scene data or not, it starts unarmed.
  d->isActive = true;
  int raised = 0;
  d->onDerail.AddListener(nullptr, [&] { ++raised; });
  Frames(1);
  EXPECT_FALSE(d->isActive);

  d->Derail("Collision", {});
  RunFor(2.9f);
  EXPECT_FALSE(d->isActive);
  d->Derail("Too Fast On Curve", {});
  EXPECT_FALSE(d->Derailed);
  EXPECT_TRUE(d->reason().empty());
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(b_->enabled());
  EXPECT_EQ(a_->srv_B.get(), b_);
  EXPECT_EQ(c_->srv_F.get(), b_);

  RunFor(0.2f);
  EXPECT_TRUE(d->isActive);
}

TEST_F(DerailerTest, ADerailedVehicleLeavesItsNeighboursAndItsTrainOnce) {
  SplineTrainsManager* manager = Manager();
  auto* passengers = engine::CreateGameObject("Passengers")->AddComponent<PassengerSystem>();
  passengers->isActive = true;
  Line();
  manager->AddSRV({a_, b_, c_});
  RunFor(3.2f);
  SplineTrainDerailer* d = b_->TrainDerailer;
  ASSERT_TRUE(d->isActive);
  ASSERT_NE(manager->GetTrain(b_), nullptr);
  EXPECT_EQ(manager->GetTrain(a_), manager->GetTrain(c_));

  int raised = 0;
  bool inTrainWhenRaised = true;
  d->onDerail.AddListener(nullptr, [&] {
    ++raised;
    inTrainWhenRaised = Holds(manager, b_) || InAnyTrain(manager, b_);
    // A wreck that is hit again while it derails stays derailed once.
    d->Derail("Collision", {});
  });
  d->Derail("Coupling Too Fast", {});

  EXPECT_TRUE(d->Derailed);
  EXPECT_FALSE(d->isActive);
  EXPECT_EQ(d->reason(), "Coupling Too Fast");
  EXPECT_FALSE(b_->enabled());
  EXPECT_FALSE(passengers->isActive);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(inTrainWhenRaised);

  EXPECT_EQ(a_->srv_B, nullptr);
  EXPECT_EQ(c_->srv_F, nullptr);
  EXPECT_EQ(b_->srv_F, nullptr);
  EXPECT_EQ(b_->srv_B, nullptr);
  EXPECT_FALSE(Holds(manager, b_));
  EXPECT_FALSE(InAnyTrain(manager, b_));
  EXPECT_EQ(manager->GetTrain(b_), nullptr);
  ASSERT_NE(manager->GetTrain(a_), nullptr);
  EXPECT_NE(manager->GetTrain(a_), manager->GetTrain(c_));
  EXPECT_FALSE(a_->TrainDerailer->Derailed);
  EXPECT_FALSE(c_->TrainDerailer->Derailed);

  // Later hits change nothing, and nothing arms the wreck again.
  RunFor(5);
  d->Derail("Collision", {});
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(d->reason(), "Coupling Too Fast");
  EXPECT_FALSE(d->isActive);
  EXPECT_FALSE(b_->enabled());
}

TEST_F(DerailerTest, AWreckIsNeverArmedAgain) {
  Line();
  RunFor(1);
  // Armed early by hand, derailed before its own arming comes due.
  SplineTrainDerailer* d = b_->TrainDerailer;
  d->isActive = true;
  d->Derail("Collision", {});
  ASSERT_TRUE(d->Derailed);
  RunFor(3);
  EXPECT_FALSE(d->isActive);
}

TEST_F(DerailerTest, TheWreckStopsAndStaysStill) {
  Line(0.1f);
  RunFor(0.2f);
  b_->velocity = 5;
  b_->throttle = 0.7f;
  b_->bogieF->velocity = 5;
  b_->bogieB->velocity = 5;
  b_->TrainDerailer->Derail("Too Fast On Curve", {});

  // Its speed reads 0 from the next frame on; the controls and the bogies
  // come to rest half a second after the end of the derailment's frame.
  Frames(1);
  EXPECT_EQ(b_->velocity, 0);
  EXPECT_EQ(b_->throttle, 0.7f);
  RunFor(0.3f);
  EXPECT_EQ(b_->throttle, 0.7f);
  RunFor(0.3f);
  EXPECT_EQ(b_->throttle, 0);
  EXPECT_EQ(b_->bogieF->velocity, 0);
  EXPECT_EQ(b_->bogieB->velocity, 0);

  for (float v : {3.0f, -12.0f}) {
    b_->velocity = v;
    Frames(1);
    EXPECT_EQ(b_->velocity, 0);
  }
  // Vehicles on the track keep their speed.
  a_->velocity = 2;
  Frames(1);
  EXPECT_EQ(a_->velocity, 2);
}

TEST_F(DerailerTest, OnlyTheNeighboursLinksThatPointBackAreCleared) {
  // x derails; n is linked from x's side `fromFront`; n's own links before
  // and after (as who they point at: 'x', 'z' or '-').
  struct Case {
    const char* what;
    bool fromFront;
    char nFront, nBack;
    char nFrontAfter, nBackAfter;
  };
  const Case cases[] = {
      {"a neighbour in front facing the same way", true, '-', 'x', '-', '-'},
      {"a neighbour in front facing the other way", true, 'x', '-', '-', '-'},
      {"a neighbour behind facing the same way", false, 'x', '-', '-', '-'},
      {"a neighbour behind facing the other way", false, '-', 'x', '-', '-'},
      {"a neighbour whose links point elsewhere", true, 'z', '-', 'z', '-'},
      {"a neighbour between x and z", true, 'z', 'x', 'z', '-'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineReference* line = Section("Line", 400);
    SplineRailwayVehicle* x = Vehicle("X");
    SplineRailwayVehicle* n = Vehicle("N");
    SplineRailwayVehicle* z = Vehicle("Z");
    x->SetupSRV(line, 200, false);
    n->SetupSRV(line, c.fromFront ? 220 : 180, false);
    z->SetupSRV(line, c.fromFront ? 240 : 160, false);
    auto who = [&](char w) -> SplineRailwayVehicle* { return w == 'x' ? x : w == 'z' ? z : nullptr; };
    (c.fromFront ? x->srv_F : x->srv_B) = n;
    n->srv_F = who(c.nFront);
    n->srv_B = who(c.nBack);
    x->TrainDerailer->activateDelay = 0.1f;
    RunFor(0.2f);

    // No trains manager and no passenger service in this scene.
    x->TrainDerailer->Derail("Collision", {});
    EXPECT_TRUE(x->TrainDerailer->Derailed);
    EXPECT_EQ(x->srv_F, nullptr);
    EXPECT_EQ(x->srv_B, nullptr);
    EXPECT_EQ(n->srv_F.get(), who(c.nFrontAfter));
    EXPECT_EQ(n->srv_B.get(), who(c.nBackAfter));
  }
}

TEST_F(DerailerTest, AVehicleThatIsSwitchedOffOrMissingIsNotDerailed) {
  Line(0.1f);
  engine::GameObject* loose = engine::CreateGameObject("Loose");
  auto* alone = loose->AddComponent<SplineTrainDerailer>();
  alone->activateDelay = 0.1f;
  RunFor(0.2f);
  ASSERT_TRUE(alone->isActive);

  b_->SetEnabled(false);
  for (SplineTrainDerailer* d : {b_->TrainDerailer.get(), alone}) {
    int raised = 0;
    d->onDerail.AddListener(nullptr, [&] { ++raised; });
    d->Derail("Collision", {});
    EXPECT_FALSE(d->Derailed);
    EXPECT_TRUE(d->isActive);
    EXPECT_EQ(raised, 0);
  }
  EXPECT_EQ(a_->srv_B.get(), b_);
  EXPECT_EQ(c_->srv_F.get(), b_);
  Frames(1);
}

TEST_F(DerailerTest, SceneDataSetsItsValues) {
  Write("s.json", R"({"objects": [{"name": "Wagon", "components": [
    {"type": "Ostrevan.Kestrune.SplineTrainDerailer", "fields": {
      "minForce": 25, "activateDelay": 1.5, "minAngleVelocityToDerail": 80,
      "minAngleVelocityToDerailConnected": 60, "ang": 2, "radiusOfCurvature": 300, "cant": 0.1,
      "maxSpeed": 17}}]}]})");
  Load("s.json");
  auto* d = engine::FindGameObject("Wagon")->GetComponent<SplineTrainDerailer>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->minForce, 25);
  EXPECT_EQ(d->activateDelay, 1.5f);
  EXPECT_EQ(d->minAngleVelocityToDerail, 80);
  EXPECT_EQ(d->minAngleVelocityToDerailConnected, 60);
  EXPECT_EQ(d->ang, 2);
  EXPECT_EQ(d->radiusOfCurvature, 300);
  EXPECT_EQ(d->cant, 0.1f);
  EXPECT_EQ(d->maxSpeed, 17);

  SplineTrainDerailer defaults;
  EXPECT_EQ(defaults.minAngleVelocityToDerail, 100);
  EXPECT_EQ(defaults.minAngleVelocityToDerailConnected, 100);
  EXPECT_EQ(defaults.activateDelay, 3);
  EXPECT_EQ(defaults.minForce, 10);
}

}  // namespace
}  // namespace tracktest
