#pragma once
// The engine: the live scene objects, the frame loop, searches, creation and
// destruction. One engine per process, reached through Engine::Get() or the
// free functions below.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {

class TemplateAsset;

class Engine {
 public:
  static Engine& Get();

  // Runs one frame whose real duration is unscaledDt seconds:
  // main-thread queue, pending start hooks, fixed steps (fixed-step hooks,
  // then each physics phase), per-frame hooks, routines, after-frame hooks,
  // end-of-frame routines, deferred destruction, scene loads.
  void Step(float unscaledDt);

  // Destroys every object at once (running their disable and destroy
  // hooks), stops every routine and resets time; tests start from here.
  void Reset();

  // Creation. Objects made by a loader are built detached (no hooks) and
  // handed over here; wake and enable hooks run at once for those active in
  // the hierarchy, start hooks before their first per-frame hook.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  void Commit(std::vector<std::unique_ptr<GameObject>> objects, bool runHooks = true);

  // Deferred to the end of the frame; an absent or already destroyed object
  // is ignored. With a delay, at the end of the first frame at least that
  // many scaled seconds later.
  void Destroy(Object* object, float delay = 0);
  void DontDestroyOnLoad(GameObject* object);

  // Every object of the scene in creation order (roots and children).
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;

  // Physics and other layers hook into the fixed step here; called after
  // the fixed-step hooks in registration order.
  void AddFixedPhase(std::function<void()> phase);
  // Called at the end of each frame after destruction, e.g. by the scene
  // manager to run a requested load.
  void AddEndOfFramePhase(std::function<void()> phase);
  // Called by Reset so layers can drop their state.
  void AddResetHandler(std::function<void()> handler);

  // Unloads every object not kept across loads; used by scene loads.
  void DestroyScene();
  int NewSceneSerial() { return ++sceneSerial_; }
  int currentSceneSerial() const { return sceneSerial_; }

  // Internal: used by components and game objects.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineHandle handle);
  void StopAllRoutines(Component* owner);
  uint64_t StartChildRoutine(Routine routine);
  bool RoutineAlive(uint64_t id) const;
  size_t RoutineCount() const;
  bool inEndOfFrame() const { return inEndOfFrame_; }
  // True while Step runs; work requested between frames belongs to the next.
  bool inFrame() const { return inFrame_; }
  void OnComponentEnabledChanged(Component* c);
  void OnActiveChanged(GameObject* go);
  // Rereads whether c's per-frame, after-frame and fixed-step hooks run;
  // called whenever its started, enabled or active state changes.
  void RefreshHookFlags(Component* c);
  Component* AddComponentLive(GameObject* go, const TypeInfo& type);

  struct Clock {
    // s since start or Reset: scaled, unscaled, real, and of the fixed steps run
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    // s, except timeScale: a factor, scaled s per real s
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3;  // s: the most scaled time one frame advances
    double fixedAccumulator = 0;  // s of scaled time not yet run as fixed steps
    int frameCount = 0;  // no unit: frames begun so far
    bool inFixedStep = false;  // no unit
  };
  Clock clock;  // no unit

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  Engine();
  ~Engine();

  void Register(GameObject* go);
  void RegisterComponent(Component* c);
  void DestroyRoots(bool keepPersistent);
  void RunAwakeAndEnable(GameObject* go);
  void QueueStart(Component* c);
  void RunPendingStarts();
  // One list per dispatched hook, in creation order, with a dense run flag
  // per entry so that the frame loop reads neither the component nor its
  // object for an entry that does not run.
  struct HookList {
    std::vector<Component*> components;  // no unit: every live component with this hook
    std::vector<uint8_t> runs;  // no unit: 1 while the component is started, enabled and active
  };
  void Dispatch(HookList& list, void (Component::*hook)());
  void CompactHookList(HookList& list, int index);
  void ResumeRoutines(bool endOfFrame);
  bool ResumeOne(size_t index);
  void ProcessDestroyQueue();
  void DestroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components);
  // Appends `go` and its descendants, parents first; `Out` is GameObject* or Ref<GameObject>.
  template <class Out>
  void CollectSubtree(GameObject* go, std::vector<Out>& out);
  void CompactAfterDestruction();
  void Deactivated(GameObject* go);

  struct RoutineEntry {
    uint64_t id = 0;  // no unit: 0 never names a routine
    Routine::Handle handle;  // no unit
    Component* owner = nullptr;  // no unit: stopped with its owner
    bool stopped = false;  // no unit: removed once no routine runs
    bool awaited = false;  // no unit: started by a routine that waits for it
  };

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, null when freed; no unit
  size_t deadObjects_ = 0;  // no unit: freed entries of objects_ since the last compaction
  HookList hookLists_[3];  // no unit: per-frame, after-frame and fixed-step, in that order
  std::vector<Ref<Component>> startQueue_;  // no unit: components waiting for their start hook
  std::vector<RoutineEntry> routines_;  // no unit: in start order
  std::vector<uint64_t> runningRoutines_;  // no unit: ids of the routines resuming now, innermost last
  uint64_t nextRoutineId_ = 1;  // no unit
  std::vector<Ref<Object>> destroyQueue_;  // no unit: destroyed at the end of the frame
  struct DelayedDestroy {
    Ref<Object> object;  // no unit
    double at;  // s of scaled time at which the object goes
  };
  std::vector<DelayedDestroy> delayedDestroys_;  // no unit
  std::vector<std::function<void()>> fixedPhases_, endOfFramePhases_, resetHandlers_;  // no unit
  bool inEndOfFrame_ = false;  // no unit
  bool inFrame_ = false;  // no unit
  int sceneSerial_ = 0;  // no unit: load serial of the current scene
  std::vector<const TypeInfo*> typesWithDeaths_;  // no unit: types whose instance lists need pruning
  // no unit: cache of the subtree lists of OnActiveChanged, one per nesting
  // level, kept so that switching objects on and off allocates nothing
  std::deque<std::vector<Ref<GameObject>>> activeScratch_;
  size_t activeScratchDepth_ = 0;  // no unit: levels of OnActiveChanged now running
};

// ---- free functions over the one engine ----

inline GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) {
  return Engine::Get().CreateGameObject(std::move(name), parent);
}
inline void Destroy(Object* object, float delay = 0) { Engine::Get().Destroy(object, delay); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Get().DontDestroyOnLoad(object); }

// Every component of type T (or a subtype) on objects active in the
// hierarchy, or on every live object with includeInactive; in creation
// order, and on one object in component order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  const TypeInfo& type = T::StaticType();
  std::vector<T*> out;
  out.reserve(type.instances.size());
  for (Component* c : type.instances) {
    if (!c) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    out.push_back(static_cast<T*>(c));
  }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : T::StaticType().instances)
    if (c && (includeInactive || c->gameObject()->activeInHierarchy())) return static_cast<T*>(c);
  return nullptr;
}
// The first object active in the hierarchy with this name (creation order).
GameObject* FindGameObject(std::string_view name);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace engine
