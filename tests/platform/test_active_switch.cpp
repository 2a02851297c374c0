// Switching objects on and off: a view that shows and hides its objects
// every frame must not allocate, also when an enable hook switches another
// object in the middle of it.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "runner/allocation_counter.h"

namespace {

// Switches `other` on while it is enabled and off when it is disabled.
class Switcher : public engine::Component {
  ENGINE_COMPONENT(Switcher, engine::Component, "Tests.Switcher")
 public:
  engine::Ref<engine::GameObject> other;  // no unit: switched along with this one
  int enables = 0;  // no unit
  void OnEnable() override {
    ++enables;
    if (other) other->SetActive(true);
  }
  void OnDisable() override {
    if (other) other->SetActive(false);
  }
};

}  // namespace

ENGINE_REGISTER(Switcher) { t.Field("enables", &Switcher::enables); }

namespace {

class ActiveSwitch : public enginetest::EngineTest {};

TEST_F(ActiveSwitch, ShowingAndHidingAllocatesNothingOnceTheListsHaveGrown) {
  engine::GameObject* a = engine::CreateGameObject("A");
  for (int i = 0; i < 5; ++i) engine::CreateGameObject("Child", a->transform());
  engine::GameObject* b = engine::CreateGameObject("B");
  for (int i = 0; i < 3; ++i) engine::CreateGameObject("Child", b->transform());
  auto* switcher = engine::CreateGameObject("Switch", a->transform())->AddComponent<Switcher>();
  switcher->other = b;
  Frames(1);
  a->SetActive(false);  // grows the lists: A's subtree, and B's one level down
  a->SetActive(true);
  EXPECT_TRUE(b->activeSelf());

  const long before = runnertest::Allocations();
  for (int i = 0; i < 100; ++i) {
    a->SetActive(false);
    a->SetActive(true);
  }
  EXPECT_EQ(runnertest::Allocations() - before, 0);
  EXPECT_EQ(switcher->enables, 102);
  EXPECT_TRUE(b->activeInHierarchy());
  a->SetActive(false);
  EXPECT_FALSE(b->activeSelf());  // the nested switch still took effect
}

}  // namespace
