// The physics layer: trigger and collision reports, frozen and free
// bodies, queries and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace enginetest {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

// One list is shared by every log in the process, so its order is the order in which the hooks ran
// across objects. Tests compare that order as well as the lines themselves.
std::vector<std::string>& PhysicsEvents() {
  static std::vector<std::string> events;
  return events;
}

// Writes every physics report it gets as "Object:Kind:Other".
class PhysicsLog : public engine::Component {
  ENGINE_COMPONENT(PhysicsLog, engine::Component, "Tests.PhysicsLog")
 public:
  // Copies of the reports, kept so a test can look at them after the step. Step() does not clear
  // this list, so its size counts the hits over the component's whole life.
  std::vector<Collision> collisions;
  // Start goes into the same list as the reports, which lets a test see whether a report came
  // before or after it.
  void Start() override { PhysicsEvents().push_back(name() + ":Start"); }
  void OnTriggerEnter(Collider* other) override { PhysicsEvents().push_back(name() + ":Enter:" + other->name()); }
  void OnTriggerStay(Collider* other) override { PhysicsEvents().push_back(name() + ":Stay:" + other->name()); }
  void OnTriggerExit(Collider* other) override { PhysicsEvents().push_back(name() + ":Exit:" + other->name()); }
  // The other object's name is read without a check, so a report must carry a gameObject.
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    PhysicsEvents().push_back(name() + ":Collision:" + c.gameObject->name());
  }
};
ENGINE_REGISTER(PhysicsLog) {}

// Creates an overlapping trigger box from its first fixed-step hook.
class TriggerSpawner : public engine::Component {
  ENGINE_COMPONENT(TriggerSpawner, engine::Component, "Tests.TriggerSpawner")
 public:
  bool done = false;
  void FixedUpdate() override {
    if (done) return;
    // Set before anything is created, so the hook spawns one object however many fixed steps
    // follow.
    done = true;
    GameObject* go = engine::CreateGameObject("Spawned");
    // Placed exactly on the spawner, so the new box overlaps the spawner's own box from the start.
    go->transform()->SetPosition(transform()->position());
    go->AddComponent<BoxCollider>()->isTrigger = true;
    go->AddComponent<PhysicsLog>();
  }
};
ENGINE_REGISTER(TriggerSpawner) {}

// At its first trigger enter, puts a report log on its own object and on
// the other collider's.
class ListenerAdder : public engine::Component {
  ENGINE_COMPONENT(ListenerAdder, engine::Component, "Tests.ListenerAdder")
 public:
  bool done = false;
  void OnTriggerEnter(Collider* other) override {
    if (done) return;
    // Without this latch each new trigger enter would add another pair of logs, and every later
    // report would be written several times.
    done = true;
    gameObject()->AddComponent<PhysicsLog>();
    other->gameObject()->AddComponent<PhysicsLog>();
  }
};
ENGINE_REGISTER(ListenerAdder) {}

// Switches the other collider off when it enters.
class ColliderSwitch : public engine::Component {
  ENGINE_COMPONENT(ColliderSwitch, engine::Component, "Tests.ColliderSwitch")
 public:
  // Runs in the middle of delivery, so reports still waiting for the other collider are affected
  // in the same step.
  void OnTriggerEnter(Collider* other) override { other->SetEnabled(false); }
};
ENGINE_REGISTER(ColliderSwitch) {}

namespace {

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list is static and outlives a test, so lines left by the previous one must go before the
    // first step.
    PhysicsEvents().clear();
  }

  // An object with a box collider and a report log.
  GameObject* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), bool trigger = false) {
    // The object gets no body here and counts as static until Body() adds one. The log comes after
    // the collider, so a component added by the caller hears reports after the log has written its
    // line.
    GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    go->AddComponent<PhysicsLog>();
    return go;
  }
  // Mass and constraints are set before the caller steps again, so the first step already sees the
  // body as configured.
  Rigidbody* Body(GameObject* go, float mass, RigidbodyConstraints constraints) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->constraints = constraints;
    return rb;
  }
  static PhysicsLog* Log(GameObject* go) { return go->GetComponent<PhysicsLog>(); }
  // One frame of exactly one fixed step; returns the reports it made.
  std::vector<std::string> Step() {
    // Cleared first, so the result holds just what this step produced. The swap below takes the
    // lines out and leaves the shared list empty for the next call.
    PhysicsEvents().clear();
    engine::Engine::Get().Step(0.02f);
    std::vector<std::string> out;
    out.swap(PhysicsEvents());
    return out;
  }
  using Lines = std::vector<std::string>;
};

// ---- triggers ----

// The game moves a car with a frozen body through a fixed gate.
TEST_F(PhysicsTest, TriggerEnterStayExitFollowTheOverlapStepByStep) {
  // In each case at least one side is a trigger and the car has the only body. The reports must be
  // the same whichever side carries the trigger flag.
  const struct {
    const char* what;
    bool gateTrigger, carTrigger;
  } cases[] = {
      {"trigger against a frozen body", true, false},
      {"trigger on a frozen body against a static box", false, true},
      {"trigger against trigger", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own Gate and Car, so the scene is emptied first to keep the previous
    // case's boxes out of the reports.
    engine::Engine::Get().Reset();
    Box("Gate", {0, 0, 0}, Vector3::one(), c.gateTrigger);
    GameObject* car = Box("Car", {-3, 0, 0}, Vector3::one(), c.carTrigger);
    Body(car, 1, RigidbodyConstraints::FreezeAll);
    const struct {
      float x;
      Lines reports;
    } steps[] = {
        {-3, {}},
        {-0.5f, {"Gate:Enter:Car", "Car:Enter:Gate"}},
        {0, {"Gate:Stay:Car", "Car:Stay:Gate"}},
        {0.5f, {"Gate:Stay:Car", "Car:Stay:Gate"}},
        {1.0f, {"Gate:Exit:Car", "Car:Exit:Gate"}},  // touching faces do not overlap
        {3, {}},
        {0.25f, {"Gate:Enter:Car", "Car:Enter:Gate"}},
    };
    // Takes away the two Start lines while the car is still at -3, so the table below lists
    // trigger reports alone.
    Step();  // starts
    for (const auto& s : steps) {
      // Both boxes are one unit wide, so they overlap while |x| < 1. At -0.5 they enter, at 0.5
      // they still overlap by half a unit, and at 1.0 the faces only meet, which ends the pair.
      // The last row shows that a pair that has ended starts again with Enter.
      car->transform()->SetPosition({s.x, 0, 0});
      EXPECT_EQ(Step(), s.reports) << "at x = " << s.x;
    }
  }
}

TEST_F(PhysicsTest, CollidersWithoutAnyBodyDoNotReportToEachOther) {
  Box("Gate", {0, 0, 0}, Vector3::one(), true);
  GameObject* car = Box("Car", {-3, 0, 0});
  Step();
  // Full overlap with a trigger, yet neither object has a Rigidbody, so no pair is formed. The
  // second step checks that the report is not merely late.
  car->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(PhysicsTest, AChildTriggerReportsToItsObjectAndToItsBodysObject) {
  GameObject* wagon = Box("Wagon", {0, 0, 0}, {1, 1, 4});
  Body(wagon, 10, RigidbodyConstraints::FreezeAll);
  // Spans z 1.95 to 2.45 while the wagon's box ends at 2.0, so the two overlap. The silence
  // expected below therefore comes from their sharing a body, not from a gap.
  GameObject* coupler = Box("Coupler", {0, 0, 2.2f}, {0.5f, 0.5f, 0.5f}, true);
  coupler->transform()->SetParent(wagon->transform());  // joins the wagon's body
  Box("Buffer", {0, 0, 5});
  Step();
  EXPECT_EQ(Step(), Lines{}) << "no report against its own body";
  // Now the coupler spans 4.15 + 0.2 = 4.35 to 4.85 and passes the buffer's face at 4.5, while the
  // wagon's own box ends at 4.4.
  wagon->transform()->SetPosition({0, 0, 2.4f});  // the coupler reaches the buffer, the body does not
  // One pair gives three lines: the trigger's object hears it, then the object that owns its body,
  // and the buffer hears the coupler rather than the wagon.
  EXPECT_EQ(Step(), (Lines{"Coupler:Enter:Buffer", "Wagon:Enter:Buffer", "Buffer:Enter:Coupler"}));
  EXPECT_EQ(Step(), (Lines{"Coupler:Stay:Buffer", "Wagon:Stay:Buffer", "Buffer:Stay:Coupler"}));
  // The tiny query box lies between 4.54 and 4.56, inside coupler and buffer but past the wagon's
  // end at 4.4, so two colliders are found.
  EXPECT_EQ(engine::Physics::OverlapBox({0, 0, 4.55f}, {0.01f, 0.01f, 0.01f}).size(), 2u);
}

TEST_F(PhysicsTest, ReportsStartOnlyAfterTheStartHooksOfTheLoad) {
  // Gate and Car already overlap when the scene loads, which puts the Start hooks and the first
  // Enter into the same step.
  Write("scene.json", R"({"objects": [
    {"name": "Gate", "components": [
      {"type": "Physics.BoxCollider", "fields": {"isTrigger": true}}, {"type": "Tests.PhysicsLog"}]},
    {"name": "Car", "position": [0.5, 0, 0], "components": [
      {"type": "Physics.BoxCollider"},
      {"type": "Physics.Rigidbody", "fields": {"constraints": "FreezeAll"}},
      {"type": "Tests.PhysicsLog"}, {"type": "Tests.TriggerSpawner"}]}]})");
  Load("scene.json");
  // The spawner's fixed-step hook runs in this step, so Spawned gets its Start at the end, but its
  // overlap with the car is not reported yet.
  EXPECT_EQ(Step(), (Lines{"Gate:Start", "Car:Start", "Gate:Enter:Car", "Car:Enter:Gate", "Spawned:Start"}))
      << "a collider created by a fixed-step hook joins the reports from the next step";
  // Spawned also overlaps the gate, but both are triggers without a body, so only its pair with
  // the car appears.
  EXPECT_EQ(Step(),
            (Lines{"Gate:Stay:Car", "Car:Stay:Gate", "Car:Enter:Spawned", "Spawned:Enter:Car"}));
}

TEST_F(PhysicsTest, ASwitchedOffObjectGetsNoReportsAndNoExit) {
  GameObject* gate = Box("Gate", {0, 0, 0}, Vector3::one(), true);
  GameObject* car = Box("Car", {0.5f, 0, 0});
  Body(car, 1, RigidbodyConstraints::FreezeAll);
  // Spans x -1.1 to -0.1 and the car 0 to 1, so each overlaps the gate but they do not touch each
  // other.
  GameObject* other = Box("Other", {-0.6f, 0, 0});
  Body(other, 1, RigidbodyConstraints::FreezeAll);
  // Disabled before its first step, so the log gets no Start, which is why "Gate:Start" is absent
  // below while its Enter lines are present.
  Log(gate)->SetEnabled(false);  // disabled components still get reports
  EXPECT_EQ(Step(), (Lines{"Car:Start", "Other:Start", "Gate:Enter:Car", "Car:Enter:Gate", "Gate:Enter:Other",
                           "Other:Enter:Gate"}));
  // The pair is dropped silently: the gate, still active, gets no Exit for the car either.
  car->SetActive(false);
  EXPECT_EQ(Step(), (Lines{"Gate:Stay:Other", "Other:Stay:Gate"}));
  // Since the pair was dropped, coming back counts as a new Enter. The car's log was started
  // before, so no second Start appears.
  car->SetActive(true);
  EXPECT_EQ(Step(), (Lines{"Gate:Enter:Car", "Car:Enter:Gate", "Gate:Stay:Other", "Other:Stay:Gate"}));
  // The step after Destroy is run without looking at its reports; the check is that the pair is
  // gone from the step after it.
  engine::Destroy(other);
  Step();
  EXPECT_EQ(Step(), (Lines{"Gate:Stay:Car", "Car:Stay:Gate"}));
}

// Who hears a report follows the components the objects have at the time.
TEST_F(PhysicsTest, ReportsReachTheListenersTheObjectsHaveWhenTheyAreDelivered) {
  GameObject* gate = engine::CreateGameObject("Gate");
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  // No object has a log yet, so the first step returns nothing, not even Start lines.
  gate->AddComponent<ListenerAdder>();
  GameObject* car = engine::CreateGameObject("Car");
  car->transform()->SetPosition({3, 0, 0});
  car->AddComponent<BoxCollider>();
  Body(car, 1, RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(Step(), Lines{});
  car->transform()->SetPosition({0.5f, 0, 0});
  // The gate's adder hears the Enter first and adds both logs, which then get the same report.
  // They hear it before their own Start, so Enter precedes Start here.
  EXPECT_EQ(Step(), (Lines{"Gate:Enter:Car", "Car:Enter:Gate", "Gate:Start", "Car:Start"}))
      << "listeners added by an earlier hook of the step, on either side, hear the later reports";
  EXPECT_EQ(Step(), (Lines{"Gate:Stay:Car", "Car:Stay:Gate"}));
  // Destroy takes effect at the end of the frame, so the log hears one more step before the car
  // falls silent. The gate's log is unaffected.
  engine::Destroy(Log(car));
  EXPECT_EQ(Step(), (Lines{"Gate:Stay:Car", "Car:Stay:Gate"})) << "gone at the end of the frame";
  EXPECT_EQ(Step(), (Lines{"Gate:Stay:Car"}));
  car->AddComponent<PhysicsLog>();
  EXPECT_EQ(Step(), (Lines{"Car:Start", "Gate:Stay:Car", "Car:Stay:Gate"}));
  // Two logs on one object each write a line, hence the doubled "Car:Stay:Gate". Only the new one
  // gets a Start.
  car->AddComponent<PhysicsLog>();
  EXPECT_EQ(Step(), (Lines{"Car:Start", "Gate:Stay:Car", "Car:Stay:Gate", "Car:Stay:Gate"}));
}

TEST_F(PhysicsTest, AColliderSwitchedOffDuringDeliveryHearsNoMoreAndDropsItsPairs) {
  auto& world = engine::PhysicsWorld::Get();
  GameObject* gate = Box("Gate", {0, 0, 0}, Vector3::one(), true);
  // Added after the gate's log, so the log writes its Enter line before the switch turns the car's
  // collider off.
  gate->AddComponent<ColliderSwitch>();
  GameObject* car = Box("Car", {3, 0, 0});
  Body(car, 1, RigidbodyConstraints::FreezeAll);
  // Placed so that the car, at x = 0.5, will overlap this box as well as the gate. That gives a
  // second pair whose reports must also be dropped.
  Box("Other", {0, 0, 0.4f}, Vector3::one(), true);
  Step();
  EXPECT_EQ(world.triggerPairCount(), 0u) << "two static triggers do not pair";
  car->transform()->SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Step(), (Lines{"Gate:Enter:Car"})) << "the car's collider went off in the gate's hook";
  EXPECT_EQ(world.triggerPairCount(), 0u);
  // Gate and Other remain; the disabled collider is no longer counted although its component still
  // exists.
  EXPECT_EQ(world.colliderCount(), 2u);
  // The switch has to go before the car's collider is enabled again, or it would turn it off once
  // more at the next Enter.
  engine::Destroy(gate->GetComponent<ColliderSwitch>());
  EXPECT_EQ(Step(), Lines{});
  car->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"Gate:Enter:Car", "Car:Enter:Gate", "Car:Enter:Other", "Other:Enter:Car"}))
      << "switched on again, it reports anew";
  EXPECT_EQ(world.triggerPairCount(), 2u);
  EXPECT_EQ(world.colliderCount(), 3u);
}

// ---- collisions ----

TEST_F(PhysicsTest, AFallingBoxReportsOneContactWithTheFloor) {
  // The floor's top face is at y = 0. The crate's underside starts at 1.5, so it falls 1.5 m and
  // lands at about sqrt(2 * 9.81 * 1.5) = 5.4 m/s, which the limits of 5 below rely on.
  GameObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Box("Zone", {0, 1.3f, 0}, {4, 0.1f, 4}, true);
  GameObject* crate = Box("Crate", {0, 2, 0});
  Rigidbody* rb = Body(crate, 2, RigidbodyConstraints::None);
  float lastSpeed = 0;
  Lines zone;  // what the crate hears of the zone it falls through
  for (int i = 0; i < 150; ++i) {
    // Sampled before each step until the first hit, so it ends as the speed the crate had going
    // into the step that hit the floor.
    if (Log(crate)->collisions.empty()) lastSpeed = -rb->velocity.y;
    // Keeps the lines the crate itself heard about the zone. The rfind with position 0 is a prefix
    // test, so the zone's own lines are left out.
    for (const std::string& line : Step())
      if (line.rfind("Crate:", 0) == 0 && line.find(":Zone") != std::string::npos) zone.push_back(line);
  }
  // Enter, at least one Stay and Exit; with fewer lines the checks on the first, last and middle
  // entries would not mean much.
  ASSERT_GE(zone.size(), 3u);
  EXPECT_EQ(zone.front(), "Crate:Enter:Zone");
  EXPECT_EQ(zone.back(), "Crate:Exit:Zone");
  for (size_t i = 1; i + 1 < zone.size(); ++i) EXPECT_EQ(zone[i], "Crate:Stay:Zone");
  // The crate lies on the floor for most of the 150 steps, so a single entry shows that lasting
  // contact is not reported again.
  ASSERT_EQ(Log(crate)->collisions.size(), 1u);
  ASSERT_EQ(Log(floor)->collisions.size(), 1u);
  const Collision& hit = Log(crate)->collisions[0];
  EXPECT_EQ(hit.gameObject, floor);
  // The floor has no Rigidbody, so the crate's report carries a null body while its gameObject is
  // still set.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_GT(lastSpeed, 5.0f);
  EXPECT_NEAR(hit.impulse.y, 2 * lastSpeed, 0.1f * 2 * lastSpeed);  // m v, and a step of gravity
  EXPECT_NEAR(hit.impulse.x, 0, 0.05f);
  // Velocity of the other object as seen from the one hearing the report: the crate falls, so the
  // floor appears to come up.
  EXPECT_GT(hit.relativeVelocity.y, 5.0f);
  ASSERT_FALSE(hit.contacts.empty());
  for (const auto& p : hit.contacts) {
    // Normals point towards the object that hears the report, so the crate sees the floor's normal
    // pointing up.
    EXPECT_NEAR(p.normal.y, 1, 1e-4);
    EXPECT_NEAR(p.point.y, 0, 0.2f);
  }
  const Collision& seen = Log(floor)->collisions[0];
  EXPECT_EQ(seen.rigidbody, rb);
  EXPECT_EQ(seen.gameObject, crate);
  // Both sides get the same impulse with opposite signs.
  EXPECT_FLOAT_EQ(seen.impulse.y, -hit.impulse.y);
  // It comes to rest on the floor and the physics has written that back.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb->velocity.y, 0, 0.05f);
}

TEST_F(PhysicsTest, FrozenBodiesMovedIntoOthersReportTheModelledImpulse) {
  const struct {
    const char* what;
    bool kinematic;   // frozen by isKinematic rather than by its constraints
    float otherMass;  // 0: static scenery
    // With mover mass 3 and speed 5, static scenery gives 3 * 5 = 15. Against mass 6 the reduced
    // mass is 3 * 6 / (3 + 6) = 2, giving 10.
    float expected;   // impulse on the mover, along -x
  } cases[] = {
      {"into static scenery: the mover's mass times its speed", false, 0, 3 * 5.0f},
      {"into another frozen body: the reduced mass", true, 6, 3 * 6 / 9.0f * 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    GameObject* stop = Box("Stop", {0, 0, 0});
    // A mass of 0 leaves Stop without a body, and the null pointer is then the value expected in
    // hit.rigidbody.
    Rigidbody* stopBody = c.otherMass > 0 ? Body(stop, c.otherMass, RigidbodyConstraints::FreezeAll) : nullptr;
    GameObject* car = Box("Car", {-2, 0, 0});
    Rigidbody* carBody = Body(car, 3, c.kinematic ? RigidbodyConstraints::None : RigidbodyConstraints::FreezeAll);
    // The kinematic case has no constraints, so this flag alone is what keeps the car out of the
    // dynamics.
    carBody->isKinematic = c.kinematic;
    for (int i = 0; i < 20; ++i) {
      // 0.1 m per 0.02 s step is 5 m/s. The faces meet at x = -1, and the car then goes on to
      // -0.1, deep inside Stop, without a second report.
      car->transform()->SetPosition({-2 + 0.1f * static_cast<float>(i), 0, 0});  // 5 m/s
      Step();
    }
    ASSERT_EQ(Log(car)->collisions.size(), 1u);
    ASSERT_EQ(Log(stop)->collisions.size(), 1u);
    const Collision& hit = Log(car)->collisions[0];
    EXPECT_EQ(hit.rigidbody, stopBody);
    EXPECT_EQ(hit.gameObject, stop);
    EXPECT_NEAR(hit.impulse.x, -c.expected, 1e-3f * c.expected);
    EXPECT_NEAR(hit.impulse.y, 0, 1e-3f);
    EXPECT_NEAR(hit.relativeVelocity.x, -5, 1e-3);
    const Collision& seen = Log(stop)->collisions[0];
    EXPECT_EQ(seen.rigidbody, carBody);
    EXPECT_NEAR(seen.impulse.x, c.expected, 1e-3f * c.expected);
    for (const auto& p : seen.contacts) EXPECT_NEAR(p.normal.x, 1, 1e-4);
    // Frozen bodies stay where the game puts them.
    EXPECT_FLOAT_EQ(car->transform()->position().x, -0.1f);
    // Backed off and pushed in again, it hits again.
    car->transform()->SetPosition({-1.5f, 0, 0});
    Step();
    car->transform()->SetPosition({-0.9f, 0, 0});
    Step();
    EXPECT_EQ(Log(car)->collisions.size(), 2u);
  }
}

TEST_F(PhysicsTest, ABodyOfSeveralBoxesReportsTheBoxThatTouched) {
  GameObject* wagon = engine::CreateGameObject("Wagon");
  // The wagon itself has no collider, just a log and later the body, so what it hears must come
  // through its child boxes.
  wagon->AddComponent<PhysicsLog>();
  for (const char* name : {"Rear", "Front"}) {
    GameObject* end = Box(name, {0, 0, name[0] == 'F' ? 2.0f : -2.0f});
    end->transform()->SetParent(wagon->transform());
  }
  Body(wagon, 4, RigidbodyConstraints::FreezeAll);
  GameObject* stop = Box("Stop", {0, 0, 6});
  GameObject* pushed = Box("Pushed", {0, 0, -6});  // free, resting in the air without gravity
  Rigidbody* pushedBody = Body(pushed, 1, RigidbodyConstraints::None);
  pushedBody->useGravity = false;
  Step();
  for (int i = 1; i <= 15; ++i) {
    // The front face is at 2.5 plus the wagon's z and Stop begins at 5.5. The faces meet at the
    // last step, 0.2 * 15 = 3, so for a collision merely touching is enough.
    wagon->transform()->SetPosition({0, 0, 0.2f * static_cast<float>(i)});  // 10 m/s
    Step();
  }
  ASSERT_EQ(Log(stop)->collisions.size(), 1u);
  // The report names the child box that touched, while its rigidbody is the one on the parent. The
  // impulse is the body's mass times its speed, 4 * 10 = 40.
  EXPECT_EQ(Log(stop)->collisions[0].gameObject->name(), "Front");
  EXPECT_EQ(Log(stop)->collisions[0].rigidbody, wagon->GetComponent<Rigidbody>());
  EXPECT_NEAR(Log(stop)->collisions[0].impulse.z, 40, 0.1f);
  ASSERT_EQ(Log(wagon)->collisions.size(), 1u) << "the body's object hears of it too";
  EXPECT_EQ(Log(wagon)->collisions[0].gameObject, stop);
  EXPECT_EQ(Log(stop)->collisions.size(), 1u);
  // Backing off, the rear box catches the free one and drives it along.
  for (int i = 14; i >= -25; --i) {
    // The rear face is at the wagon's z minus 2.5 and meets the free box at -5.5 when i = -15. Ten
    // more steps push on to -7.5, so the box has to be driven out of the way.
    wagon->transform()->SetPosition({0, 0, 0.2f * static_cast<float>(i)});
    Step();
  }
  ASSERT_EQ(Log(pushed)->collisions.size(), 1u);
  const Collision& hit = Log(pushed)->collisions[0];
  EXPECT_EQ(hit.gameObject->name(), "Rear");
  EXPECT_LT(hit.impulse.z, -1.0f) << "Bullet's impulse pushes it back";
  EXPECT_LT(pushed->transform()->position().z, -6.5f);
  // The free box is moved by the dynamics, and its new speed is written back to the component.
  EXPECT_LT(pushedBody->velocity.z, -1.0f);
}

// ---- releasing bodies ----

TEST_F(PhysicsTest, ReleasingTheConstraintsHandsTheBodyToTheDynamics) {
  const struct {
    const char* what;
    RigidbodyConstraints released;
    bool falls;
  } cases[] = {
      {"free", RigidbodyConstraints::None, true},
      {"height and rotation held", RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    GameObject* wagon = engine::CreateGameObject("Wagon");
    GameObject* bogie = Box("Bogie", {0, 10, 2});
    bogie->transform()->SetParent(wagon->transform());
    Rigidbody* rb = Body(bogie, 1, RigidbodyConstraints::FreezeAll);
    // Held in place, it follows its moving parent.
    for (int i = 1; i <= 10; ++i) {
      // The game moves just the parent, 0.1 m per step up to x = 1. The frozen child has to follow
      // through the transform and not fall from y = 10.
      wagon->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
      Step();
    }
    EXPECT_FLOAT_EQ(bogie->transform()->position().x, 1.0f);
    EXPECT_FLOAT_EQ(bogie->transform()->position().y, 10.0f);
    // Detaching keeps the world position, so the free motion starts at x = 1.
    bogie->transform()->SetParent(nullptr);
    rb->constraints = c.released;
    // Set after the release, so the dynamics take it as the starting velocity. One second at 5 m/s
    // leads from x = 1 to x = 6.
    rb->velocity = {5, 0, 0};
    for (int i = 0; i < 50; ++i) Step();  // one second
    const Vector3 p = bogie->transform()->position();
    EXPECT_NEAR(p.x, 6, 0.05f);
    EXPECT_NEAR(p.z, 2, 1e-4);
    EXPECT_NEAR(rb->velocity.x, 5, 1e-3);
    if (c.falls) {
      // Exact free fall gives 9.81 / 2 = 4.9 m. Adding gravity in 50 separate steps can come out
      // about 0.1 m further, which the tolerance allows for.
      EXPECT_NEAR(p.y, 10 - 9.81f / 2, 0.2f);
      EXPECT_NEAR(rb->velocity.y, -9.81f, 0.05f);
    } else {
      // The held height must not drift at all, while the same body slides freely along x.
      EXPECT_FLOAT_EQ(p.y, 10);
      EXPECT_FLOAT_EQ(rb->velocity.y, 0);
    }
    EXPECT_TRUE(Quaternion::Approximately(bogie->transform()->rotation(), Quaternion::identity()));
    // Frozen again, it stays where the game puts it.
    rb->constraints = RigidbodyConstraints::FreezeAll;
    bogie->transform()->SetPosition({0, 3, 0});
    // Two steps, so speed left over from the dynamics would show as movement away from the set
    // position.
    Step();
    Step();
    EXPECT_EQ(bogie->transform()->position(), Vector3(0, 3, 0));
  }
}

TEST_F(PhysicsTest, RunsRepeatExactly) {
  // Each run rebuilds the scene from an empty engine, so state that survives Reset() would show as
  // a difference between the two results.
  auto run = [this] {
    engine::Engine::Get().Reset();
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* a = Box("A", {0, 3, 0}, {1, 0.5f, 2});
    // The tilt and the off-centre second box make for uneven contacts and tumbling, where a small
    // difference between runs would grow.
    a->transform()->SetRotation(Quaternion::Euler(20, 30, 40));
    Body(a, 2, RigidbodyConstraints::None);
    GameObject* b = Box("B", {0.3f, 5, 0.2f});
    Body(b, 1, RigidbodyConstraints::None);
    for (int i = 0; i < 120; ++i) Step();
    return std::vector<Vector3>{a->transform()->position(), a->transform()->eulerAngles(),
                                b->transform()->position(), b->transform()->eulerAngles()};
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
  // Guards against two runs that agree just because nothing moved; A starts at y = 3.
  EXPECT_LT(first[0].y, 1.5f) << "it fell";
}

// ---- queries and bounds ----

TEST_F(PhysicsTest, OverlapBoxFindsCollidersByLayerAndTriggerInCreationOrder) {
  GameObject* wall = Box("Wall", {0, 0, 0});
  GameObject* zone = Box("Zone", {1, 0, 0}, {2, 2, 2}, true);
  GameObject* car = Box("Car", {-1, 0, 0});
  Body(car, 1, RigidbodyConstraints::FreezeAll);
  car->SetLayer(8);
  Box("Far", {10, 0, 0});
  // Turns the results into names in the order they were returned, so the comparisons check order
  // as well as content.
  auto names = [](const std::vector<Collider*>& found) {
    Lines out;
    for (Collider* c : found) out.push_back(c->name());
    return out;
  };
  using engine::Physics::OverlapBox;
  // Reaches x -1.2 to 1.2, which takes in Wall, Zone and Car but not Far. No step has run, so
  // colliders are found as soon as they are set up.
  const Vector3 half{1.2f, 0.5f, 0.5f};
  EXPECT_EQ(names(OverlapBox({0, 0, 0}, half)), (Lines{"Wall", "Zone", "Car"}));
  EXPECT_EQ(names(OverlapBox({0, 0, 0}, half, Quaternion::identity(), engine::Physics::kAllLayers, false)),
            (Lines{"Wall", "Car"}));
  // The mask is built from layer numbers, and the car is the one object put on layer 8. Inverting
  // it below selects the others.
  EXPECT_EQ(names(OverlapBox({0, 0, 0}, half, Quaternion::identity(), engine::Physics::LayerMask({8}))),
            (Lines{"Car"}));
  EXPECT_EQ(names(OverlapBox({0, 0, 0}, half, Quaternion::identity(), ~engine::Physics::LayerMask({8}))),
            (Lines{"Wall", "Zone"}));
  // Turned a quarter about y, the long box reaches along z instead.
  EXPECT_EQ(names(OverlapBox({-0.3f, 0, 1.5f}, {1.2f, 0.1f, 0.1f})), Lines{});
  // The turned box spans x -0.4 to -0.2 and z 0.3 to 2.7. That meets Wall, which ends at z = 0.5,
  // and passes between Car, ending at x = -0.5, and Zone, starting at x = 0.
  EXPECT_EQ(names(OverlapBox({-0.3f, 0, 1.5f}, {1.2f, 0.1f, 0.1f}, Quaternion::Euler(0, 90, 0))), (Lines{"Wall"}));
  // The game moves an object; the next query sees it there.
  wall->transform()->SetPosition({10, 0, 0});
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(names(OverlapBox({0, 0, 0}, half)), (Lines{"Car"}));
  // Wall and Far now share the same place; Wall comes first because it was created first, however
  // late it moved there.
  EXPECT_EQ(names(OverlapBox({10, 0, 0}, {0.1f, 0.1f, 0.1f})), (Lines{"Wall", "Far"}));
}

TEST_F(PhysicsTest, RaycastGivesTheNearestHitAndItsNormal) {
  Box("Near", {5, 0, 0}, {1, 4, 4});
  Box("Zone", {2, 0, 0}, {1, 4, 4}, true);
  Box("Back", {9, 0, 0}, {1, 4, 4});
  GameObject* turned = Box("Turned", {0, 0, 10});
  turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
  using engine::Physics::Raycast;
  engine::RaycastHit hit;
  // The direction has length 2 but the distance is still 1.5 to the zone's face, so distances are
  // in world units and not multiples of the direction.
  ASSERT_TRUE(Raycast({0, 0, 0}, {2, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Zone");
  EXPECT_TRUE(hit.isTrigger());
  EXPECT_FLOAT_EQ(hit.distance, 1.5f);
  // With triggers excluded the ray passes through Zone and stops at Near, whose face is at 5 - 0.5
  // = 4.5.
  ASSERT_TRUE(Raycast({0, 0, 0}, {1, 0, 0}, hit, engine::Mathf::Infinity, engine::Physics::kAllLayers, false));
  EXPECT_EQ(hit.collider->name(), "Near");
  EXPECT_FALSE(hit.isTrigger());
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_EQ(hit.point, Vector3(4.5f, 0, 0));
  EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));
  ASSERT_TRUE(Raycast({20, 1, 0}, {-1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Back");
  EXPECT_EQ(hit.normal, Vector3(1, 0, 0));
  ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, hit));  // a corner of the turned box points at us
  EXPECT_EQ(hit.collider->name(), "Turned");
  // The corner of a unit box turned by 45 degrees sticks out by half its diagonal, sqrt(0.5) =
  // 0.707, so the hit is at about 9.293.
  EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.5f), 1e-4);
  // The ray meets the edge between two faces and may report either, so the sign of x is left open.
  EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-4);
  EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4);

  EXPECT_FALSE(Raycast({0, 0, 0}, {1, 0, 0}, hit, 1.4f)) << "too short";
  EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
  EXPECT_FALSE(Raycast({0, 0, 0}, {-1, 0, 0}, hit)) << "nothing behind";
  // The box reaches up to y = 2, so a ray of 1.5 from its centre stays inside it and crosses no
  // face.
  EXPECT_FALSE(Raycast({5, 0, 0}, {0, 1, 0}, hit, 1.5f)) << "starts inside";
  EXPECT_FALSE(Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, engine::Physics::LayerMask({3})));
}

TEST_F(PhysicsTest, BoundsAreTheWorldBoxAroundTheTurnedScaledCollider) {
  GameObject* root = engine::CreateGameObject("Root");
  root->transform()->SetLocalScale({2, 2, 2});
  GameObject* go = engine::CreateGameObject("Box", root->transform());
  // The root's scale doubles this to (2, 4, 6). The collider's centre, 1 along local z at a total
  // scale of 0.5 * 2 = 1, is turned onto x and gives (3, 4, 6).
  go->transform()->SetLocalPosition({1, 2, 3});
  go->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  go->transform()->SetLocalScale({1, 1, 0.5f});
  auto* box = go->AddComponent<BoxCollider>();
  box->size = {1, 2, 4};
  box->center = {0, 0, 1};
  // Scaled (2, 4, 4), its local z turns onto world x.
  const engine::Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 3, 1e-5);
  EXPECT_NEAR(b.center.y, 4, 1e-5);
  EXPECT_NEAR(b.center.z, 6, 1e-5);
  EXPECT_NEAR(b.extents.x, 2, 1e-5);
  EXPECT_NEAR(b.extents.y, 2, 1e-5);
  EXPECT_NEAR(b.extents.z, 1, 1e-5);
  // A unit cube turned 45 degrees reaches out by half its diagonal.
  go->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
  // Together with the root's scale of 2 this gives a world scale of 1, so the box below really is
  // a unit cube.
  go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  box->size = Vector3::one();
  EXPECT_NEAR(box->bounds().extents.x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(box->bounds().extents.y, 0.5f, 1e-5);
  EXPECT_NEAR(box->bounds().extents.z, std::sqrt(0.5f), 1e-5);
}

}  // namespace
}  // namespace enginetest
