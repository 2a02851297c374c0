// A railcar's load: choosing a cargo type, the fill and the weight and load
// mesh that follow it, container cars, derailment and the hatch.
#include <cmath>
#include <string>

#include "freight/intermodal_container.h"
#include "freight/intermodal_container_stacker.h"
#include "freight_fixture.h"

namespace freighttest {
namespace {

using engine::Vector3;

// A loaded coal car weighs its empty 20 t plus fill times capacity: 20 + 0.5 * 100 = 70. The
// load's scale is read from curves, so half full puts y at 0.6, midway between 0.2 and 1, and z at
// 0.75, midway between 0.5 and 1.
TEST_F(FreightTest, WakeFindsTheVehicleAndAppliesACoalFillToMeshAndWeight) {
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0.5f);
  ASSERT_EQ(VehicleOf(car), car->GetComponent<SplineRailwayVehicle>());
  EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 70);
  EXPECT_EQ(Load(car)->localScale(), (Vector3{1, 0.6f, 0.75f}));

  // Other cargo types keep the scene's mesh and weight until a fill change.
  WagonCargo* gravel = Car("Gravel Car", {CargoType::Gravel}, 100, 0.5f);
  EXPECT_FLOAT_EQ(VehicleOf(gravel)->weight, 20);  // the vehicle's own, as built
  EXPECT_EQ(Load(gravel)->localScale(), Vector3::one());
}

TEST_F(FreightTest, CargoInAChildFindsTheVehicleAbove) {
  SplineRailwayVehicle* v = Vehicle("Car");
  engine::GameObject* body = engine::CreateGameObject("Body", v->transform());
  // The body is inactive while the cargo is added, so the cargo wakes with its profile in place
  // and looks for the vehicle on the parent, not on its own object.
  body->SetActive(false);
  auto* cargo = body->AddComponent<WagonCargo>();
  cargo->cargoProfiles.resize(1);
  body->SetActive(true);
  EXPECT_EQ(cargo->parentSRV.get(), v);
}

TEST_F(FreightTest, SetCargoTypeSwitchesProfileEmptyingTheCarOnlyWhenItChanges) {
  WagonCargo* car = Car("Car", {CargoType::Coal, CargoType::Gravel}, 100, 0.6f);
  ASSERT_FLOAT_EQ(VehicleOf(car)->weight, 80);

  EXPECT_FALSE(car->SetCargoType(CargoType::Oil));  // no profile carries it
  EXPECT_FLOAT_EQ(car->cargoFill, 0.6f);
  EXPECT_EQ(car->currentProfile, 0);
  EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 80);

  EXPECT_TRUE(car->SetCargoType(CargoType::Coal));  // already active: fill kept, material applied
  EXPECT_FLOAT_EQ(car->cargoFill, 0.6f);
  EXPECT_EQ(Renderer(car)->material.address, "materials/Coal");

  // A real change of type drops the 60 t on board: the fill goes to 0, the weight from 80 back to
  // 20, and the load mesh shrinks to nothing.
  EXPECT_TRUE(car->SetCargoType(CargoType::Gravel));
  EXPECT_EQ(car->currentProfile, 1);
  EXPECT_EQ(car->cargoFill, 0);
  EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 20);
  EXPECT_EQ(Load(car)->localScale(), Vector3::zero());
  EXPECT_EQ(Renderer(car)->material.address, "materials/Gravel");

  // Some gravel goes in first; on a car already empty, the switch back to coal could not show that
  // it empties the load.
  car->SetCargoAmount(0.3f);
  EXPECT_TRUE(car->SetCargoType(CargoType::Coal));
  EXPECT_EQ(car->cargoFill, 0);
  EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 20);

  EXPECT_TRUE(car->SupportCargo(CargoType::Gravel));
  EXPECT_FALSE(car->SupportCargo(CargoType::Grains));
}

TEST_F(FreightTest, SetCargoTypeWithoutARendererOnTheLoadStillSwitches) {
  WagonCargo* car = Car("Car", {CargoType::Coal, CargoType::Ore});
  engine::Destroy(Renderer(car));
  // The frame lets the destruction take effect, so that the switch meets a load with no renderer.
  Frames(1);
  EXPECT_TRUE(car->SetCargoType(CargoType::Ore));
  EXPECT_EQ(car->currentProfile, 1);
}

TEST_F(FreightTest, SetCargoAmountStoresTheFillAsGivenAndWeighsItClamped) {
  struct Case {
    float fill;
    float weight;  // t
    Vector3 scale;
  };
  // Each weight is 20 + 100 * fill, with the fill held to 0..1 for the sum only. A fill of exactly
  // 0 hides the load, while -0.1 shows it at the curves' first key.
  const Case cases[] = {
      {0, 20, Vector3::zero()},
      {1, 120, {1, 1, 1}},
      {0.5f, 70, {1, 0.6f, 0.75f}},
      {1.2f, 120, {1, 1, 1}},           // weighed full; the curves hold their last key
      {-0.1f, 20, {1, 0.2f, 0.5f}},     // weighed empty, the load still shows
  };
  // One car takes the cases in turn, so each result must come from the new fill alone; the load
  // hidden by the first case has to reappear in the second.
  WagonCargo* car = Car("Car");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    car->SetCargoAmount(c.fill);
    EXPECT_EQ(car->cargoFill, c.fill);
    EXPECT_FLOAT_EQ(VehicleOf(car)->weight, c.weight);
    EXPECT_EQ(Load(car)->localScale(), c.scale);
  }
}

TEST_F(FreightTest, EveryChangeOfLoadRefreshesTheHud) {
  Manager();
  UITrainInfo* hud = UITrainInfo::Instance.get();
  ASSERT_TRUE(hud);
  SplineReference* track = Section("Track", 200);
  SplineRailwayVehicle* loco = Vehicle("Loco", true);
  WagonCargo* car = Car("Car");
  hud->txtNumOfCars = engine::CreateGameObject("Cars")->AddComponent<engine::Text>();
  loco->SetupSRV(track, 100, false);
  VehicleOf(car)->SetupSRV(track, 80, false);
  // The coupling is set from both ends, and the two vehicles are then added as one train, before
  // the HUD is set up on the loco.
  loco->srv_B = VehicleOf(car);
  VehicleOf(car)->srv_F = loco;
  SplineTrainsManager::instance->AddSRV({loco, VehicleOf(car)});
  hud->Setup(loco);
  car->SetCargoAmount(1);
  // The text counts the car but not the loco, while the weight covers both: 50 for the loco and 20
  // + 100 for the car. At a quarter load the car weighs 45, which gives 95.
  EXPECT_EQ(hud->txtNumOfCars->text, "1 W:170 MT");
  car->SetCargoAmount(0.25f);
  EXPECT_EQ(hud->txtNumOfCars->text, "1 W:95 MT");
}

TEST_F(FreightTest, ContainerCarFollowsItsStack) {
  SplineRailwayVehicle* v = Vehicle("Container Car");
  engine::GameObject* go = v->gameObject();
  // The object stays inactive until the profile, the stacker and the containers are ready, since
  // waking already works out the weight from the stack.
  go->SetActive(false);
  auto* stack = go->AddComponent<IntermodalContainerStacker>();
  auto* cargo = go->AddComponent<WagonCargo>();
  cargo->cargoProfiles.resize(1);
  cargo->cargoProfiles[0].type = CargoType::Container;
  cargo->containerStacker = stack;
  auto container = [&](const char* name, int tons) {
    auto* c = engine::CreateGameObject(name)->AddComponent<IntermodalContainer>();
    c->weight = tons;
    return c;
  };
  IntermodalContainer* a = container("A", 12);
  IntermodalContainer* b = container("B", 25);
  go->SetActive(true);
  EXPECT_FLOAT_EQ(v->weight, 20);  // an empty stack at wake

  stack->Stack(a);
  // The fill counts containers, not tons: one of two places is 0.5, whatever the container weighs.
  EXPECT_EQ(cargo->cargoFill, 0.5f);
  stack->Stack(b);
  EXPECT_EQ(cargo->cargoFill, 1);
  // The weight is the car's 20 plus the containers' own 12 and 25. A third one of 10 still adds
  // its tons, giving 67, although the fill stays at 1.
  EXPECT_FLOAT_EQ(v->weight, 57);

  // A third container leaves the fill as it was.
  stack->Stack(container("C", 10));
  EXPECT_EQ(cargo->cargoFill, 1);
  EXPECT_FLOAT_EQ(v->weight, 67);

  // Derailing wrecks every container, each leaving the stack with the car's
  // velocity; the car ends empty.
  cargo->Derail({3, 0, 4});
  EXPECT_TRUE(a->destroyed);
  EXPECT_TRUE(b->destroyed);
  EXPECT_EQ(a->wreckVelocity, (Vector3{3, 0, 4}));
  EXPECT_EQ(cargo->cargoFill, 0);
  EXPECT_FLOAT_EQ(v->weight, 20);
  EXPECT_TRUE(cargo->standByForDerail);  // the default derail type is Gravel
}

TEST_F(FreightTest, DerailOfALooseLoadOnlyStandsBy) {
  WagonCargo* car = Car("Car");
  // This type goes first, while the flag is still down; after the Gravel case a raised flag could
  // be left over from that call.
  car->cargoProfiles[0].derailType = CargoDerailType::AddRigidbody;
  car->Derail({});
  EXPECT_FALSE(car->standByForDerail);
  car->cargoProfiles[0].derailType = CargoDerailType::Gravel;
  car->Derail({});
  EXPECT_TRUE(car->standByForDerail);
}

TEST_F(FreightTest, HatchOpensAndCloses) {
  WagonCargo* car = Car("Car");
  car->SetCoveredHoperHatch(true);  // no hatch: nothing happens
  car->coveredHopperHatch = engine::CreateGameObject("Hatch", car->transform())->transform();
  car->SetCoveredHoperHatch(true);
  // The open angle is compared with a tolerance for rounding in the rotation, while closing must
  // give exactly zero.
  EXPECT_NEAR(car->coveredHopperHatch->localEulerAngles().z, 240, 1e-3);
  car->SetCoveredHoperHatch(false);
  EXPECT_EQ(car->coveredHopperHatch->localEulerAngles(), Vector3::zero());
}

// With an empty profile list there is no capacity to weigh a fill against, so a fill of 1 leaves
// the car at 20 t, and derailing finds no derail type to stand by for.
TEST_F(FreightTest, ACarWithoutProfilesTakesNoCargoAndWeighsEmpty) {
  WagonCargo* car = Car("Car", {});
  EXPECT_EQ(car->CurrentProfile(), nullptr);
  EXPECT_FALSE(car->SetCargoType(CargoType::Coal));
  car->SetCargoAmount(1);
  EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 20);
  car->Derail({});
  EXPECT_FALSE(car->standByForDerail);
}

}  // namespace
}  // namespace freighttest
