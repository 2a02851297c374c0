// The trains manager: grouping, facing within a train, the velocity
// integration, lead engines, its single instance and the safety pass.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "freight/passenger_system.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

using Train = SplineTrainsManager::Train;

// Couple and Uncouple only write the links on the vehicles. The manager's trains stay as they were
// until AddSRV, RemoveSRV or OnSRVCoupled regroups them, so a test must call one of these after
// changing links.
class ManagerTest : public TrackTest {
 protected:
  // Couples a's `aSide` coupler ('F' or 'B') to b's `bSide` coupler.
  static void Couple(SplineRailwayVehicle* a, char aSide, SplineRailwayVehicle* b, char bSide) {
    (aSide == 'F' ? a->srv_F : a->srv_B) = b;
    (bSide == 'F' ? b->srv_F : b->srv_B) = a;
  }
  // Clears only links between these two, in both directions, and leaves couplings to other
  // vehicles alone. Both couplers are checked, as both may hold the same neighbour. For a pair
  // that isn't coupled it does nothing.
  static void Uncouple(SplineRailwayVehicle* a, SplineRailwayVehicle* b) {
    for (const auto& pair : {std::make_pair(a, b), std::make_pair(b, a)}) {
      if (pair.first->srv_F.get() == pair.second) pair.first->srv_F = nullptr;
      if (pair.first->srv_B.get() == pair.second) pair.first->srv_B = nullptr;
    }
  }

  // Keeps the order of Train::Vehicles, because the tests check that order and not just who
  // belongs to the train. An empty reference shows as "?".
  static std::string Names(const Train& train) {
    std::string out;
    for (const auto& v : train.Vehicles) out += (out.empty() ? "" : ",") + (v ? v->name() : "?");
    return out;
  }
  static std::string Names(const std::vector<std::shared_ptr<Train>>& trains) {
    std::string out;
    for (const auto& t : trains) out += (out.empty() ? "" : "|") + Names(*t);
    return out;
  }

  // A vehicle for the integration: its weight and slope as given, no
  // power and no brakes.
  SplineRailwayVehicle* Mass(const std::string& name, float weight, float slope = 0) {
    // The slope is written straight to the vehicle. That goes with Integrate, which runs none of
    // the vehicles' own hooks.
    SplineRailwayVehicle* v = Vehicle(name, false, 20, 7, weight);
    v->slope = slope;
    return v;
  }

  // The manager's per-frame integration alone, with the vehicles' own hooks
  // left out.
  static void Integrate(SplineTrainsManager* m, float dt, int frames = 1) {
    // The step is set on the engine's clock, where it stays until something else changes it. A
    // step of 0 stands for a paused game.
    engine::Engine::Get().clock.deltaTime = dt;
    for (int i = 0; i < frames; ++i) m->Update();
  }

  // Every vehicle of every train shares its train's velocity and has its
  // facing flags settled.
  static void ExpectSettled(const SplineTrainsManager* m) {
    for (const auto& train : m->trains)
      for (const auto& v : train->Vehicles) {
        // Compared exactly: the vehicles carry the train's value itself, not one worked out
        // separately for each.
        EXPECT_EQ(v->velocity, train->velocity) << v->name();
        EXPECT_EQ(v->reverseVelocityPrev, v->reverseVelocity) << v->name();
      }
  }
};

// The lists compared here give both the order of the trains and the order inside each. Both follow
// the order of holding, so a change to how the manager keeps its list shows up here.
TEST_F(ManagerTest, GroupsByLinksInTheOrderOfHolding) {
  struct Link {
    char a, aSide, b, bSide;  // bSide '-' for a link stored on a only
  };
  struct Case {
    const char* what;
    const char* held;  // list order; a name may repeat
    std::vector<Link> links;
    const char* trains;
  };
  // The ring traced: A is held first, its front coupler holds C, C's front holds B, and B's front
  // leads back to A, which is already taken. The front walk alone yields A,C,B and nothing is left
  // for the back walk.
  const Case cases[] = {
      {"the vehicle held longest leads, its front chain before its back chain", "CABDE",
       {{'C', 'F', 'B', 'B'}, {'B', 'F', 'A', 'B'}, {'C', 'B', 'D', 'F'}}, "C,B,A,D|E"},
      {"front-to-front and back-to-back joins", "ABC", {{'A', 'F', 'B', 'F'}, {'B', 'B', 'C', 'B'}}, "A,B,C"},
      {"a one-sided link from the vehicle listed first", "AB", {{'A', 'B', 'B', '-'}}, "A,B"},
      {"a one-sided link towards the vehicle listed first", "BA", {{'A', 'B', 'B', '-'}}, "B,A"},
      {"one-sided links on both sides of the vehicle listed first", "BAC",
       {{'A', 'B', 'B', '-'}, {'C', 'F', 'B', '-'}}, "B,A,C"},
      {"a vehicle listed twice is grouped once", "ABA", {{'A', 'B', 'B', 'F'}}, "A,B"},
      {"a link to a vehicle not held is not followed", "A", {{'A', 'B', 'X', 'F'}}, "A"},
      {"a ring is one train", "ABC", {{'A', 'B', 'B', 'F'}, {'B', 'B', 'C', 'F'}, {'C', 'B', 'A', 'F'}}, "A,C,B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    std::map<char, SplineRailwayVehicle*> v;
    // Vehicles are made when a link or the held list first names them. That is how X comes to
    // exist in the scene without being held.
    auto get = [&](char name) {
      if (!v.count(name)) v[name] = Vehicle(std::string(1, name));
      return v[name];
    };
    for (const Link& l : c.links) {
      if (l.bSide == '-')
        (l.aSide == 'F' ? get(l.a)->srv_F : get(l.a)->srv_B) = get(l.b);
      else
        Couple(get(l.a), l.aSide, get(l.b), l.bSide);
    }
    // The grouping is tried on a bare list first, repeats included, before the manager holds
    // anything.
    std::vector<engine::Ref<SplineRailwayVehicle>> list;
    for (const char* h = c.held; *h; ++h) list.emplace_back(get(*h));
    EXPECT_EQ(Names(m->OrganizeTrains(list)), c.trains);

    // Held through the manager, every vehicle is in exactly one train.
    std::vector<SplineRailwayVehicle*> added;
    for (const auto& ref : list) added.push_back(ref.get());
    m->AddSRV(added);
    EXPECT_EQ(Names(m->trains), c.trains);
    // X is linked from A, but only held vehicles belong to trains.
    if (v.count('X')) {
      EXPECT_EQ(m->GetTrain(v['X']), nullptr);
    }
    ExpectSettled(m);
  }
}

// With front against front, B's own forward is backward for the train. The first vehicle sets the
// frame and the second gets the opposite flag, whichever way the first one faces.
TEST_F(ManagerTest, LocomotivesCoupledFrontToFrontFaceOppositeWays) {
  for (bool firstReversed : {false, true}) {
    SCOPED_TRACE(firstReversed ? "first reversed" : "first forward");
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    SplineRailwayVehicle* a = Vehicle("A", true);
    SplineRailwayVehicle* b = Vehicle("B", true);
    a->reverseVelocity = a->reverseVelocityPrev = firstReversed;
    Couple(a, 'F', b, 'F');
    m->AddSRV({a, b});
    ASSERT_EQ(Names(m->trains), "A,B");
    EXPECT_EQ(a->reverseVelocity, firstReversed);  // the first vehicle keeps its facing
    EXPECT_EQ(b->reverseVelocity, !firstReversed);

    // Led by A, B drives with A's throttle negated, and both pull one way.
    m->ConfigureLeadEngine(a);
    EXPECT_EQ(b->leadEngine.get(), a);
    EXPECT_TRUE(b->leadEngineReverse);
    a->throttle = 0.5f;
    // Copied by hand because no vehicle hook runs here. A has 0.5 and B -0.5, and B's opposite
    // facing turns the sign back.
    b->throttle = b->leadEngineReverse ? -a->throttle : a->throttle;
    // Without this check, two engines giving no power at all would also count as equal.
    EXPECT_NE(a->FinalAppliedPower(), 0);
    EXPECT_EQ(a->FinalAppliedPower(), b->FinalAppliedPower());
  }
}

TEST_F(ManagerTest, CouplingOntoAnOlderTrainKeepsItsFrameAndReexpressesTheOther) {
  SplineTrainsManager* m = Manager();
  // X: locomotive L pulling car C1, standing; held first.
  SplineRailwayVehicle* l = Vehicle("L", true);
  SplineRailwayVehicle* c1 = Vehicle("C1");
  Couple(l, 'B', c1, 'F');
  m->AddSRV({l, c1});
  // Y: C2 then C3, rolling backward in its own frame at 2 m/s, towards X,
  // whose back meets C3's back.
  SplineRailwayVehicle* c2 = Vehicle("C2");
  SplineRailwayVehicle* c3 = Vehicle("C3");
  Couple(c2, 'B', c3, 'F');
  // Set before AddSRV, since a new train takes its speed from its vehicles; here the mean of -2
  // and -2.
  c2->velocity = c3->velocity = -2;
  m->AddSRV({c2, c3});
  ASSERT_EQ(Names(m->trains), "L,C1|C2,C3");
  EXPECT_EQ(m->trains[1]->velocity, -2);

  Couple(c1, 'B', c3, 'B');
  m->OnSRVCoupled();
  // L is held longest and its front is free, so the walk leaves through its back: C1, then C3 by
  // its back coupler, then C2 by C3's front. Y is thereby entered from its tail and both its
  // vehicles turn against the frame.
  ASSERT_EQ(Names(m->trains), "L,C1,C3,C2");
  EXPECT_FALSE(l->reverseVelocity);
  EXPECT_FALSE(c1->reverseVelocity);
  EXPECT_TRUE(c3->reverseVelocity);
  EXPECT_TRUE(c2->reverseVelocity);
  // Y's -2 in its own frame is +2 in X's; four vehicles share (0+0+2+2)/4.
  EXPECT_EQ(m->trains[0]->velocity, 1);
  ExpectSettled(m);
}

// The mean goes by number of vehicles: (4 + 0 + 0 + 0) / 4 = 1. Weighing by mass, 120 t of 150 t,
// would give 3.2, so the two rules can't be confused here.
TEST_F(ManagerTest, CoupledTrainsRunOnAtTheVehicleCountMean) {
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* loco = Vehicle("L", true, 20, 7, 120);
  loco->velocity = 4;
  m->AddSRV({loco});
  std::vector<SplineRailwayVehicle*> cars = {Vehicle("C1", false, 20, 7, 10), Vehicle("C2", false, 20, 7, 10),
                                             Vehicle("C3", false, 20, 7, 10)};
  Couple(cars[0], 'B', cars[1], 'F');
  Couple(cars[1], 'B', cars[2], 'F');
  m->AddSRV(cars);
  ASSERT_EQ(m->trains.size(), 2u);
  EXPECT_EQ(m->trains[0]->velocity, 4);

  Couple(loco, 'B', cars[0], 'F');
  m->OnSRVCoupled();
  ASSERT_EQ(Names(m->trains), "L,C1,C2,C3");
  // Not weighted by mass: the heavy locomotive counts as one of four.
  EXPECT_EQ(m->trains[0]->velocity, 1);
  ExpectSettled(m);

  // Outside a regrouping the mean leaves the shared velocity as it is.
  m->DragCoefficient = 0;
  // With drag off, and no slope, throttle or brake, no term is left to change the speed, so the
  // comparison after ten frames can be exact.
  Integrate(m, 1.0f / 60, 10);
  EXPECT_EQ(m->trains[0]->velocity, 1);
}

// At 10 m/s one frame takes off 0.2 x 100 / 60, about 0.33 m/s, for a train of any weight.
// Multiplying v by its absolute value keeps the sign, so drag also slows a train running backward.
TEST_F(ManagerTest, DragIsAFifthOfVSquaredWhateverTheMass) {
  for (float weight : {1.0f, 50.0f, 5000.0f})
    for (float v : {10.0f, -10.0f, 3.0f}) {
      SCOPED_TRACE(std::to_string(weight) + " t at " + std::to_string(v));
      engine::Engine::Get().Reset();
      SplineTrainsManager* m = Manager();
      SplineRailwayVehicle* a = Mass("A", weight);
      SplineRailwayVehicle* b = Mass("B", weight / 2);
      Couple(a, 'B', b, 'F');
      a->velocity = b->velocity = v;
      m->AddSRV({a, b});
      const float dt = 1.0f / 60;
      Integrate(m, dt);
      EXPECT_NEAR(m->trains[0]->velocity, v - dt * 0.2f * v * std::fabs(v), 1e-5f);
      ExpectSettled(m);
    }
}

TEST_F(ManagerTest, SlopeTermIsTheMeanOfSlopeTimesTonsNotDividedByMass) {
  struct Case {
    float slopeMultiplier, slopeA, weightA, slopeB, weightB, accel;
  };
  const Case cases[] = {
      {1, 0.01f, 50, -0.02f, 150, (0.5f - 3.0f) / 2},
      {2, 0.01f, 50, -0.02f, 150, 2 * (0.5f - 3.0f) / 2},
      {1, 0.02f, 500, 0.02f, 500, 10},
  };
  for (const Case& c : cases) {
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    m->slopeMultiplier = c.slopeMultiplier;
    SplineRailwayVehicle* a = Mass("A", c.weightA, c.slopeA);
    SplineRailwayVehicle* b = Mass("B", c.weightB, c.slopeB);
    Couple(a, 'B', b, 'F');
    m->AddSRV({a, b});
    Integrate(m, 0.1f);
    EXPECT_NEAR(m->trains[0]->velocity, 0.1f * c.accel, 1e-5f);
  }
}

// The whole train's mass counts, the unpowered car's 50 t included. Drag is switched off so that
// the later frames, which no longer start from rest, show the tractive force alone.
TEST_F(ManagerTest, TractiveForceIsDividedByTwiceTheMass) {
  SplineTrainsManager* m = Manager();
  m->DragCoefficient = 0;
  SplineRailwayVehicle* loco = Vehicle("L", true, 20, 7, 50);  // 200000 at full throttle
  SplineRailwayVehicle* car = Mass("C", 50);
  Couple(loco, 'B', car, 'F');
  m->AddSRV({loco, car});
  loco->throttle = 0.5f;
  Integrate(m, 0.1f);
  // 100000 / (2 x 100000 kg) = 0.5 m/s².
  EXPECT_NEAR(m->trains[0]->velocity, 0.05f, 1e-6f);
  // Turned against the train frame, the same throttle pulls the other way.
  loco->reverseVelocity = loco->reverseVelocityPrev = true;
  // Two frames of -0.05 each: the first takes the speed from 0.05 to 0, the second to -0.05.
  Integrate(m, 0.1f, 2);
  EXPECT_NEAR(m->trains[0]->velocity, -0.05f, 1e-6f);
}

// From -0.1 to 0.1 m/s, both ends included, a braked train is set to exactly 0. Outside the band
// it loses an ordinary brake step, and without a brake the band has no effect.
TEST_F(ManagerTest, BrakesStopATrainInsideTheBandAndOnlyThen) {
  struct Case {
    const char* what;
    float v;
    bool braked;
    float expected;
  };
  // A brake step of 0.01 m/s: 2 x 250 / (1000 x 50 t).
  const float step = 250.0f / 50000.0f * 2;
  // The next float above 0.1, so the case lies outside the band by the smallest possible amount.
  // It ends near 0.09 instead of at 0.
  const float justOutside = std::nextafter(0.1f, 1.0f);
  const Case cases[] = {
      {"at the band's top, braked", 0.1f, true, 0},
      {"at the band's bottom, braked", -0.1f, true, 0},
      {"inside the band, braked", 0.05f, true, 0},
      {"just outside the band, braked", justOutside, true, justOutside - step},
      {"just outside below, braked", -justOutside, true, -justOutside + step},
      {"at the band's top, no brake", 0.1f, false, 0.1f},
      {"inside the band, no brake", -0.05f, false, -0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    m->DragCoefficient = 0;
    SplineRailwayVehicle* car = Mass("C", 50);
    car->brakePowerMultiplier = 250;
    car->brake = c.braked ? 1.0f : 0.0f;
    car->velocity = c.v;
    m->AddSRV({car});
    Integrate(m, 1.0f / 60);
    EXPECT_EQ(car->velocity, c.expected);
    // Unbraked it creeps on at that speed frame after frame.
    if (!c.braked) {
      Integrate(m, 1.0f / 60, 100);
      EXPECT_EQ(car->velocity, c.v);
    }
  }
}

// The same half second of braking takes 30 x 0.04 = 1.2 m/s at 60 frames and 60 x 0.04 = 2.4 at
// 120. The slope term is scaled by the frame time and gives 0.5 m/s at either rate. Scaling the
// brake step too would change how all trains brake.
TEST_F(ManagerTest, TheBrakeStepIsPerFrameTheOtherTermsPerSecond) {
  struct Case {
    const char* what;
    float dt;
    int frames;  // half a second
    bool braked;
    float slope;
    float expected;
  };
  // Brake step 2 x 1000 / 50000 kg = 0.04 m/s per frame; slope 1 m/s².
  const Case cases[] = {
      {"brake at 60 frames per second", 1.0f / 60, 30, true, 0, 10 - 30 * 0.04f},
      {"brake at 120 frames per second", 1.0f / 120, 60, true, 0, 10 - 60 * 0.04f},
      {"slope at 60 frames per second", 1.0f / 60, 30, false, 0.02f, 10.5f},
      {"slope at 120 frames per second", 1.0f / 120, 60, false, 0.02f, 10.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    m->DragCoefficient = 0;
    SplineRailwayVehicle* car = Mass("C", 50, c.slope);
    car->brakePowerMultiplier = 1000;
    car->brake = c.braked ? 1.0f : 0.0f;
    car->velocity = 10;
    m->AddSRV({car});
    Integrate(m, c.dt, c.frames);
    EXPECT_NEAR(car->velocity, c.expected, 1e-4f);
  }
}

// The brake step does not depend on the frame time, so a zero step alone would not hold it back:
// ten frames would take off 10 x 0.04 = 0.4 m/s. The manager has to leave out the brake when no
// time passes.
TEST_F(ManagerTest, APausedFrameChangesNoVelocity) {
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* car = Mass("C", 50, 0.02f);
  car->brakePowerMultiplier = 1000;
  car->brake = 1;
  car->velocity = 5;
  m->AddSRV({car});
  Integrate(m, 0, 10);
  EXPECT_EQ(car->velocity, 5);
}

// With a step of 0.5 the speed goes from 0.3 to -0.2. That is outside the stopping band, so the
// next step brings it back to 0.3, and so on. With 0.15 it reaches 0 on the second frame and stays
// there.
TEST_F(ManagerTest, ABrakeStepLargerThanTheSpeedOvershoots) {
  struct Case {
    float step;
    std::vector<float> speeds;
  };
  const Case cases[] = {
      {0.5f, {-0.2f, 0.3f, -0.2f, 0.3f}},
      {0.15f, {0.15f, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    m->DragCoefficient = 0;
    SplineRailwayVehicle* car = Mass("C", 100);  // 100000 kg
    // The brake step formula turned round: the step is 2 x multiplier / mass in kg, so the
    // multiplier is step x mass / 2.
    car->brakePowerMultiplier = c.step * 100000 / 2;
    car->brake = 1;
    car->velocity = 0.3f;
    m->AddSRV({car});
    for (float expected : c.speeds) {
      Integrate(m, 1.0f / 60);
      EXPECT_NEAR(car->velocity, expected, 1e-6f);
    }
  }
}

// At 20 m/s drag is 0.2 x 400 = 80 m/s². Over 0.5 s that would take off 40, twice the speed, so it
// is cut at 0. Over 0.1 s it takes 8 and leaves 12. The limit covers drag alone: the slope's 1
// m/s² x 0.5 s still comes through as 0.5.
TEST_F(ManagerTest, DragAloneNeverReversesATrainOnALongFrame) {
  struct Case {
    const char* what;
    float v, dt, slope;  // slope of one 50 t vehicle: 50 x slope m/s²
    float expected;
  };
  const Case cases[] = {
      {"half a second at 20 m/s", 20, 0.5f, 0, 0},
      {"half a second at -20 m/s", -20, 0.5f, 0, 0},
      {"a long frame on a slope keeps the slope's part", 20, 0.5f, 0.02f, 0.5f},
      {"a frame whose drag step stops short of zero", 20, 0.1f, 0, 12},
      {"a frame whose drag step just reaches zero", 20, 0.25f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    SplineRailwayVehicle* car = Mass("C", 50, c.slope);
    car->velocity = c.v;
    m->AddSRV({car});
    Integrate(m, c.dt);
    EXPECT_NEAR(car->velocity, c.expected, 1e-4f);
  }
}

// The force terms divide by the train's mass, so a train of zero mass is passed over entirely and
// not even drag touches its 3 m/s. It comes first in the list to show that the trains after it are
// still integrated, and two frames must give one report.
TEST_F(ManagerTest, AWeightlessTrainIsLeftAsItIsAndReportedOnce) {
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* ghost = Mass("Ghost", 0);
  ghost->velocity = 3;
  SplineRailwayVehicle* car = Mass("Car", 50);
  car->velocity = 10;
  m->AddSRV({ghost, car});
  Integrate(m, 1.0f / 60, 2);
  EXPECT_EQ(ghost->velocity, 3);
  EXPECT_EQ(m->trains[0]->velocity, 3);
  EXPECT_LT(car->velocity, 10);
  EXPECT_EQ(log_->Count("has no weight"), 1u);
}

// Regroups the manager from inside a log call, as any code reached from
// the integration might.
class RegroupOnWarning : public engine::LogSink {
 public:
  // Holds the manager as a plain pointer, so the sink has to be removed from the log before the
  // manager goes.
  explicit RegroupOnWarning(SplineTrainsManager* m) : manager(m) {}
  void Write(const engine::LogEntry& entry) override {
    if (fired || entry.message.find("has no weight") == std::string::npos) return;
    // Set before the call, so that a further warning logged during the regrouping cannot lead back
    // into this branch.
    fired = true;
    manager->OnSRVCoupled();
  }
  SplineTrainsManager* manager;
  bool fired = false;
};

// Ghost is held first, so its warning comes while the train of A and B is still waiting for its
// turn. The regrouping then replaces the manager's trains in the middle of the walk over them.
TEST_F(ManagerTest, ARegroupingDuringTheIntegrationIsSafe) {
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* ghost = Mass("Ghost", 0);
  SplineRailwayVehicle* a = Mass("A", 50);
  SplineRailwayVehicle* b = Mass("B", 50);
  Couple(a, 'B', b, 'F');
  a->velocity = b->velocity = 10;
  m->AddSRV({ghost, a, b});
  auto sink = std::make_shared<RegroupOnWarning>(m);
  engine::Log::AddSink(sink);
  Integrate(m, 1.0f / 60);
  engine::Log::RemoveSink(sink);
  // Makes sure the regrouping really happened during the walk; otherwise the rest would pass
  // without testing it.
  ASSERT_TRUE(sink->fired);
  ASSERT_EQ(Names(m->trains), "Ghost|A,B");
  // The trains built mid-walk agree with their vehicles ...
  ExpectSettled(m);
  // ... and run on from the next frame.
  Integrate(m, 1.0f / 60);
  EXPECT_LT(a->velocity, 10);
  ExpectSettled(m);
}

// A follower keeps its lead engine only while both are in one train. Each regrouping checks this,
// whether it comes from OnSRVCoupled or from RemoveSRV.
TEST_F(ManagerTest, ARegroupingDropsLeadEnginesThatLeftTheTrain) {
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* l1 = Vehicle("L1", true);
  SplineRailwayVehicle* l2 = Vehicle("L2", true);
  SplineRailwayVehicle* l3 = Vehicle("L3", true);
  Couple(l1, 'B', l2, 'F');
  Couple(l2, 'B', l3, 'F');
  m->AddSRV({l1, l2, l3});
  m->ConfigureLeadEngine(l1);
  ASSERT_EQ(l2->leadEngine.get(), l1);
  ASSERT_EQ(l3->leadEngine.get(), l1);

  Uncouple(l2, l3);
  m->OnSRVCoupled();
  // L2 is still in L1's train, so the split behind it must not cost it its lead.
  EXPECT_EQ(l2->leadEngine.get(), l1);
  EXPECT_EQ(l3->leadEngine, nullptr);
  // A derailed lead leaves through RemoveSRV; its follower lets go.
  Uncouple(l1, l2);
  // RemoveSRV regroups by itself, so no OnSRVCoupled is needed afterwards.
  m->RemoveSRV(l1);
  EXPECT_EQ(l2->leadEngine, nullptr);
}

// A follower's reverse flag says whether its facing differs from the lead's, not whether it is
// turned in the train frame. L3 is reversed in the train, yet led by L2, which is reversed too, it
// gets false.
TEST_F(ManagerTest, ConfigureLeadEngineComparesFacings) {
  // L1 > C > L2 < L3 <: L2 and L3 face against L1.
  struct Case {
    const char* lead;
    std::map<std::string, bool> reversedFollowers;
  };
  const Case cases[] = {
      {"L1", {{"L2", true}, {"L3", true}}},
      {"L2", {{"L1", true}, {"L3", false}}},
      {"L3", {{"L1", true}, {"L2", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lead);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    std::map<std::string, SplineRailwayVehicle*> v = {
        {"L1", Vehicle("L1", true)}, {"C", Vehicle("C")}, {"L2", Vehicle("L2", true)}, {"L3", Vehicle("L3", true)}};
    Couple(v["L1"], 'B', v["C"], 'F');
    Couple(v["C"], 'B', v["L2"], 'B');
    Couple(v["L2"], 'F', v["L3"], 'B');
    m->AddSRV({v["L1"], v["C"], v["L2"], v["L3"]});
    // The facings as the direction pass gives them, set here so that only
    // the lead-engine rule is under test.
    v["L2"]->reverseVelocity = v["L3"]->reverseVelocity = true;

    SplineRailwayVehicle* lead = v[c.lead];
    m->ConfigureLeadEngine(lead);
    // The lead belongs to the train it is set for, but must not end up following itself.
    EXPECT_EQ(lead->leadEngine, nullptr);
    EXPECT_EQ(v["C"]->leadEngine, nullptr);  // railcars follow nobody
    for (const auto& [name, reversed] : c.reversedFollowers) {
      EXPECT_EQ(v[name]->leadEngine.get(), lead) << name;
      EXPECT_EQ(v[name]->leadEngineReverse, reversed) << name;
    }
  }
}

TEST_F(ManagerTest, VehiclesNoTrainHoldsHaveNoTrain) {
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* a = Vehicle("A", true);
  SplineRailwayVehicle* b = Vehicle("B", true);
  SplineRailwayVehicle* stranger = Vehicle("S", true);
  m->AddSRV({a, b});
  // The ID is the train's index in m->trains.
  EXPECT_EQ(m->GetTrainID(a), 0);
  EXPECT_EQ(m->GetTrainID(b), 1);
  EXPECT_EQ(m->GetTrain(b), m->trains[1]);
  // The cast gives both elements one type; with a bare nullptr the list's element type could not
  // be deduced.
  for (const SplineRailwayVehicle* v : {static_cast<SplineRailwayVehicle*>(nullptr), stranger}) {
    EXPECT_EQ(m->GetTrain(v), nullptr);
    EXPECT_EQ(m->GetTrainID(v), -1);
  }
  m->ConfigureLeadEngine(stranger);
  m->ConfigureLeadEngine(nullptr);
  EXPECT_EQ(a->leadEngine, nullptr);
  EXPECT_EQ(b->leadEngine, nullptr);

  m->RemoveSRV(a);
  EXPECT_EQ(m->GetTrain(a), nullptr);
  // Removing A moves B's train up from 1 to 0. An ID is therefore good only until the next
  // regrouping and should not be stored.
  EXPECT_EQ(m->GetTrainID(b), 0);
}

// A repeated vehicle, a null and the removal of a vehicle not held all leave the list as it is.
// Each of the three calls still regroups, and each regrouping asks the passenger service once.
TEST_F(ManagerTest, AddingAHeldVehicleChangesNothingButRegroups) {
  SplineTrainsManager* m = Manager();
  auto* passengers = engine::CreateGameObject("Passengers")->AddComponent<PassengerSystem>();
  passengers->isActive = true;
  SplineRailwayVehicle* a = Vehicle("A");
  m->AddSRV({a, a});
  m->AddSRV({a, nullptr});
  m->RemoveSRV(Vehicle("S"));
  EXPECT_EQ(m->allSRVs.size(), 1u);
  EXPECT_EQ(Names(m->trains), "A");
  EXPECT_EQ(passengers->trainChecks, 3);
  // An inactive service is not asked.
  passengers->isActive = false;
  m->OnSRVCoupled();
  EXPECT_EQ(passengers->trainChecks, 3);
}

TEST_F(ManagerTest, WithoutDrivingControlsOrHudARegroupingStillCompletes) {
  // Added by hand instead of through Manager(), so that the scene has neither driving controls nor
  // HUD.
  auto* m = engine::CreateGameObject("Trains")->AddComponent<SplineTrainsManager>();
  SplineRailwayVehicle* a = Vehicle("A");
  SplineRailwayVehicle* b = Vehicle("B");
  Couple(a, 'B', b, 'F');
  m->AddSRV({a, b});
  m->OnSRVCoupled();
  EXPECT_EQ(Names(m->trains), "A,B");
  // Two regroupings, one report each: missing parts must not fill the log every time.
  EXPECT_EQ(log_->Count("No SplineTrainsInput"), 1u);
  EXPECT_EQ(log_->Count("No UITrainInfo"), 1u);
}

TEST_F(ManagerTest, ASecondManagerDestroysItselfAndTakesNoPart) {
  SplineTrainsManager* first = Manager();
  auto* passengers = engine::CreateGameObject("Passengers")->AddComponent<PassengerSystem>();
  passengers->isActive = true;
  // Held through a Ref because the test looks at it again after the object is gone, when a plain
  // pointer would dangle. It still tests true at first, as the destruction takes effect only with
  // the next frame.
  engine::Ref<SplineTrainsManager> second =
      engine::CreateGameObject("Trains 2")->AddComponent<SplineTrainsManager>();
  EXPECT_EQ(SplineTrainsManager::instance.get(), first);
  ASSERT_TRUE(second);
  SplineRailwayVehicle* a = Vehicle("A");
  a->SetupSRV(Section("Line", 400), 200, false);
  // Called on it before it goes, it does nothing.
  second->AddSRV({a});
  EXPECT_TRUE(second->allSRVs.empty());
  EXPECT_TRUE(second->trains.empty());
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(SplineTrainsManager::instance.get(), first);
  // Only the first manager's start regrouped, and it holds the vehicle.
  EXPECT_EQ(passengers->trainChecks, 1);
  EXPECT_EQ(first->allSRVs.size(), 1u);
}

// ---- the safety pass ----

class SafetyPassTest : public ManagerTest {
 protected:
  // Both bogies are recorded in full, since they may stand on different sections, and a position
  // or a facing means something only together with its section.
  struct Pose {
    SplineReference* frontSection;
    float front;
    bool frontForward;
    SplineReference* backSection;
    float back;
    bool backForward;
  };
  static Pose PoseOf(const SplineRailwayVehicle* v) {
    // Filled by position, so the order here must match the order of the fields in Pose.
    return {v->bogieF->attachedSpline.get(), v->bogieF->pos, v->bogieF->directionForward,
            v->bogieB->attachedSpline.get(), v->bogieB->pos, v->bogieB->directionForward};
  }
  static void ExpectPose(const SplineRailwayVehicle* v, const Pose& p) {
    SCOPED_TRACE(v->name());
    Pose now = PoseOf(v);
    EXPECT_EQ(now.frontSection, p.frontSection);
    EXPECT_EQ(now.backSection, p.backSection);
    EXPECT_NEAR(now.front, p.front, 1e-3f);
    EXPECT_NEAR(now.back, p.back, 1e-3f);
    EXPECT_EQ(now.frontForward, p.frontForward);
    EXPECT_EQ(now.backForward, p.backForward);
  }
  // Where the vehicle's centre is, from its bogies on one section.
  static float Centre(const SplineRailwayVehicle* v) { return (v->bogieF->pos + v->bogieB->pos) / 2; }
};

// L, at the front, keeps its place and the others are laid out from it. C2's spot follows from
// C1's corrected one, 283 - 17 = 266, and not from where C1 stood before.
TEST_F(SafetyPassTest, ASpawnedTrainIsReLaidBehindItsFirstVehicle) {
  SplineReference* line = Section("Line", 400);
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* l = Vehicle("L", true, 20, 7);
  SplineRailwayVehicle* c1 = Vehicle("C1", false, 14, 5);
  SplineRailwayVehicle* c2 = Vehicle("C2", false, 20, 7);
  l->SetupSRV(line, 300, false);
  c1->SetupSRV(line, 281, false);  // 2 m too close
  c2->SetupSRV(line, 270, false);  // 4 m too far back
  Couple(l, 'B', c1, 'F');
  Couple(c1, 'B', c2, 'F');
  m->AddSRV({l, c1, c2});
  m->CheckTrainPosSafety();
  EXPECT_NEAR(l->bogieF->pos, 307, 1e-4f);
  EXPECT_NEAR(Centre(l), 300, 1e-4f);
  EXPECT_NEAR(Centre(c1), 283, 1e-4f);  // (20 + 14) / 2 behind
  EXPECT_NEAR(Centre(c2), 266, 1e-4f);
  EXPECT_NEAR(c2->bogieF->pos, 273, 1e-4f);
  for (auto* v : {l, c1, c2}) EXPECT_TRUE(v->bogieF->directionForward && v->bogieB->directionForward);
}

// Every gap starts out right, so the first pass must change nothing, whatever the order of holding
// or the facing. In the first two cases the vehicle moved afterwards is the one held first, and it
// still returns: being held first does not make a vehicle the one the others are laid from.
TEST_F(SafetyPassTest, AConsistentTrainStaysWhereItIsAndFacesAsItDoes) {
  struct Car {
    const char* name;
    float centre;
    bool reversed;
  };
  struct Coupling {
    int a;
    char aSide;
    int b;
    char bSide;
  };
  struct Case {
    const char* what;
    std::vector<Car> cars;  // along the track
    std::vector<Coupling> couplings;
    std::vector<int> held;  // order of holding
    // Index into cars, not into held.
    int moved;              // a vehicle other than the lead, moved out of place; -1 for none
  };
  const Case cases[] = {
      {"held from its back end",
       {{"L", 300, false}, {"C1", 280, false}, {"C2", 260, false}},
       {{0, 'B', 1, 'F'}, {1, 'B', 2, 'F'}},
       {2, 0, 1},
       2},
      {"held from its middle",
       {{"L", 300, false}, {"C1", 280, false}, {"C2", 260, false}},
       {{0, 'B', 1, 'F'}, {1, 'B', 2, 'F'}},
       {1, 2, 0},
       1},
      {"a reversed vehicle in the middle",
       {{"L", 300, false}, {"C1", 280, true}, {"C2", 260, false}},
       {{0, 'B', 1, 'B'}, {1, 'F', 2, 'F'}},
       {0, 1, 2},
       1},
      {"the whole train facing backward",
       {{"L", 100, true}, {"C1", 120, true}, {"C2", 140, true}},
       {{0, 'B', 1, 'F'}, {1, 'B', 2, 'F'}},
       {0, 1, 2},
       2},
      {"both ends facing inward",
       {{"A", 300, true}, {"B", 280, false}},
       {{0, 'F', 1, 'F'}},
       {1, 0},
       0},
      {"a single reversed vehicle", {{"A", 200, true}}, {}, {0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineReference* line = Section("Line", 400);
    SplineTrainsManager* m = Manager();
    std::vector<SplineRailwayVehicle*> v;
    for (const Car& car : c.cars) {
      v.push_back(Vehicle(car.name));
      v.back()->SetupSRV(line, car.centre, car.reversed);
    }
    for (const Coupling& k : c.couplings) Couple(v[k.a], k.aSide, v[k.b], k.bSide);
    std::vector<SplineRailwayVehicle*> held;
    for (int i : c.held) held.push_back(v[i]);
    m->AddSRV(held);
    std::vector<Pose> before;
    // Taken after AddSRV and before any pass, so it serves as the expected result for both passes.
    for (auto* x : v) before.push_back(PoseOf(x));
    m->CheckTrainPosSafety();
    for (size_t i = 0; i < v.size(); ++i) ExpectPose(v[i], before[i]);

    // Moved out of place (and, when it faces backward, turned round by a
    // plain re-placement), a vehicle comes back to its spot and facing.
    if (c.moved < 0) continue;
    SplineRailwayVehicle* moved = v[static_cast<size_t>(c.moved)];
    // The displacement is 1.5 along the track and the facing is always forward, so a reversed
    // vehicle has to get back its facing as well as its place.
    moved->SetupSRV(line, c.cars[static_cast<size_t>(c.moved)].centre + 1.5f, false);
    m->CheckTrainPosSafety();
    for (size_t i = 0; i < v.size(); ++i) ExpectPose(v[i], before[i]);
  }
}

// The centres are (20 + 40) / 2 = 30 apart, so C belongs at 215 on B. B ends at 200, and 15 beyond
// the joint is 85 on A, counted back from A's end. C's front bogie, 7 nearer the joint, stands at
// 92. Comparing the raw direction flags of L and C would turn C round.
TEST_F(SafetyPassTest, FacingsCountOnTheLeadsSectionAcrossAReversedJoin) {
  // A's end meets B's end. L stands on B facing away from the joint; C,
  // coupled behind it, stands wholly on A, where it faces the joint: its
  // bogies read forward on A although it faces as L does.
  SplineReference* a = Section("A", 100);
  SplineReference* b = Section("B", 200, {5, 0, 0});
  Join(a, b, true);
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* l = Vehicle("L", true, 20, 7);
  SplineRailwayVehicle* c = Vehicle("C", false, 40, 7);
  l->SetupSRV(b, 185, true);
  c->SetupSRV(b, 215, true);
  ASSERT_EQ(c->bogieF->attachedSpline.get(), a);
  ASSERT_EQ(c->bogieB->attachedSpline.get(), a);
  ASSERT_TRUE(c->bogieF->directionForward);
  Couple(l, 'B', c, 'F');
  m->AddSRV({c, l});
  const Pose before = PoseOf(c);
  m->CheckTrainPosSafety();
  ExpectPose(c, before);
  EXPECT_NEAR(c->bogieF->pos, 92, 1e-3f);

  // Puts C 2 too far from L; the pass has to bring it back across the joint to the same pose on A.
  c->SetupSRV(b, 217, true);
  m->CheckTrainPosSafety();
  ExpectPose(c, before);
}

// A pass over a chain needs an end to start from and one neighbour per coupler. A ring has no end,
// and in the other case A holds B on both couplers, so B's side is undecided. Such trains are
// still grouped and only the re-laying is skipped.
TEST_F(SafetyPassTest, TrainsThatAreNoChainAreLeftAlone) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, char>> couplings;  // side of i, side of i + 1 (the last closes a ring)
    bool ring;
  };
  const Case cases[] = {
      {"a ring", {{'B', 'F'}, {'B', 'F'}, {'B', 'F'}}, true},
      {"a vehicle with both couplers on one neighbour", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    log_->Clear();
    SplineReference* line = Section("Line", 400);
    SplineTrainsManager* m = Manager();
    std::vector<SplineRailwayVehicle*> v = {Vehicle("A"), Vehicle("B"), Vehicle("C")};
    v[0]->SetupSRV(line, 300, false);
    // The gaps are 23 and 15 where the couplers ask for 20, so a pass that did re-lay the train
    // would show.
    v[1]->SetupSRV(line, 277, false);
    v[2]->SetupSRV(line, 262, false);
    if (c.ring) {
      for (size_t i = 0; i < v.size(); ++i)
        Couple(v[i], c.couplings[i].first, v[(i + 1) % v.size()], c.couplings[i].second);
    } else {
      v[0]->srv_F = v[1];
      v[0]->srv_B = v[1];
      // B's front coupler stays empty: A's two links are not returned, which makes this a broken
      // chain and not a ring.
      Couple(v[1], 'B', v[2], 'F');
    }
    m->AddSRV(v);
    ASSERT_EQ(m->trains.size(), 1u);
    std::vector<Pose> before;
    for (auto* x : v) before.push_back(PoseOf(x));
    m->CheckTrainPosSafety();
    m->CheckTrainPosSafety();
    for (size_t i = 0; i < v.size(); ++i) ExpectPose(v[i], before[i]);
    // Two passes, one report: a train that stays like this must not log again at each pass.
    EXPECT_EQ(log_->Count("is not a chain of links"), 1u);
  }
}

TEST_F(SafetyPassTest, OffOrOnDerailedVehiclesNothingMoves) {
  SplineReference* line = Section("Line", 400);
  SplineTrainsManager* m = Manager();
  SplineRailwayVehicle* a = Vehicle("A");
  SplineRailwayVehicle* b = Vehicle("B");
  SplineRailwayVehicle* c = Vehicle("C");
  a->SetupSRV(line, 300, false);
  b->SetupSRV(line, 283, false);
  c->SetupSRV(line, 255, false);
  Couple(a, 'B', b, 'F');
  Couple(b, 'B', c, 'F');
  m->AddSRV({a, b, c});

  // With the flag off even a direct call moves nothing, though both gaps are wrong.
  m->saftyCheck = false;
  m->CheckTrainPosSafety();
  EXPECT_NEAR(Centre(b), 283, 1e-4f);
  EXPECT_NEAR(Centre(c), 255, 1e-4f);

  // A disabled (derailed) vehicle keeps its place and its spacing.
  m->saftyCheck = true;
  b->SetEnabled(false);
  m->CheckTrainPosSafety();
  EXPECT_NEAR(Centre(b), 283, 1e-4f);
  EXPECT_TRUE(b->bogieF->directionForward);
  // C goes to 300 - 2 x 20 = 260, counted through B's proper place at 280. Measured from where B
  // really stands, it would be 263.
  EXPECT_NEAR(Centre(c), 260, 1e-4f);
}

// Fifty frames fall short of the first second, so B is still at 285. Seventy pass it and B is at
// 280. Displaced again, B is back by frame 130, after the second pass. The vehicles are never
// added by hand; the manager takes them in when it starts.
TEST_F(SafetyPassTest, RunsEverySecondFromTheManagersStart) {
  SplineReference* line = Section("Line", 400);
  SplineRailwayVehicle* a = Vehicle("A");
  SplineRailwayVehicle* b = Vehicle("B");
  a->SetupSRV(line, 300, false);
  b->SetupSRV(line, 285, false);
  Couple(a, 'B', b, 'F');
  SplineTrainsManager* m = Manager();
  Frames(50);
  ASSERT_EQ(Names(m->trains), "A,B");
  EXPECT_NEAR(Centre(b), 285, 1e-4f);
  Frames(20);
  EXPECT_NEAR(Centre(b), 280, 1e-4f);
  b->SetupSRV(line, 285, false);
  Frames(60);
  EXPECT_NEAR(Centre(b), 280, 1e-4f);
}

}  // namespace
}  // namespace tracktest

namespace tracktest {
namespace {

// Regrouping after a coupling rebuilds only the trains whose links changed;
// it has to give exactly what rebuilding every train gives.
class IncrementalRegroupingTest : public ManagerTest {};

// The default comparison covers all three members, the speed exactly. The two ways of regrouping
// must agree to the last bit, not just closely.
struct VehicleState {
  bool reverse, reversePrev;
  float velocity;
  bool operator==(const VehicleState&) const = default;
};

// The vehicle and ID lists follow the test's own vehicle list, held or not, so two snapshots can
// be compared index by index. A vehicle not held has ID -1.
struct Snapshot {
  std::string trains;
  std::vector<VehicleState> vehicles;
  std::vector<int> trainIds;
};

// Each step makes one random change and records the result, puts the vehicles' state back and
// regroups again with every train rebuilt. Names, IDs, facings and speeds must be the same both
// ways.
TEST_F(IncrementalRegroupingTest, RandomCouplingsGiveWhatAFullRegroupingGives) {
  struct Case {
    const char* what;
    unsigned seed;
    int vehicles;
    int steps;
  };
  const Case cases[] = {
      {"a few vehicles, many changes", 1, 6, 300},
      {"a yard of vehicles", 2, 24, 400},
      {"another yard", 7, 40, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    SplineTrainsManager* m = Manager();
    std::vector<SplineRailwayVehicle*> v;
    for (int i = 0; i < c.vehicles; ++i) v.push_back(Vehicle("V" + std::to_string(i), i % 4 == 0));
    unsigned state = c.seed;
    // A small generator with a fixed seed, so a failing step comes up again on the next run.
    // Unsigned overflow wraps by definition. The low bits are dropped because they repeat quickly
    // in a generator of this kind. n must not be 0.
    auto next = [&](unsigned n) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % n;
    };
    auto snapshot = [&] {
      Snapshot s;
      s.trains = Names(m->trains);
      for (SplineRailwayVehicle* x : v) {
        s.vehicles.push_back({x->reverseVelocity, x->reverseVelocityPrev, x->velocity});
        s.trainIds.push_back(m->GetTrainID(x));
      }
      return s;
    };
    // Puts back facings and speeds only. The links and the held list keep the change, which is
    // what the second regrouping has to start from.
    auto restore = [&](const Snapshot& s) {
      for (size_t i = 0; i < v.size(); ++i) {
        v[i]->reverseVelocity = s.vehicles[i].reverse;
        v[i]->reverseVelocityPrev = s.vehicles[i].reversePrev;
        v[i]->velocity = s.vehicles[i].velocity;
      }
    };
    // Half the vehicles are held at first; the rest join on the way.
    std::vector<SplineRailwayVehicle*> first(v.begin(), v.begin() + c.vehicles / 2);
    m->AddSRV(first);
    for (int step = 0; step < c.steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      SplineRailwayVehicle* a = v[next(v.size())];
      SplineRailwayVehicle* b = v[next(v.size())];
      // All values are drawn before the change is chosen, so each step uses the same number of
      // draws whatever it does.
      const char aSide = next(2) ? 'F' : 'B', bSide = next(2) ? 'F' : 'B';
      const unsigned what = next(10);
      // The change, then its trains moving at their own speeds.
      auto change = [&] {
        // Out of ten draws, four couple, two uncouple, one sets a one-sided link, and one each
        // adds, removes or regroups without a change. Coupling over an existing link leaves the
        // former neighbour pointing here, so one-sided links also arise this way.
        if (what < 4) {
          if (a != b) Couple(a, aSide, b, bSide);
        } else if (what < 6) {
          Uncouple(a, b);
        } else if (what < 7) {
          (aSide == 'F' ? a->srv_F : a->srv_B) = b == a ? nullptr : b;  // one-sided
        } else if (what < 8) {
          m->AddSRV({a, b});
        } else if (what < 9) {
          m->RemoveSRV(a);
        } else {
          m->AddSRV({});
        }
        // Only link changes need this call; AddSRV and RemoveSRV regroup by themselves, even with
        // an empty list.
        if (what < 7) m->OnSRVCoupled();
      };
      // Includes the random speeds given to the trains at the end of the previous step.
      const Snapshot before = snapshot();
      change();
      const Snapshot incremental = snapshot();
      // Checks the order and the members against a fresh grouping of the whole list, apart from
      // the comparison with the full regrouping below.
      EXPECT_EQ(incremental.trains, Names(m->OrganizeTrains(m->allSRVs)));

      // The same change again from the same state, with every train rebuilt:
      // a vehicle destroyed anywhere makes the next regrouping a full one.
      restore(before);
      { SplineRailwayVehicle scratch; }
      m->OnSRVCoupled();
      const Snapshot full = snapshot();
      EXPECT_EQ(incremental.trains, full.trains);
      EXPECT_EQ(incremental.trainIds, full.trainIds);
      for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(incremental.vehicles[i], full.vehicles[i]) << v[i]->name();
      ExpectSettled(m);
      // After the first mismatch the later steps would start from a wrong state and only repeat
      // the failure, so the test ends here.
      if (HasFailure()) return;

      // Trains that differ in speed, so that a coupling averages.
      for (size_t i = 0; i < m->trains.size(); ++i)
        m->trains[i]->SetVelocity(static_cast<float>(next(9)) - 4);
    }
  }
}

}  // namespace
}  // namespace tracktest
