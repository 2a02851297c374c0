// Hook order, activation, deferred destruction, searches and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "test_components.h"

using namespace engine;
using enginetest::Calls;
using enginetest::Manager;
using enginetest::Passive;
using enginetest::Recorder;

namespace {

class EngineCore : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Calls().clear();
  }
  // The calls without fixed steps, whose number depends on the frame times.
  static std::vector<std::string> PerFrame() {
    std::vector<std::string> out;
    for (auto& c : Calls())
      if (c.find(":FixedUpdate") == std::string::npos) out.push_back(c);
    return out;
  }
  static size_t IndexOf(const std::string& call) {
    auto& c = Calls();
    auto it = std::find(c.begin(), c.end(), call);
    return it == c.end() ? SIZE_MAX : static_cast<size_t>(it - c.begin());
  }
};

const char* kTwoObjects = R"({"name": "Two", "objects": [
  {"name": "A", "components": [{"type": "Tests.Recorder"}]},
  {"name": "B", "components": [{"type": "Tests.Recorder"}],
   "children": [{"name": "C", "active": false, "components": [{"type": "Tests.Recorder"}]}]}
]})";

TEST_F(EngineCore, SceneLoadWakesAndEnablesEverythingBeforeAnyStart) {
  Write("two.json", kTwoObjects);
  Load("two.json");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
  Frames(1, 0.02f);
  // Start before the first per-frame hooks, fixed step before Update.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "B:Start",
                                               "A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update",
                                               "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(EngineCore, InactiveObjectWakesWhenFirstActivated) {
  Write("two.json", kTwoObjects);
  Load("two.json");
  Frames(2);
  EXPECT_EQ(IndexOf("C:Awake"), SIZE_MAX);
  GameObject* c = FindObjectsOfType<Recorder>(true).back()->gameObject();
  ASSERT_EQ(c->name(), "C");
  Calls().clear();
  c->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
  Frames(1);
  EXPECT_LT(IndexOf("C:Start"), IndexOf("C:Update"));
  EXPECT_LT(IndexOf("B:Update"), IndexOf("C:Update"));
}

TEST_F(EngineCore, PerFrameHooksOnlyForEnabledComponentsOfActiveObjects) {
  Write("two.json", kTwoObjects);
  Load("two.json");
  Frames(1);
  auto recs = FindObjectsOfType<Recorder>();
  ASSERT_EQ(recs.size(), 2u);
  recs[0]->SetEnabled(false);
  recs[1]->gameObject()->SetActive(false);
  Calls().clear();
  Frames(3);
  EXPECT_TRUE(Calls().empty()) << Calls().front();
  recs[0]->SetEnabled(true);
  EXPECT_EQ(Calls(), std::vector<std::string>{"A:OnEnable"});
}

TEST_F(EngineCore, DisabledComponentWakesButStartsOnlyOnceEnabled) {
  Write("s.json", R"({"objects": [{"name": "D", "components": [{"type": "Tests.Recorder", "enabled": false}]}]})");
  Load("s.json");
  Frames(2);
  EXPECT_EQ(Calls(), std::vector<std::string>{"D:Awake"});
  FindObjectOfType<Recorder>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(PerFrame(), (std::vector<std::string>{"D:Awake", "D:OnEnable", "D:Start", "D:Update", "D:LateUpdate"}));
}

TEST_F(EngineCore, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject* a = CreateGameObject("A");
  auto* rec = a->AddComponent<Recorder>();
  GameObject* child = CreateGameObject("Child", a->transform());
  Ref<Recorder> ref(rec);
  Ref<GameObject> childRef(child);
  Frames(1);
  Destroy(a);
  EXPECT_TRUE(ref);  // still there for the rest of the frame
  Calls().clear();
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_EQ(ref.get(), nullptr);
  // It ran this frame, then was disabled and destroyed.
  EXPECT_EQ(PerFrame(), (std::vector<std::string>{"A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
  EXPECT_TRUE(FindObjectsOfType<Recorder>(true).empty());
  Destroy(ref.get());  // absent: nothing happens
  Destroy(childRef.get());
  Frames(1);
}

TEST_F(EngineCore, DestroyingOneComponentKeepsTheObject) {
  GameObject* a = CreateGameObject("A");
  auto* rec = a->AddComponent<Recorder>();
  auto* passive = a->AddComponent<Passive>();
  Destroy(rec);
  Frames(1);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponent<Passive>(), passive);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 0u);
}

TEST_F(EngineCore, DelayedDestroyWaitsScaledTime) {
  GameObject* a = CreateGameObject("A");
  Ref<GameObject> ref(a);
  Destroy(a, 0.5f);
  Frames(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(ref);
  Frames(6, 0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(EngineCore, SearchesFollowCreationOrderAndActivity) {
  Write("s.json", R"({"objects": [
    {"name": "P", "components": [{"type": "Tests.Passive"}], "children": [
      {"name": "Q", "active": false, "components": [{"type": "Tests.Passive"}]},
      {"name": "R", "components": [{"type": "Tests.Passive"}, {"type": "Tests.Passive"}]}]},
    {"name": "S", "components": [{"type": "Tests.Passive"}]}]})");
  Load("s.json");
  auto names = [](const std::vector<Passive*>& v) {
    std::vector<std::string> out;
    for (auto* p : v) out.push_back(p->name());
    return out;
  };
  EXPECT_EQ(names(FindObjectsOfType<Passive>()), (std::vector<std::string>{"P", "R", "R", "S"}));
  EXPECT_EQ(names(FindObjectsOfType<Passive>(true)), (std::vector<std::string>{"P", "Q", "R", "R", "S"}));
  GameObject* p = FindGameObject("P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(names(p->GetComponentsInChildren<Passive>()), (std::vector<std::string>{"P", "R", "R"}));
  EXPECT_EQ(names(p->GetComponentsInChildren<Passive>(true)), (std::vector<std::string>{"P", "Q", "R", "R"}));
  Transform* r = p->transform()->Find("R");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->gameObject()->GetComponentInParent<Passive>(), r->gameObject()->GetComponent<Passive>());
  r->gameObject()->GetComponent<Passive>();
  EXPECT_EQ(FindGameObject("Q"), nullptr);  // inactive objects are not found by name
  // Every component is also found through its base type.
  EXPECT_EQ(FindObjectsOfType<Component>(true).size(), 5u + 4u);  // five passives, four transforms
}

TEST_F(EngineCore, SceneLoadKeepsPersistentObjectAndEmptiesSingleton) {
  Write("scenes.json", R"({"scenes": ["one.json", "two.json"]})");
  Write("one.json", R"({"name": "One", "objects": [{"name": "Mgr", "components": [{"type": "Tests.Manager"}]}]})");
  Write("two.json", R"({"name": "Two", "objects": [{"name": "Other"}]})");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow(0, &error)) << error;
  ASSERT_TRUE(Manager::instance);
  GameObject* kept = CreateGameObject("Kept");
  kept->AddComponent<Recorder>();
  DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef(kept);

  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "One");  // at the end of the frame
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
  EXPECT_FALSE(Manager::instance);  // the unloaded scene's manager reads as empty
  EXPECT_TRUE(keptRef);
  EXPECT_NE(FindGameObject("Other"), nullptr);
  EXPECT_EQ(FindGameObject("Mgr"), nullptr);
}

TEST_F(EngineCore, AsyncLoadCompletesOnALaterFrame) {
  Write("scenes.json", R"({"scenes": ["one.json", "two.json"]})");
  Write("one.json", R"({"objects": [{"name": "First"}]})");
  Write("two.json", R"({"objects": [{"name": "Second"}]})");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow(0, &error)) << error;
  auto op = SceneManager::LoadSceneAsync(1);
  int completed = 0;
  op->completed.AddListener(nullptr, [&] { ++completed; });
  Frames(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(FindGameObject("First"), nullptr);
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(completed, 1);
  EXPECT_NE(FindGameObject("Second"), nullptr);
}

TEST_F(EngineCore, BadSceneLeavesTheCurrentSceneAndNothingHalfLoaded) {
  Write("good.json", R"({"objects": [{"name": "Good", "components": [{"type": "Tests.Recorder"}]}]})");
  Write("bad.json", R"({"objects": [{"name": "Fine", "components": [{"type": "Tests.Recorder"}]},
                                     {"name": "Broken", "components": [{"type": "Tests.Recorder", "fields": {"speed": "fast"}}]}]})");
  Load("good.json");
  Calls().clear();
  std::string error = LoadError("bad.json");
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Broken"), std::string::npos) << error;
  EXPECT_NE(error.find("speed"), std::string::npos) << error;
  EXPECT_NE(error.find("expected a number"), std::string::npos) << error;
  EXPECT_TRUE(Calls().empty());  // no hook of the bad file ran
  EXPECT_NE(FindGameObject("Good"), nullptr);
  EXPECT_EQ(FindGameObject("Fine"), nullptr);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(EngineCore, ObjectCreatedDuringPlayWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  Write("t/thing.json", R"({"name": "Thing", "components": [{"type": "Tests.Recorder", "fields": {"number": 7}}]})");
  auto asset = LoadTemplate("t/thing.json");
  Frames(1);
  GameObject* go = InstantiateTemplate(*asset, Vector3{1, 2, 3}, Quaternion::identity());
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Thing:Awake", "Thing:OnEnable"}));
  auto* rec = go->GetComponent<Recorder>();
  EXPECT_EQ(rec->number, 7);
  rec->number = 8;  // the creator sets it up before its start hook
  EXPECT_FALSE(rec->started());
  Frames(1);
  EXPECT_EQ(PerFrame()[2], "Thing:Start");
  EXPECT_EQ(PerFrame()[3], "Thing:Update");
  EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
  // The template's own copy is untouched and outside the scene.
  EXPECT_EQ(asset->root->GetComponent<Recorder>()->number, 7);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(EngineCore, ComponentTextFormNamesObjectAndFullType) {
  GameObject* go = CreateGameObject("Loco");
  auto* rec = go->AddComponent<Recorder>();
  EXPECT_EQ(rec->ToString(), "Loco (Tests.Recorder)");
  Log::Info("hello", rec);
  ASSERT_FALSE(log_->entries.empty());
  EXPECT_EQ(log_->entries.back().context, "Loco (Tests.Recorder)");
}

TEST_F(EngineCore, StaticEventListenersDieWithTheirOwner) {
  static Event<int> shared;  // outlives scenes, like a static store's event
  int total = 0;
  for (int load = 0; load < 5; ++load) {
    GameObject* go = CreateGameObject("Panel");
    auto* rec = go->AddComponent<Recorder>();
    shared.AddListener(rec, [&total](int v) { total += v; });
    shared.Invoke(1);
    Destroy(go);
    Frames(1);
  }
  EXPECT_EQ(total, 5);  // each listener ran once and only while its owner lived
  EXPECT_EQ(shared.ListenerCount(), 0u);
  shared.Invoke(100);
  EXPECT_EQ(total, 5);
}

TEST_F(EngineCore, TransformHierarchyKeepsWorldPoseOnReparent) {
  GameObject* parent = CreateGameObject("Parent");
  parent->transform()->SetPosition(Vector3{10, 0, 0});
  parent->transform()->SetEulerAngles(Vector3{0, 90, 0});
  GameObject* child = CreateGameObject("Child");
  child->transform()->SetPosition(Vector3{10, 0, 5});
  child->transform()->SetParent(parent->transform(), true);
  EXPECT_NEAR(child->transform()->position().z, 5, 1e-4);
  EXPECT_NEAR(child->transform()->localPosition().x, -5, 1e-4);  // +90 yaw turns +z to +x
  EXPECT_NEAR(child->transform()->localPosition().z, 0, 1e-4);
  child->transform()->SetParent(nullptr, false);
  EXPECT_NEAR(child->transform()->position().x, -5, 1e-4);  // local values kept instead
  // Deactivating the parent makes the child inactive in the hierarchy.
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(EngineCore, FixedStepsFollowTheAccumulator) {
  GameObject* go = CreateGameObject("F");
  go->AddComponent<Recorder>();
  Frames(1, 0.05f);  // start-up frame: 2 steps of 0.02 and 0.01 left over
  auto fixedCount = [] { return std::count(Calls().begin(), Calls().end(), std::string("F:FixedUpdate")); };
  EXPECT_EQ(fixedCount(), 2);
  Frames(1, 0.01f);
  EXPECT_EQ(fixedCount(), 3);
  Time::SetTimeScale(0);
  Frames(10, 0.05f);
  EXPECT_EQ(fixedCount(), 3);  // no scaled time, no fixed steps
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
}

// A stalled frame advances scaled time by the cap only and runs only the
// fixed steps that fit in it; real time still advances in full.
TEST_F(EngineCore, LongFrameIsCutToTheMaximumDeltaTime) {
  auto fixedCount = [] { return std::count(Calls().begin(), Calls().end(), std::string("F:FixedUpdate")); };
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3);
  struct Case {
    float limit;  // s, 0 for the default
    float dt;     // s
    long steps;   // fixed steps the frame runs, from an empty accumulator
  };
  const Case cases[] = {
      {0, 1.0f / 3, 16},                       // at the cap: as before
      {0, 10, 16},                             // 1/3 s of 0.02 s steps
      {0, std::numeric_limits<float>::infinity(), 16},
      {0.1f, 5, 5},
      {0.1f, 0.05f, 2},                        // below the cap: untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " s cap, " << c.dt << " s frame");
    Engine::Get().Reset();
    Calls().clear();
    CreateGameObject("F")->AddComponent<Recorder>();
    if (c.limit > 0) Time::SetMaximumDeltaTime(c.limit);
    const float cap = Time::maximumDeltaTime();
    Engine::Get().Step(c.dt);  // not Frames: it lifts the cap
    EXPECT_EQ(fixedCount(), c.steps);
    EXPECT_FLOAT_EQ(Time::deltaTime(), std::min(c.dt, cap));
    EXPECT_FLOAT_EQ(Time::time(), std::min(c.dt, cap));
    EXPECT_EQ(Time::unscaledDeltaTime(), c.dt);
    EXPECT_EQ(Time::realtimeSinceStartup(), c.dt);
  }
  Time::SetMaximumDeltaTime(0);
  Time::SetMaximumDeltaTime(-1);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.1f);  // nonsense limits are ignored
  Engine::Get().Reset();
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3);
}

}  // namespace

namespace {

// Runs a test's own code from its per-frame hook, after logging the call.
class Switcher : public Component {
  ENGINE_COMPONENT(Switcher, Component, "Tests.EngineSwitcher")
 public:
  std::function<void()> onUpdate;
  void Update() override {
    Calls().push_back(name() + ":Update");
    if (onUpdate) onUpdate();
  }
};

}  // namespace

ENGINE_REGISTER(Switcher) {}

namespace {

// The per-frame hooks of one phase see what an earlier hook of that phase
// switched: a component switched off later in the order is skipped, one
// switched on (started before) later in the order runs in the same phase,
// and one earlier in the order runs from the next frame on.
TEST_F(EngineCore, HookSeesSwitchesMadeEarlierInTheSamePhase) {
  auto add = [](const char* name) { return CreateGameObject(name)->AddComponent<Recorder>(); };
  Recorder* early = add("Early");
  auto* sw = CreateGameObject("S")->AddComponent<Switcher>();
  Recorder* off = add("Off");
  Recorder* on = add("On");
  Recorder* hidden = add("Hidden");
  Recorder* shown = add("Shown");
  Frames(1);
  early->SetEnabled(false);
  on->SetEnabled(false);
  shown->gameObject()->SetActive(false);
  sw->onUpdate = [&] {
    early->SetEnabled(true);
    off->SetEnabled(false);
    on->SetEnabled(true);
    hidden->gameObject()->SetActive(false);
    shown->gameObject()->SetActive(true);
  };
  Calls().clear();
  Frames(1);
  const std::vector<std::string> updates = [] {
    std::vector<std::string> out;
    for (auto& c : Calls())
      if (c.ends_with(":Update")) out.push_back(c);
    return out;
  }();
  EXPECT_EQ(updates, (std::vector<std::string>{"S:Update", "On:Update", "Shown:Update"}));
  sw->onUpdate = nullptr;
  Calls().clear();
  Frames(1);
  EXPECT_EQ(PerFrame(), (std::vector<std::string>{"Early:Update", "S:Update", "On:Update", "Shown:Update",
                                                  "Early:LateUpdate", "On:LateUpdate", "Shown:LateUpdate"}));
}

// Destroyed in the middle of the list, a component leaves the hooks of the
// others in order; one added after it runs once started.
TEST_F(EngineCore, HooksKeepTheirOrderAcrossDestruction) {
  auto add = [](const char* name) { return CreateGameObject(name)->AddComponent<Recorder>(); };
  add("A");
  Recorder* b = add("B");
  add("C");
  Destroy(b->gameObject());
  Frames(1);
  add("D");
  Calls().clear();
  Frames(1);
  EXPECT_EQ(PerFrame(), (std::vector<std::string>{"D:Start", "A:Update", "C:Update", "D:Update", "A:LateUpdate",
                                                  "C:LateUpdate", "D:LateUpdate"}));
}

// A cached look-up reads what its reference reads: set, set again,
// destroyed, cleared.
TEST_F(EngineCore, RefCacheReadsAsItsReference) {
  Recorder* a = CreateGameObject("A")->AddComponent<Recorder>();
  Recorder* b = CreateGameObject("B")->AddComponent<Recorder>();
  Ref<Recorder> ref;
  RefCache<Recorder> cache;
  EXPECT_EQ(cache.Get(ref), nullptr);
  ref = a;
  EXPECT_EQ(cache.Get(ref), a);
  ref = b;
  EXPECT_EQ(cache.Get(ref), b);
  Destroy(b->gameObject());
  EXPECT_EQ(cache.Get(ref), b);  // until the end of the frame
  Frames(1);
  EXPECT_EQ(cache.Get(ref), nullptr);
  ref = a;
  EXPECT_EQ(cache.Get(ref), a);
  ref = nullptr;
  EXPECT_EQ(cache.Get(ref), nullptr);
}

}  // namespace
