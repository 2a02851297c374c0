// Buffer stops: a slow hit leaves the stop in place, one at its limit or
// faster breaks it loose; only couplers count.
#include "coupled_stock.h"
#include "track/spline_railway_buffer.h"

namespace tracktest {
namespace {

// These tests put a frozen stop in front of a car and read two results: the stop's constraints and
// the car's drag. The first two tests call OnTriggerEnter directly with a chosen collider, so
// speed and collider are the only inputs; the third lets a train roll into the trigger, and the
// last loads a stop from scene data. A frame has to run before the direct calls, because Body() is
// checked only after it.
class BufferTest : public StockTest {
 protected:
  // A buffer stop held in place by its constraints, its 2 m trigger
  // centred at `z` over the line.
  SplineRailwayBuffer* Buffer(float z) {
    engine::GameObject* go = engine::CreateGameObject("Buffer Stop");
    go->transform()->SetPosition({0, 1, z});
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    auto* trigger = go->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3, 3, 2};
    return go->AddComponent<SplineRailwayBuffer>();
  }
};

TEST_F(BufferTest, HoldsSlowHitsAndGivesWayFromItsLimitOn) {
  struct Case {
    float velocity;
    bool released;
  };
  // The stop's limit is left at its default of 1. The pairs at 0.99 and 1 show that the limit
  // itself already releases, and the negative ones that the size of the velocity counts, not its
  // sign.
  const Case cases[] = {{0, false}, {0.99f, false}, {-0.99f, false}, {1, true}, {-1, true}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity);
    engine::Engine::Get().Reset();
    SplineRailwayBuffer* buffer = Buffer(1000);
    Stock car = Car("Car");
    Frames(1);
    ASSERT_NE(buffer->Body(), nullptr);
    car.v->velocity = c.velocity;

    buffer->OnTriggerEnter(car.frontTrigger);

    EXPECT_EQ(buffer->Body()->constraints,
              c.released ? engine::RigidbodyConstraints::None : engine::RigidbodyConstraints::FreezeAll);
    // A held hit leaves a drag of 100 on the car, a release leaves 0.
    EXPECT_EQ(car.v->drag, c.released ? 0 : 100);
    // The stop never touches the train's speed.
    EXPECT_EQ(car.v->velocity, c.velocity);
  }
}

TEST_F(BufferTest, OnlyACouplerCounts) {
  SplineRailwayBuffer* buffer = Buffer(1000);
  Stock car = Car("Car");
  engine::GameObject* loose = engine::CreateGameObject("Loose Coupler");
  loose->AddComponent<SplineCoupler>();  // belongs to no vehicle
  auto* looseTrigger = loose->AddComponent<engine::BoxCollider>();
  Frames(1);
  // At 5 a counted touch would release the stop and a slow one would set drag to 100, so the two
  // checks below rule out both outcomes.
  car.v->velocity = 5;
  buffer->OnTriggerEnter(car.body);
  buffer->OnTriggerEnter(looseTrigger);
  buffer->OnTriggerEnter(nullptr);
  EXPECT_EQ(buffer->Body()->constraints, engine::RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(car.v->drag, 0);
}

TEST_F(BufferTest, ATrainRunningIntoTheStop) {
  struct Case {
    float velocity;
    bool released;
  };
  for (const Case& c : {Case{0.5f, false}, Case{2, true}}) {
    SCOPED_TRACE(c.velocity);
    engine::Engine::Get().Reset();
    SplineTrainsManager* manager = Region();
    manager->DragCoefficient = 0;
    SplineReference* line = Section("Line", 400);
    Stock car = Car("Car");
    Place(car, line, 370);  // front coupler reaches to 380.1
    SplineRailwayBuffer* buffer = Buffer(382);
    RunFor(0.6f);
    manager->GetTrain(car.v)->SetVelocity(c.velocity);
    // From 380.1 to 380.9 is 0.8 m: 1.6 s at 0.5 m/s and 0.4 s at 2 m/s, both within this run.
    RunFor(2.5f);  // the coupler enters at 380.9
    EXPECT_EQ(buffer->Body()->constraints,
              c.released ? engine::RigidbodyConstraints::None : engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(car.v->drag, c.released ? 0 : 100);
    EXPECT_FALSE(car.v->TrainDerailer->Derailed);
  }
}

TEST_F(BufferTest, SceneDataSetsItsLimit) {
  Write("s.json", R"({"objects": [{"name": "Stop", "components": [
      {"type": "Physics.Rigidbody", "fields": {"constraints": 126}},
      {"type": "Ostrevan.Kestrune.SplineRailwayBuffer", "fields": {"maxVelocity": 2.5}}]}]})");
  Load("s.json");
  Frames(1);
  auto* buffer = engine::FindGameObject("Stop")->GetComponent<SplineRailwayBuffer>();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->maxVelocity, 2.5f);
  EXPECT_EQ(buffer->Body(), engine::FindGameObject("Stop")->GetComponent<engine::Rigidbody>());
  // The other tests leave maxVelocity alone and choose their speeds around this 1.
  EXPECT_EQ(SplineRailwayBuffer().maxVelocity, 1);
}

}  // namespace
}  // namespace tracktest
