// Bulk loaders and unloaders: filling and draining the car under them, the
// payment of what an unloader takes out (once per car, in whole tons worked
// out in single precision), the faults of that bookkeeping, the hold
// button's whole-train check, effects and pipes.
#include <cmath>
#include <string>
#include <vector>

#include "freight_fixture.h"
#include "driving/spline_railway_vehicle_view.h"
#include "platform/core/time.h"

namespace freighttest {
namespace {

constexpr float kDt = 0.05f;  // s per frame: a step of 0.02 of a full car

class LoaderTest : public FreightTest {
 protected:
  // Frames until the loader's car is empty (or full), at most `limit`.
  void RunUntilDone(CargoFiller* loader, int limit = 200) {
    for (int i = 0; i < limit && loader->targetWagon && loader->canFill; ++i) Frames(1, kDt);
    Frames(1, kDt);
  }
  // The first frame runs the start hooks; then payments are recorded from
  // an open panel with the car under the loader, held when `hold`.
  void Serve(CargoFiller* loader, WagonCargo* car, bool hold = true) {
    Frames(1, kDt);
    RecordPayments();
    loader->SetActive(true);
    Enter(loader, car);
    if (hold) loader->SetFilling(true);
  }
  // The moved fraction after n draining frames, summed as the loader sums it.
  static float Moved(int frames) {
    float moved = 0;
    for (int i = 0; i < frames; ++i) moved += 0.4f * kDt;
    return moved;
  }
};

TEST_F(LoaderTest, AnUnloaderPaysTheTonsAtEntryOnceWhenTheCarRunsEmpty) {
  struct Case {
    float fill;      // at entry
    float capacity;  // t
    int tons;        // paid, worked out in single precision
  };
  // Fills whose tons differ when the product is taken in double precision.
  const Case cases[] = {
      {1, 100, 100}, {0.5f, 100, 50}, {0.7f, 100, 70}, {0.29f, 100, 29},
      {0.57f, 100, 57}, {0.9f, 100, 90}, {0.02f, 50, 1}, {0.38f, 50, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    engine::Engine::Get().Reset();
    if (c.fill != 1 && c.fill != 0.5f) {
      ASSERT_NE(static_cast<int>(std::trunc(static_cast<double>(c.fill) * c.capacity)), c.tons);
    }
    CargoFiller* unloader = Loader(false);
    WagonCargo* car = Car("Car", {CargoType::Coal}, c.capacity, c.fill);
    Serve(unloader, car);
    RunUntilDone(unloader);
    EXPECT_EQ(car->cargoFill, 0);
    EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 20);
    Leave(unloader, car);
    Frames(2, kDt);
    EXPECT_EQ(payments_, std::vector<int>{c.tons * 100});
  }
}

TEST_F(LoaderTest, ACarLeavingPartDrainedIsPaidForTheMovedFractionOnce) {
  CargoFiller* unloader = Loader(false);
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 1);
  Serve(unloader, car);
  Frames(25, kDt);
  unloader->SetFilling(false);
  const float moved = Moved(25);
  EXPECT_FLOAT_EQ(unloader->MovedFraction(), moved);
  Leave(unloader, car);
  Enter(unloader, car);  // back in, nothing drained since: nothing more
  Leave(unloader, car);
  EXPECT_EQ(payments_, std::vector<int>{static_cast<int>(std::trunc(moved * 100.0f)) * 100});
}

TEST_F(LoaderTest, ACarThatLeavesBeforeAnythingMovedIsPaidNothing) {
  CargoFiller* unloader = Loader(false);
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 1);
  Serve(unloader, car, false);
  Frames(3, kDt);
  Leave(unloader, car);
  EXPECT_TRUE(unloader->Settled());
  EXPECT_TRUE(payments_.empty());
}

// Each case stops the car being the target in another way; it is paid
// exactly once, for what was drained, and nothing drained goes unpaid.
TEST_F(LoaderTest, ACarIsSettledOnceWhenItStopsBeingTheTarget) {
  const int drained = 20;  // frames
  const int tons = static_cast<int>(std::trunc(Moved(drained) * 100.0f));
  enum class Way { LeavesWhileIdle, ReplacedByTheNextCar, PanelReopenedOverIt };
  for (Way way : {Way::LeavesWhileIdle, Way::ReplacedByTheNextCar, Way::PanelReopenedOverIt}) {
    SCOPED_TRACE(static_cast<int>(way));
    engine::Engine::Get().Reset();
    CargoFiller* unloader = Loader(false);
    WagonCargo* a = Car("A", {CargoType::Coal}, 100, 1);
    WagonCargo* b = Car("B", {CargoType::Coal}, 100, 1);
    Serve(unloader, a);
    Frames(drained, kDt);
    unloader->SetFilling(false);
    float left = 0;  // the fill at reopening
    switch (way) {
      case Way::LeavesWhileIdle:
        unloader->SetActive(false);  // the panel closes...
        Frames(10, kDt);
        Leave(unloader, a);  // ...and the car rolls out
        EXPECT_EQ(payments_, std::vector<int>{tons * 100});
        break;
      case Way::ReplacedByTheNextCar:
        Enter(unloader, b);  // before A's exit is seen
        EXPECT_EQ(payments_, std::vector<int>{tons * 100});
        Leave(unloader, a);  // no longer the target: nothing more
        unloader->SetFilling(true);
        RunUntilDone(unloader);
        EXPECT_EQ(payments_, (std::vector<int>{tons * 100, 100 * 100}));
        break;
      case Way::PanelReopenedOverIt:
        unloader->SetActive(false);
        Frames(10, kDt);
        unloader->SetActive(true);  // A stands there still
        EXPECT_EQ(payments_, std::vector<int>{tons * 100});
        left = a->cargoFill;
        EXPECT_FLOAT_EQ(unloader->FillAtEntry(), a->cargoFill);
        unloader->SetFilling(true);
        RunUntilDone(unloader);
        // The rest, from the fill at reopening.
        ASSERT_EQ(payments_.size(), 2u);
        EXPECT_EQ(payments_[1], static_cast<int>(std::trunc(left * 100.0f)) * 100);
        EXPECT_EQ(payments_[0] + payments_[1], 100 * 100);
        break;
    }
    Leave(unloader, a);
    Leave(unloader, b);
    const size_t paid = payments_.size();
    Frames(5, kDt);
    EXPECT_EQ(payments_.size(), paid);
  }
}

TEST_F(LoaderTest, ACarStandingWhenTheLoaderActivatesStartsFreshBookkeeping) {
  CargoFiller* unloader = Loader(false);
  WagonCargo* first = Car("First", {CargoType::Coal}, 100, 1);
  WagonCargo* second = Car("Second", {CargoType::Coal}, 100, 1);
  Frames(1, kDt);
  RecordPayments();
  unloader->SetActive(true);
  Enter(unloader, first);
  unloader->SetFilling(true);
  RunUntilDone(unloader);  // paid, and its paid mark must not carry over
  Leave(unloader, first);
  unloader->SetActive(false);
  Frames(10, kDt);
  second->SetCargoAmount(0.6f);
  Enter(unloader, second);  // rolls in while the panel is closed
  unloader->SetActive(true);
  unloader->SetFilling(true);
  RunUntilDone(unloader);
  EXPECT_EQ(payments_, (std::vector<int>{10000, 6000}));
}

TEST_F(LoaderTest, PaymentFaultsWarnOnceAndPayNothing) {
  struct Case {
    const char* what;
    bool receiver;
    float capacity;
    CargoType type;
    const char* warning;
  };
  const CargoType unknown = static_cast<CargoType>(12);
  const Case cases[] = {
      {"no cargo reciever", false, 100, CargoType::Coal, "has no cargo reciever"},
      {"a car of 0 t", true, 0, CargoType::Coal, "no capacity"},
      {"a car of NaN t", true, std::nanf(""), CargoType::Coal, "no capacity"},
      {"an unknown cargo type", true, 100, unknown, "not a known cargo type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    log_->Clear();
    CargoFiller* unloader = Loader(false, c.type, c.receiver);
    WagonCargo* a = Car("A", {c.type}, c.capacity, 1);
    WagonCargo* b = Car("B", {c.type}, c.capacity, 1);
    Frames(1, kDt);
    RecordPayments();
    unloader->SetActive(true);
    for (WagonCargo* car : {a, b}) {
      Enter(unloader, car);
      unloader->SetFilling(true);
      RunUntilDone(unloader);
      EXPECT_EQ(car->cargoFill, 0);
      EXPECT_FALSE(std::isnan(VehicleOf(car)->weight));
      Leave(unloader, car);
    }
    EXPECT_TRUE(payments_.empty());
    EXPECT_EQ(Warnings(c.warning), 1u);
  }
}

TEST_F(LoaderTest, ALoaderFillsAtItsSpeedAndStopsFull) {
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0);
  Frames(1, kDt);
  loader->SetActive(true);
  Enter(loader, car);
  loader->SetFilling(true);
  Frames(25, kDt);
  EXPECT_FLOAT_EQ(car->cargoFill, Moved(25));
  EXPECT_FLOAT_EQ(VehicleOf(car)->weight, 20 + Moved(25) * 100);
  RunUntilDone(loader);
  EXPECT_EQ(car->cargoFill, 1);
  EXPECT_FALSE(loader->canFill);
  EXPECT_LT(loader->MovedFraction(), 1.0f);  // the last, cut step is not counted
  Leave(loader, car);
  EXPECT_EQ(Warnings("cargo reciever"), 0u);  // a loader is not paid
}

TEST_F(LoaderTest, ACarRollingThroughAnIdleLoaderTakesItsCargoType) {
  CargoFiller* gravel = Loader(true, CargoType::Gravel, false);
  WagonCargo* car = Car("Car", {CargoType::Coal, CargoType::Gravel}, 100, 0.8f);
  WagonCargo* oil = Car("Tank", {CargoType::Oil}, 100, 0.8f);
  Frames(1, kDt);
  Enter(gravel, car);
  EXPECT_EQ(car->CurrentProfile()->type, CargoType::Gravel);
  EXPECT_EQ(car->cargoFill, 0);
  EXPECT_EQ(gravel->targetWagon.get(), car);
  Enter(gravel, oil);  // carries no gravel: ignored
  EXPECT_EQ(gravel->targetWagon.get(), car);
  EXPECT_FLOAT_EQ(oil->cargoFill, 0.8f);
}

TEST_F(LoaderTest, TheHoldButtonNeedsACarOfTheCargoAndReleasingStopsEverything) {
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  engine::GameObject* go = loader->gameObject();
  loader->fillingFX = engine::CreateGameObject("Fill FX", go->transform())->AddComponent<engine::ParticleSystem>();
  loader->blowFX = engine::CreateGameObject("Blow FX", go->transform())->AddComponent<engine::ParticleSystem>();
  loader->fillingSFX = go->AddComponent<engine::AudioSource>();
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0);
  Frames(1, kDt);
  EXPECT_FALSE(loader->blowFX->emissionEnabled);
  EXPECT_EQ(loader->fillingSFX->volume, 0);
  loader->SetActive(true);
  loader->SetFilling(true);  // no car
  EXPECT_FALSE(loader->isFilling);
  Enter(loader, car);
  loader->SetFilling(true);
  Frames(2, kDt);
  EXPECT_TRUE(loader->fillingFX->emissionEnabled);
  EXPECT_TRUE(loader->blowFX->emissionEnabled);
  EXPECT_TRUE(loader->fillingSFX->isPlaying());
  EXPECT_EQ(loader->fillingSFX->volume, 1);
  loader->SetFilling(false);
  const float fill = car->cargoFill;
  Frames(1, kDt);
  EXPECT_EQ(car->cargoFill, fill);
  EXPECT_FALSE(loader->fillingFX->emissionEnabled);
  EXPECT_FALSE(loader->blowFX->emissionEnabled);
  EXPECT_FALSE(loader->fillingSFX->isPlaying());
  EXPECT_EQ(loader->fillingSFX->volume, 0);
}

TEST_F(LoaderTest, DeactivationClearsAfterAFifthOfASecondUnlessReactivated) {
  CargoFiller* loader = Loader(true, CargoType::Coal, false);
  loader->blowFX = engine::CreateGameObject("Blow FX")->AddComponent<engine::ParticleSystem>();
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0);
  Frames(1, kDt);
  loader->SetActive(true);
  Enter(loader, car);
  loader->SetFilling(true);
  Frames(2, kDt);
  loader->SetActive(false);
  const float fill = car->cargoFill;
  Frames(1, kDt);
  EXPECT_EQ(car->cargoFill, fill);  // work stops at once
  EXPECT_TRUE(loader->blowFX->emissionEnabled);  // the effects wait for the routine
  Frames(4, kDt);
  EXPECT_FALSE(loader->blowFX->emissionEnabled);
  EXPECT_FALSE(loader->isFilling);

  // Opened again within the 0.2 s: it stays active.
  loader->SetActive(false);
  Frames(1, kDt);
  loader->SetActive(true);
  Frames(8, kDt);
  EXPECT_TRUE(loader->isActive);
}

TEST_F(LoaderTest, AutomaticModeFillsWhileItCan) {
  CargoFiller* unloader = Loader(false);
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 1);
  Frames(1, kDt);
  RecordPayments();
  unloader->autoFill = true;
  unloader->SetActive(true);
  Enter(unloader, car);
  RunUntilDone(unloader);
  EXPECT_EQ(car->cargoFill, 0);
  EXPECT_FALSE(unloader->isFilling);
  EXPECT_EQ(payments_, std::vector<int>{10000});
}

TEST_F(LoaderTest, TheViewRocksWhileItsCarIsDrained) {
  CargoFiller* unloader = Loader(false);
  unloader->activateSrvViewUnloading = true;
  WagonCargo* car = Car("Car", {CargoType::Coal}, 100, 0.1f);
  auto* view = car->gameObject()->AddComponent<SplineRailwayVehicleView>();
  VehicleOf(car)->srvView = view;
  Frames(1, kDt);
  unloader->SetActive(true);
  Enter(unloader, car);
  unloader->SetFilling(true);
  Frames(2, kDt);
  EXPECT_TRUE(view->isUnloading);
  RunUntilDone(unloader);
  EXPECT_FALSE(view->isUnloading);
}

}  // namespace
}  // namespace freighttest
