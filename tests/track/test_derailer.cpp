// Derailment: arming, and what Derail does to the vehicle, its neighbours,
// its train, its body, bogies and cargo, the passenger service and the
// derail panel; the curve, collision and trigger rules.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "coupled_stock.h"
#include "driving/random_sound_player.h"
#include "driving/ui_object_manager.h"
#include "freight/passenger_system.h"
#include "freight/wagon_cargo.h"
#include "platform/media/rendering.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

// These tests derail vehicles and check what is left of their links, train, motion, sounds and
// panels. DerailerTest calls Derail by hand on three linked cars, CurveRuleTest turns bogies to
// imitate a curve and raises the speed, and CrashTest feeds collision and trigger reports or lets
// the physics make them. Derail does nothing until a vehicle's activateDelay has run out, so
// nearly every test sets a short delay and runs some frames first. Tests that loop over cases
// reset the engine at the top of the loop, and pointers from an earlier case must not be used
// after that.
class DerailerTest : public TrackTest {
 protected:
  void TearDown() override {
    // Templates are cached outside the scene, so the cache is emptied here to keep one test's
    // template files from reaching the next test.
    engine::ClearTemplateCache();
    TrackTest::TearDown();
  }

  // Three railcars standing coupled on a straight line, front to back A, B, C.
  void Line(float activateDelay = 3) {
    line_ = Section("Line", 400);
    a_ = Vehicle("A");
    b_ = Vehicle("B");
    c_ = Vehicle("C");
    // A larger distance is further ahead: A stands at 300, B at 280 and C at 260.
    float pos = 300;
    for (SplineRailwayVehicle* v : {a_, b_, c_}) {
      v->TrainDerailer->activateDelay = activateDelay;
      v->SetupSRV(line_, pos, false);
      pos -= 20;
    }
    // Links are written by hand on both sides of each pair, since a derailment has to clear the
    // neighbour's side as well as the wreck's own.
    a_->srv_B = b_;
    b_->srv_F = a_;
    b_->srv_B = c_;
    c_->srv_F = b_;
  }

  // Frames until `seconds` of scaled time have passed since the first one.
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // The manager's vehicle list and its trains are separate containers, so leaving one does not
  // prove leaving the other. Tests use this together with InAnyTrain.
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
  // The two runs bracket the delay of 3: after 2.9 s the derailer must still be unarmed, and 0.2 s
  // later, at 3.1 s, armed.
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
  // A derailment switches isActive off, so reading true here also shows that neither early request
  // was kept and carried out on arming.
  EXPECT_TRUE(d->isActive);
}

TEST_F(DerailerTest, ADerailedVehicleLeavesItsNeighboursAndItsTrainOnce) {
  SplineTrainsManager* manager = Manager();
  auto* passengers = engine::CreateGameObject("Passengers")->AddComponent<PassengerSystem>();
  passengers->isActive = true;
  Line();
  // The three are linked already, so they form one train; the check below that A and C share it is
  // the baseline for the split expected later.
  manager->AddSRV({a_, b_, c_});
  RunFor(3.2f);
  SplineTrainDerailer* d = b_->TrainDerailer;
  ASSERT_TRUE(d->isActive);
  ASSERT_NE(manager->GetTrain(b_), nullptr);
  EXPECT_EQ(manager->GetTrain(a_), manager->GetTrain(c_));

  int raised = 0;
  // Starts as true so that an event that is not raised fails the check below instead of passing it
  // by default.
  bool inTrainWhenRaised = true;
  // The listener looks at the manager from inside the event, because the order of steps can't be
  // seen once Derail has returned: the vehicle must be out of its train before listeners run. Its
  // own call to Derail would raise the event a second time if the vehicle were not yet marked as
  // derailed.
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
  // With B gone nothing joins A to C, so what was one train must now be two.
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
  // The arming due at 3 s is still pending here. The wreck happens at about 1 s and the run below
  // goes on to about 4 s, so the pending arming comes due on a vehicle that has already derailed.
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
  // This run ends about 0.3 s after the derailment and the next about 0.6 s after it, which puts
  // the half-second stop between the two checks.
  RunFor(0.3f);
  EXPECT_EQ(b_->throttle, 0.7f);
  RunFor(0.3f);
  EXPECT_EQ(b_->throttle, 0);
  EXPECT_EQ(b_->bogieF->velocity, 0);
  EXPECT_EQ(b_->bogieB->velocity, 0);

  // Writing a speed into the wreck again, in either direction, shows that it is zeroed frame by
  // frame and not just once at the derailment.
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
    // In nFront to nBackAfter a letter names the vehicle that N's link points at, and '-' stands
    // for no link.
    const char* what;
    bool fromFront;
    char nFront, nBack;
    char nFrontAfter, nBackAfter;
  };
  // A link is cleared by whom it points at, not by which end it sits on. In the last case N has Z
  // in front and X behind: X derails, so the back link goes and the front link to Z stays. In the
  // case before it N does not point at X at all, so both of its links are left as they were.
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
    // N stands next to X on the side it is linked from and Z lies 20 m beyond it: 220 and 240 in
    // front, or 180 and 160 behind.
    n->SetupSRV(line, c.fromFront ? 220 : 180, false);
    z->SetupSRV(line, c.fromFront ? 240 : 160, false);
    auto who = [&](char w) -> SplineRailwayVehicle* { return w == 'x' ? x : w == 'z' ? z : nullptr; };
    (c.fromFront ? x->srv_F : x->srv_B) = n;
    n->srv_F = who(c.nFront);
    n->srv_B = who(c.nBack);
    // The 0.2 s run below must outlast this delay, otherwise Derail would be ignored and the links
    // would stay.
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
  // This derailer has no vehicle at all, while B's has one that is switched off below. Both must
  // refuse in the same way.
  auto* alone = loose->AddComponent<SplineTrainDerailer>();
  alone->activateDelay = 0.1f;
  RunFor(0.2f);
  // Checked first so that the refusal below is due to the missing vehicle and not to a derailer
  // that is still unarmed.
  ASSERT_TRUE(alone->isActive);

  b_->SetEnabled(false);
  for (SplineTrainDerailer* d : {b_->TrainDerailer.get(), alone}) {
    int raised = 0;
    d->onDerail.AddListener(nullptr, [&] { ++raised; });
    d->Derail("Collision", {});
    EXPECT_FALSE(d->Derailed);
    // A refused request does not use up the arming.
    EXPECT_TRUE(d->isActive);
    EXPECT_EQ(raised, 0);
  }
  EXPECT_EQ(a_->srv_B.get(), b_);
  EXPECT_EQ(c_->srv_F.get(), b_);
  Frames(1);
}

TEST_F(DerailerTest, SceneDataSetsItsValues) {
  Write("templates/fx.json", R"({"name": "Crash", "components": [{"type": "Rendering.ParticleSystem"}]})");
  Write("s.json", R"({"objects": [{"name": "Wagon", "components": [
    {"type": "Ostrevan.Kestrune.SplineTrainDerailer", "fields": {
      "minForce": 25, "activateDelay": 1.5, "minAngleVelocityToDerail": 80,
      "minAngleVelocityToDerailConnected": 60, "ang": 2, "derailFX": "templates/fx.json",
      "sfx": {"ref": "Wagon/Sound"}, "radiusOfCurvature": 300, "cant": 0.1,
      "maxSpeed": 17}}],
    "children": [{"name": "Sound", "components": [{"type": "Audio.AudioSource"},
      {"type": "RandomSoundPlayer", "fields": {"clips": ["sfx/crash"]}}]}]}]})");
  Load("s.json");
  auto* d = engine::FindGameObject("Wagon")->GetComponent<SplineTrainDerailer>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->derailFX.path(), "templates/fx.json");
  ASSERT_NE(d->sfx, nullptr);
  EXPECT_EQ(d->sfx->clips, (std::vector<engine::AssetRef>{{"sfx/crash"}}));
  EXPECT_EQ(d->minForce, 25);
  EXPECT_EQ(d->activateDelay, 1.5f);
  EXPECT_EQ(d->minAngleVelocityToDerail, 80);
  EXPECT_EQ(d->minAngleVelocityToDerailConnected, 60);
  EXPECT_EQ(d->ang, 2);
  EXPECT_EQ(d->radiusOfCurvature, 300);
  EXPECT_EQ(d->cant, 0.1f);
  EXPECT_EQ(d->maxSpeed, 17);

  // Built without a game object or scene data, so it shows the bare initial values.
  SplineTrainDerailer defaults;
  EXPECT_EQ(defaults.minAngleVelocityToDerail, 100);
  EXPECT_EQ(defaults.minAngleVelocityToDerailConnected, 100);
  EXPECT_EQ(defaults.activateDelay, 3);
  // The collision cases further down hit with exactly this 10 and don't set minForce themselves.
  EXPECT_EQ(defaults.minForce, 10);
}

// ---- the curve rule ----

class CurveRuleTest : public TrackTest {
 protected:
  // A vehicle off the track whose bogies stand turned against its body as
  // on a curve of `radius` metres: each bogie, 7 m from the centre, by
  // half the angle the curve turns over the chord between them.
  SplineRailwayVehicle* OnCurve(const std::string& name, float radius, float activateDelay = 0.1f) {
    SplineRailwayVehicle* v = Vehicle(name);
    v->TrainDerailer->activateDelay = activateDelay;
    // The bogies sit bogieDistance either side of the centre, so the sine of the half angle is
    // bogieDistance / radius: for 7 m on a 100 m curve asin(0.07) is about 4.01 degrees. The
    // radius must not be smaller than bogieDistance, or asin gives NaN.
    const float half = std::isinf(radius) ? 0.0f : std::asin(v->bogieDistance / radius) * engine::Mathf::Rad2Deg;
    // Equal and opposite local turns keep the body on the chord; the derailer gets its radius from
    // these angles, as no track is involved.
    v->bogieF->transform()->SetLocalEulerAngles({0, half, 0});
    v->bogieB->transform()->SetLocalEulerAngles({0, -half, 0});
    return v;
  }
  // Rounds to whole frames at 60 a second: 0.2 s is 12 frames and 2.9 s is 174.
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Compares whole messages, because the line for a pulled vehicle is the leader's line with " NOT
  // FIRST" added and a search for part of the text would count both.
  size_t Lines(const std::string& message) const {
    size_t n = 0;
    for (const auto& e : log_->entries) n += e.message == message;
    return n;
  }
};

TEST_F(CurveRuleTest, TheFirstVehicleTakesACurveAtHalfTheSpeedOfThoseItPulls) {
  struct Case {
    const char* what;
    float direction;  // sign of the train velocity
    bool reversed;    // the vehicle faces against its train
    bool front, back; // neighbours linked at its front and back
    bool leads;
  };
  // What decides is whether a neighbour is linked at the end that goes first. That is the front
  // when direction and reversed give forward motion in the vehicle's own frame. A reversed vehicle
  // in a backward train moves front first, so a vehicle at its front means it is being pulled and
  // does not lead.
  const Case cases[] = {
      {"forward, nobody in front", 1, false, false, true, true},
      {"forward, a vehicle in front", 1, false, true, false, false},
      {"backward, nobody behind", -1, false, true, false, true},
      {"backward, a vehicle behind", -1, false, false, true, false},
      {"reversed in a forward train, nobody at its back", 1, true, true, false, true},
      {"reversed in a forward train, a vehicle at its back", 1, true, false, true, false},
      {"reversed in a backward train, a vehicle at its front", -1, true, true, false, false},
      {"reversed in a backward train, nobody at its front", -1, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    log_->Clear();
    SplineRailwayVehicle* v = OnCurve("Car", 100);
    SplineRailwayVehicle* n = Vehicle("Neighbour");
    if (c.front) v->srv_F = n;
    if (c.back) v->srv_B = n;
    v->reverseVelocity = c.reversed;
    RunFor(0.2f);
    SplineTrainDerailer* d = v->TrainDerailer;
    ASSERT_TRUE(d->isActive);
    EXPECT_NEAR(d->radiusOfCurvature, 100, 0.01);
    EXPECT_NEAR(d->maxSpeed, 10, 1e-3);

    // A radius of 100 gives a maxSpeed of 10, so the leader's limit is 20 and that of a pulled
    // vehicle 40.
    const float limit = (c.leads ? 2 : 4) * d->maxSpeed;
    v->velocity = c.direction * limit;
    // Several frames at exactly the limit show that the comparison is strict.
    Frames(3);
    EXPECT_FALSE(d->Derailed) << "at the limit";
    // nextafter gives the smallest float above the limit. The sign is applied afterwards, so that
    // a backward speed also grows in size; stepping a negative limit towards infinity would make
    // it slower.
    v->velocity = c.direction * std::nextafter(limit, engine::Mathf::Infinity);
    Frames(1);
    EXPECT_TRUE(d->Derailed) << "just above the limit";
    EXPECT_EQ(d->reason(), "Too Fast On Curve");
    const std::string line = "Car (Ostrevan.Kestrune.SplineTrainDerailer) Derailed By Too Fast On Curve";
    EXPECT_EQ(Lines(line), c.leads ? 1u : 0u);
    EXPECT_EQ(Lines(line + " NOT FIRST"), c.leads ? 0u : 1u);
    // The wreck reads as standing from then on.
    Frames(1);
    EXPECT_EQ(v->velocity, 0);
  }
}

TEST_F(CurveRuleTest, StraightTrackHasNoLimit) {
  SplineRailwayVehicle* v = OnCurve("Car", engine::Mathf::Infinity);
  RunFor(0.2f);
  // With no turn between the bogies both the radius and maxSpeed are infinite, so no finite speed
  // can be above the limit.
  v->velocity = 1e6f;
  RunFor(0.5f);
  EXPECT_FALSE(v->TrainDerailer->Derailed);
  EXPECT_TRUE(std::isinf(v->TrainDerailer->radiusOfCurvature));
  EXPECT_TRUE(std::isinf(v->TrainDerailer->maxSpeed));
}

TEST_F(CurveRuleTest, BeforeArmingOnlyTheLogLineIsWritten) {
  SplineRailwayVehicle* v = OnCurve("Car", 100, 3);
  v->velocity = 25;  // the first vehicle's limit here is 20
  const std::string line = "Car (Ostrevan.Kestrune.SplineTrainDerailer) Derailed By Too Fast On Curve";
  RunFor(2.9f);
  EXPECT_FALSE(v->TrainDerailer->Derailed);
  // The run is 174 frames long; the bound leaves room for a few at the start.
  EXPECT_GE(Lines(line), 170u);  // every frame
  RunFor(0.2f);
  EXPECT_TRUE(v->TrainDerailer->Derailed);
  // Taken after the derailment. The wreck's speed reads 0 from then on, so the count must not
  // grow.
  const size_t written = Lines(line);
  RunFor(0.5f);
  EXPECT_EQ(Lines(line), written);
}

TEST_F(CurveRuleTest, ACarOnACurvedSectionSeesItsRadius) {
  // A quarter circle of radius 100 m turning right from the origin.
  engine::GameObject* go = engine::CreateGameObject("Curve");
  // Kept inactive while it is put together, so that the section starts up with its spline and
  // knots already in place.
  go->SetActive(false);
  auto* spline = go->AddComponent<engine::SplineContainer>();
  std::vector<engine::Vector3> points;
  // 19 points in steps of 5 degrees around the centre (100, 0, 0): the first is the origin, the
  // last (100, 0, 100).
  for (int i = 0; i <= 18; ++i) {
    const float a = static_cast<float>(i) * 5 * engine::Mathf::Deg2Rad;
    points.push_back({100 - 100 * std::cos(a), 0, 100 * std::sin(a)});
  }
  spline->knots = engine::SplineContainer::ThroughPoints(points);
  auto* curve = go->AddComponent<SplineReference>();
  curve->trackSpline = spline;
  go->SetActive(true);

  SplineRailwayVehicle* v = Vehicle("Car");
  v->TrainDerailer->activateDelay = 0.1f;
  v->SetupSRV(curve, 40, false);
  // The car has no neighbours and so counts as the leader, with a limit near 20 on this curve: 15
  // must hold and 25 must not.
  v->velocity = 15;
  RunFor(0.3f);
  // Here the angles come from bogies standing on a spline through points, not from exact values,
  // hence the wide tolerance.
  EXPECT_NEAR(v->TrainDerailer->radiusOfCurvature, 100, 2);
  EXPECT_FALSE(v->TrainDerailer->Derailed);
  v->velocity = 25;
  Frames(2);
  EXPECT_TRUE(v->TrainDerailer->Derailed);
}

// ---- collisions, triggers and what the wreck becomes ----

class CrashTest : public StockTest {
 protected:
  void TearDown() override {
    engine::ClearTemplateCache();
    StockTest::TearDown();
  }

  // One car on a long line, its derailer armed after `activateDelay`.
  Stock ArmedCar(float activateDelay = 0.1f, bool withRegion = true) {
    if (withRegion) manager_ = Region();
    line_ = Section("Line", 1000);
    Stock car = Car("Car");
    car.v->TrainDerailer->activateDelay = activateDelay;
    Place(car, line_, 500);
    // Long enough for the default delay of 0.1; a test that passes 3 gets its car back still
    // unarmed.
    RunFor(0.2f);
    return car;
  }

  // Builds a report like those of the physics. A null `by` stands for scenery, which has no
  // rigidbody, and `at` is the single contact point, where the crash effect is expected.
  static engine::Collision Hit(engine::Rigidbody* by, engine::Vector3 impulse, engine::Vector3 at) {
    engine::Collision c;
    c.rigidbody = by;
    c.collider = nullptr;
    c.impulse = impulse;
    c.contacts.push_back({at, {0, 0, -1}, 0});
    return c;
  }

  size_t Lines(const std::string& message) const {
    size_t n = 0;
    for (const auto& e : log_->entries) n += e.message == message;
    return n;
  }

  SplineTrainsManager* manager_ = nullptr;
  SplineReference* line_ = nullptr;
};

TEST_F(CrashTest, HardHitsAndAnyTouchOfSceneryDerailOnceArmed) {
  struct Case {
    const char* what;
    bool armed;
    bool byBody;
    engine::Vector3 impulse;
    const char* magnitude;
    const char* derailedBy;  // none: stays on the track
  };
  // The impulse {6, 8, 0} has length 10, since 36 + 64 = 100, which equals minForce and is not
  // enough for a hit by a body. Scenery has no such minimum, so 0.1 derails there. Before arming
  // even 50 does nothing.
  const Case cases[] = {
      {"a body hitting at exactly the limit", true, true, {6, 8, 0}, "10", nullptr},
      {"a body hitting just harder", true, true, {0, 0, 10.5f}, "10.5", "Collision"},
      {"a light touch of scenery", true, false, {0, 0.1f, 0}, "0.1", "Static Collision"},
      {"scenery before arming", false, false, {0, 0, 50}, "50", nullptr},
      {"a body before arming", false, true, {0, 0, 50}, "50", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    Stock car = ArmedCar(c.armed ? 0.1f : 3);
    auto* other = engine::CreateGameObject("Other")->AddComponent<engine::Rigidbody>();
    log_->Clear();
    car.v->TrainDerailer->OnCollisionEnter(Hit(c.byBody ? other : nullptr, c.impulse, {0, 1, 510}));
    // The impulse is logged for each of these hits, including those before arming.
    EXPECT_EQ(Lines(std::string("Derailer CollisionMagnetude: ") + c.magnitude), 1u);
    EXPECT_EQ(car.v->TrainDerailer->Derailed, c.derailedBy != nullptr);
    for (const char* by : {"Collision", "Static Collision"}) {
      const std::string line = std::string("Car (Ostrevan.Kestrune.SplineTrainDerailer) Derailed By ") + by;
      EXPECT_EQ(Lines(line), c.derailedBy && std::string(c.derailedBy) == by ? 1u : 0u) << line;
    }
    if (c.derailedBy) {
      // Both kinds of hit give the same reason; only the log line tells scenery from a body.
      EXPECT_EQ(car.v->TrainDerailer->reason(), "Collision");
    }
  }
}

TEST_F(CrashTest, TheWreckSparksAndSoundsAtEveryContact) {
  Write("templates/crash.json", R"({"name": "Crash", "components": [{"type": "Rendering.ParticleSystem"}]})");
  Stock car = ArmedCar();
  SplineTrainDerailer* d = car.v->TrainDerailer;
  d->derailFX = engine::Template<engine::GameObject>(engine::LoadTemplate("templates/crash.json"));
  engine::GameObject* soundObject = engine::CreateGameObject("Crash Sound", car.v->transform());
  auto* source = soundObject->AddComponent<engine::AudioSource>();
  // Stopped by hand so that any playing seen later was started by a crash.
  source->Stop();
  auto* player = soundObject->AddComponent<RandomSoundPlayer>();
  player->clips = {{"sfx/crash1"}, {"sfx/crash2"}};
  d->sfx = player;
  auto* other = engine::CreateGameObject("Other")->AddComponent<engine::Rigidbody>();
  auto effects = [] { return engine::FindObjectsOfType<engine::ParticleSystem>(); };

  // On the track a light knock leaves nothing behind.
  d->OnCollisionEnter(Hit(other, {0, 0, 1}, {0, 1, 509}));
  EXPECT_TRUE(effects().empty());
  EXPECT_FALSE(source->isPlaying());

  // An impulse of 1 is as weak as the knock before it, but without a rigidbody it counts as
  // scenery and derails the car.
  d->OnCollisionEnter(Hit(nullptr, {0, 0, 1}, {4, 5, 6}));
  ASSERT_TRUE(d->Derailed);
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0]->transform()->position(), (engine::Vector3{4, 5, 6}));
  EXPECT_EQ(effects()[0]->transform()->rotation(), engine::Quaternion::identity());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->clip == player->clips[0] || source->clip == player->clips[1]);

  // Every later contact of the wreck, however light, does it again.
  source->Stop();
  // Even an impulse of zero counts here: once derailed, the force limit no longer decides about
  // sparks and sound.
  d->OnCollisionEnter(Hit(other, {0, 0, 0}, {7, 8, 9}));
  ASSERT_EQ(effects().size(), 2u);
  EXPECT_EQ(effects()[1]->transform()->position(), (engine::Vector3{7, 8, 9}));
  EXPECT_TRUE(source->isPlaying());
  // A contact report without points still sounds.
  source->Stop();
  engine::Collision bare;
  d->OnCollisionEnter(bare);
  // Sparks need a contact point to stand at, so a report without one leaves the count at two.
  EXPECT_EQ(effects().size(), 2u);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(CrashTest, TheCrashSoundDrawsFromEveryClip) {
  engine::GameObject* go = engine::CreateGameObject("Sound");
  auto* source = go->AddComponent<engine::AudioSource>();
  source->Stop();
  auto* player = go->AddComponent<RandomSoundPlayer>();
  // With an empty clip list there is nothing to draw, and the call must return without starting
  // the source.
  player->PlayRandomClip();
  EXPECT_FALSE(source->isPlaying());

  player->clips = {{"a"}, {"b"}, {"c"}};
  std::vector<int> drawn(3);
  for (int i = 0; i < 300; ++i) {
    player->PlayRandomClip();
    ASSERT_TRUE(source->isPlaying());
    for (size_t k = 0; k < 3; ++k) drawn[k] += source->clip == player->clips[k];
  }
  // 300 draws among three clips give about 100 each with a spread of about 8, so a fair draw
  // practically never falls to 50, while a clip left out of the range would stay at 0.
  for (size_t k = 0; k < 3; ++k) EXPECT_GT(drawn[k], 50) << player->clips[k].address;

  player->clips = {{"only"}};
  for (int i = 0; i < 5; ++i) {
    player->PlayRandomClip();
    EXPECT_EQ(source->clip.address, "only");
  }
}

TEST_F(CrashTest, AVehicleEnteringItsTriggerDerailsIt) {
  struct Case {
    const char* what;
    bool armed;
    int entering;  // 0: another vehicle's body, 1: that vehicle's coupler, 2: a plain zone
    bool derails;
  };
  const Case cases[] = {
      {"another vehicle's body", true, 0, true},
      {"another vehicle's coupler", true, 1, false},
      {"a zone that is no vehicle", true, 2, false},
      {"another vehicle's body before arming", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    Stock car = ArmedCar(c.armed ? 0.1f : 3);
    Stock other = Car("Other");
    auto* zone = engine::CreateGameObject("Zone")->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    // The cast gives the nested conditional one common pointer type for the different colliders.
    engine::Collider* entering = c.entering == 0 ? static_cast<engine::Collider*>(other.body)
                                 : c.entering == 1 ? other.frontTrigger
                                                   : zone;
    log_->Clear();
    // Called directly, so only the kind of collider matters and not where the other car stands.
    // Its coupler has to be let through, or ordinary coupling would derail trains.
    car.v->TrainDerailer->OnTriggerEnter(entering);
    EXPECT_EQ(car.v->TrainDerailer->Derailed, c.derails);
    EXPECT_EQ(Lines("Car (Ostrevan.Kestrune.SplineTrainDerailer) Derailed By Trigger"), c.derails ? 1u : 0u);
    if (c.derails) {
      // As with collisions, the log names the trigger but the stored reason is "Collision".
      EXPECT_EQ(car.v->TrainDerailer->reason(), "Collision");
    }
  }
}

TEST_F(CrashTest, RunningIntoAnObstacleOnTheLine) {
  // The car runs at 5 m/s into a fixed block 2 m ahead of its body: once
  // armed the touch derails it, still arming it only writes the impulse.
  for (float delay : {0.1f, 3.0f}) {
    SCOPED_TRACE(delay);
    engine::Engine::Get().Reset();
    log_->Clear();
    SplineTrainsManager* manager = Region();
    manager->DragCoefficient = 0;
    line_ = Section("Line", 1000);
    Stock car = Car("Car");
    car.v->TrainDerailer->activateDelay = delay;
    Place(car, line_, 500);
    engine::GameObject* block = engine::CreateGameObject("Block");
    block->transform()->SetPosition({0, 1, 512});
    // The block's near face is at 511. At 5 m/s the 2 m gap closes in 0.4 s, well inside the run
    // of 1 s. It has no rigidbody, so the touch counts as scenery.
    block->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    RunFor(0.2f);
    manager->GetTrain(car.v)->SetVelocity(5);
    RunFor(1);
    EXPECT_GE(log_->Count("Derailer CollisionMagnetude: "), 1u);
    // About 1.2 s pass in all, so the delay of 3 is still running when the car hits the block.
    const bool armed = delay < 1;
    EXPECT_EQ(car.v->TrainDerailer->Derailed, armed);
    EXPECT_EQ(Lines("Car (Ostrevan.Kestrune.SplineTrainDerailer) Derailed By Static Collision"), armed ? 1u : 0u);
    EXPECT_EQ(car.v->enabled(), !armed);
  }
}

TEST_F(CrashTest, TheBodyIsThrownWithTheVehiclesOwnMotion) {
  struct Case {
    const char* what;
    bool facingBack;  // placed facing falling distance (-z)
    bool reversed;    // facing against its train
    float velocity;
    float thrownZ;
  };
  // The body's velocity is in world space, the vehicle's along its own train. Facing against the
  // train or being turned round on the line each flips the sign: 5 becomes -5 along z.
  const Case cases[] = {
      {"forward", false, false, 5, 5},
      {"backing", false, false, -3, -3},
      {"facing against its train", false, true, 5, -5},
      {"turned round on the line", true, false, 5, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    // Made without a trains manager, so the velocity written below is the one the derailment
    // reads.
    Stock car = ArmedCar(0.1f, false);
    if (c.facingBack) Place(car, line_, 500, true);
    car.v->reverseVelocity = c.reversed;
    car.v->velocity = c.velocity;
    car.v->TrainDerailer->Derail("Collision", {0, 1.5f, 0});
    EXPECT_EQ(car.rb->constraints, engine::RigidbodyConstraints::None);
    EXPECT_NEAR(car.rb->velocity.x, 0, 1e-5);
    EXPECT_NEAR(car.rb->velocity.y, 0, 1e-5);
    EXPECT_NEAR(car.rb->velocity.z, c.thrownZ, 1e-5);
    // The second argument of Derail becomes the body's spin unchanged.
    EXPECT_EQ(car.rb->angularVelocity, (engine::Vector3{0, 1.5f, 0}));
  }
}

TEST_F(CrashTest, BogiesWithABodyOfTheirOwnDropOffASecondLater) {
  // Without gravity the thrown speed stays the only motion, so wreck and bogie can be compared a
  // second later.
  engine::Physics::SetGravity({0, 0, 0});
  Stock car = ArmedCar(0.1f, false);
  SplineBogie* front = car.v->bogieF;
  auto* bogieBody = front->gameObject()->AddComponent<engine::Rigidbody>();
  // Until it drops off, the bogie's body is frozen and its collider switched off; both are undone
  // at the drop, as checked below.
  bogieBody->constraints = engine::RigidbodyConstraints::FreezeAll;
  auto* bogieBox = front->gameObject()->AddComponent<engine::BoxCollider>();
  bogieBox->size = {2, 1, 3};
  bogieBox->SetEnabled(false);
  // Only the front bogie is given a body. The back one serves as the comparison and must keep its
  // parent.
  front->derailRB = bogieBody;
  front->derailedCollider = bogieBox;
  Frames(1);

  car.v->velocity = 5;
  car.v->TrainDerailer->Derail("Bogies Seperated", {});
  int frames = 0;
  // The cap of 90 frames ends the loop if the bogie does not drop, and the assertion after it then
  // reports that.
  while (front->transform()->parent() && frames < 90) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(front->transform()->parent(), nullptr);
  EXPECT_GE(frames, 59);  // one second of scaled time
  EXPECT_TRUE(bogieBox->enabled());
  EXPECT_EQ(bogieBody->constraints, engine::RigidbodyConstraints::None);
  EXPECT_NEAR(bogieBody->velocity.z, car.rb->velocity.z, 1e-4);
  EXPECT_NEAR(car.rb->velocity.z, 5, 1e-3);
  // The bogie without a body of its own stays with the wreck.
  EXPECT_EQ(car.v->bogieB->transform()->parent(), car.v->transform());

  // From now on the physics carries it.
  const float z = front->transform()->position().z;
  RunFor(0.5f);
  // At 5 m/s half a second is about 2.5 m, so 1 m is a safe sign of free motion.
  EXPECT_GT(front->transform()->position().z, z + 1);
}

TEST_F(CrashTest, AWagonsLoadIsThrownWithIt) {
  struct Case {
    const char* what;
    bool hasCargo;
    CargoDerailType type;
    bool standsBy;
  };
  const Case cases[] = {
      {"a loose load", true, CargoDerailType::Gravel, true},
      {"a load of its own bodies", true, CargoDerailType::AddRigidbody, false},
      {"no cargo at all", false, CargoDerailType::Gravel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    Stock car = ArmedCar(0.1f, false);
    auto* cargo = car.v->gameObject()->AddComponent<WagonCargo>();
    WagonCargo::CargoProfile profile;
    profile.derailType = c.type;
    cargo->cargoProfiles = {profile};
    // The cargo is reached through this reference. In the last case the component sits on the car
    // but is not referenced, so it must stay untouched.
    if (c.hasCargo) car.v->wagonCargoReference = cargo;
    car.v->TrainDerailer->Derail("Collision", {});
    EXPECT_TRUE(car.v->TrainDerailer->Derailed);
    // Only the Gravel profile is told to stand by; AddRigidbody leaves the flag off although the
    // car derails just the same.
    EXPECT_EQ(cargo->standByForDerail, c.standsBy);
  }
}

TEST_F(CrashTest, TheDerailPanelKeepsTheFirstReason) {
  Write("scenes/hud.json", R"({"objects": [
    {"name": "HUD", "components": [
      {"type": "UI_ObjectManager", "fields": {
        "obj_trainControlls": {"ref": "HUD/Controls"},
        "obj_cameraButton": {"ref": "HUD/CameraButton"},
        "obj_ui3DButtons": {"ref": "HUD/Icons"},
        "obj_trainDerailed": {"ref": "HUD/Derailed"},
        "txt_derailReason": {"ref": "HUD/Derailed/Reason"}}}],
     "children": [
       {"name": "Controls"},
       {"name": "CameraButton", "active": false},
       {"name": "Icons"},
       {"name": "Derailed", "active": false, "children": [
         {"name": "Reason", "components": [{"type": "UI.Text"}]}]}]}]})");
  Load("scenes/hud.json");
  UI_ObjectManager* panels = UI_ObjectManager::instance.get();
  ASSERT_NE(panels, nullptr);
  manager_ = Region();
  line_ = Section("Line", 1000);
  Stock a = Car("A");
  Stock b = Car("B");
  Place(a, line_, 500);
  Place(b, line_, 200);
  for (const Stock* s : {&a, &b}) s->v->TrainDerailer->activateDelay = 0.1f;
  RunFor(0.2f);

  // The order matters: A's reason must stay on the panel although B derails later, while B's own
  // derailer still stores its own reason.
  a.v->TrainDerailer->Derail("Too Fast On Curve", {});
  b.v->TrainDerailer->Derail("Collision", {});
  EXPECT_TRUE(panels->obj_trainDerailed->activeInHierarchy());
  EXPECT_EQ(panels->txt_derailReason->text, "Too Fast On Curve");
  EXPECT_FALSE(panels->obj_trainControlls->activeSelf());
  EXPECT_FALSE(panels->obj_ui3DButtons->activeSelf());
  // The camera button starts inactive in the scene, so the derailment must have switched it on,
  // while the controls and icons are switched off.
  EXPECT_TRUE(panels->obj_cameraButton->activeSelf());
  EXPECT_EQ(b.v->TrainDerailer->reason(), "Collision");
}

TEST_F(CrashTest, AFollowingLocomotiveLosesItsDerailedLeadEngine) {
  manager_ = Region();
  line_ = Section("Line", 1000);
  Stock lead = Car("Lead", true);
  Stock follower = Car("Follower", true);
  Stock wagon = Car("Wagon");
  Place(lead, line_, 500);
  Place(follower, line_, 480);
  Place(wagon, line_, 460);
  // Linked by hand, so the three are one train after the run below without waiting for the
  // couplers to arm.
  lead.v->srv_B = follower.v;
  follower.v->srv_F = lead.v;
  follower.v->srv_B = wagon.v;
  wagon.v->srv_F = follower.v;
  for (const Stock* s : {&lead, &follower, &wagon}) s->v->TrainDerailer->activateDelay = 0.1f;
  RunFor(0.8f);
  ASSERT_EQ(manager_->trains.size(), 1u);
  follower.v->leadEngine = lead.v;

  lead.v->TrainDerailer->Derail("Out Of Track", {});
  EXPECT_EQ(follower.v->leadEngine, nullptr);
  // Still one train, but now made of the follower and the wagon only: losing the vehicle at the
  // end shortens a train and does not split it.
  ASSERT_EQ(manager_->trains.size(), 1u);
  EXPECT_EQ(manager_->GetTrain(follower.v), manager_->GetTrain(wagon.v));
  EXPECT_EQ(manager_->GetTrain(lead.v), nullptr);
  EXPECT_EQ(follower.v->srv_F, nullptr);
  // Its couplers may still touch; the wreck is never linked back in.
  RunFor(1);
  EXPECT_EQ(follower.v->srv_F, nullptr);
  EXPECT_EQ(lead.v->srv_B, nullptr);
  EXPECT_FALSE(Holds(manager_, lead.v));
}

}  // namespace
}  // namespace tracktest
