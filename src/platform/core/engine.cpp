/*
 * Holds the scene objects and drives them frame by frame. Step advances the clock, starts waiting
 * components, runs fixed steps and per-frame hooks, resumes routines and finally destroys what was
 * queued. Objects enter through Commit, which lists their components by type and by hook before it
 * wakes them. They leave through DestroyNow, which runs their last hooks while everything is still
 * reachable, then clears the handles, prunes the lists and frees the memory. Hooks and routines
 * may call back into the engine, so work queues are swapped out before they are walked, and loops
 * over lists that can grow go by index.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/core/time.h"

namespace engine {

Engine& Engine::Get() {
  static Engine* engine = new Engine();  // never destroyed: statics may outlive main
  return *engine;
}

Engine::Engine() = default;
Engine::~Engine() = default;

// ---- time ----

namespace Time {
// Inside a fixed step this gives the step length, so the same movement code works from a
// fixed-step hook and a per-frame one.
float deltaTime() {
  auto& c = Engine::Get().clock;
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float unscaledDeltaTime() { return Engine::Get().clock.unscaledDeltaTime; }
float time() { return static_cast<float>(Engine::Get().clock.time); }
float unscaledTime() { return static_cast<float>(Engine::Get().clock.unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(Engine::Get().clock.realtime); }
float timeScale() { return Engine::Get().clock.timeScale; }
void SetTimeScale(float scale) { Engine::Get().clock.timeScale = scale < 0 ? 0 : scale; }
float fixedDeltaTime() { return Engine::Get().clock.fixedDeltaTime; }
// A step of zero or less is ignored and the old one stays: the catch-up loop in Step subtracts
// this value until too little is left, so zero would never let it end.
void SetFixedDeltaTime(float step) {
  if (step > 0) Engine::Get().clock.fixedDeltaTime = step;
}
float maximumDeltaTime() { return Engine::Get().clock.maximumDeltaTime; }
void SetMaximumDeltaTime(float limit) {
  if (limit > 0) Engine::Get().clock.maximumDeltaTime = limit;
}
float fixedTime() { return static_cast<float>(Engine::Get().clock.fixedTime); }
int frameCount() { return Engine::Get().clock.frameCount; }
bool inFixedTimeStep() { return Engine::Get().clock.inFixedStep; }
}  // namespace Time

// ---- frame loop ----

void Engine::Step(float unscaledDt) {
  // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 just as a
  // negative duration does.
  if (!(unscaledDt >= 0)) unscaledDt = 0;
  inFrame_ = true;
  clock.frameCount++;
  clock.unscaledDeltaTime = unscaledDt;
  clock.deltaTime = unscaledDt * clock.timeScale;
  // A stalled or absurdly long frame would otherwise run an unbounded number
  // of fixed steps to catch up; past the cap that time is dropped instead.
  if (clock.deltaTime > clock.maximumDeltaTime) clock.deltaTime = clock.maximumDeltaTime;
  // Scaled time uses the capped delta, the other two clocks the full duration. With the default
  // cap and scale, a 1 s frame adds 1/3 s here and 1 s to each of the others.
  clock.time += clock.deltaTime;
  clock.unscaledTime += unscaledDt;
  clock.realtime += unscaledDt;

  MainThread::RunPending();
  RunPendingStarts();

  clock.fixedAccumulator += clock.deltaTime;
  // A small tolerance so that a frame exactly one step long runs one step
  // despite rounding in the accumulator.
  const double eps = 1e-7;
  // With a 0.02 s step and a 0.05 s frame on an empty accumulator, two steps run and about 0.01 s
  // is carried to the next frame. A short frame may run no step at all.
  while (clock.fixedAccumulator + eps >= clock.fixedDeltaTime) {
    clock.fixedAccumulator -= clock.fixedDeltaTime;
    clock.fixedTime += clock.fixedDeltaTime;
    clock.inFixedStep = true;
    Dispatch(hookLists_[2], &Component::FixedUpdate);
    for (size_t i = 0; i < fixedPhases_.size(); ++i) fixedPhases_[i]();
    clock.inFixedStep = false;
    // Components queued by the fixed-step hooks or phases start here, before the next fixed step
    // or the per-frame hooks. The flag is already down, so their start hooks read the frame's
    // delta.
    RunPendingStarts();
  }
  // The tolerance can let a step run slightly early and leave a tiny negative remainder.
  if (clock.fixedAccumulator < 0) clock.fixedAccumulator = 0;

  Dispatch(hookLists_[0], &Component::Update);
  ResumeRoutines(false);
  Dispatch(hookLists_[1], &Component::LateUpdate);
  // A routine that waits for the end of the frame reads this flag to tell whether this frame's
  // pass is still to come.
  inEndOfFrame_ = true;
  ResumeRoutines(true);
  inEndOfFrame_ = false;
  ProcessDestroyQueue();
  for (size_t i = 0; i < endOfFramePhases_.size(); ++i) endOfFramePhases_[i]();
  // The first pass frees objects before the phases run; this one takes what the phases themselves
  // asked to destroy, so that it does not linger into the next frame.
  ProcessDestroyQueue();
  inFrame_ = false;
}

void Engine::Dispatch(HookList& list, void (Component::*hook)()) {
  // Components added meanwhile have not started. A hook may switch others
  // on or off, so each flag is read when its turn comes; the lists may grow
  // (and move) but never shrink during a frame's hooks.
  const size_t n = list.components.size();
  // The components lie apart in memory: fetching entries ahead hides most
  // of the wait for the first lines of each (the engine's part and the
  // first fields of the type's own), and once those have arrived, for its
  // transform, which most hooks move or read.
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < n; ++i) {
    // At i = 0 this fetches entry 8, and the line below the transform of entry 4. Reading that
    // transform pointer touches the component itself, which by then was fetched four turns
    // earlier, except for the first few entries.
    if (i + 2 * kAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(list.components[i + 2 * kAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    if (i + kAhead < n) __builtin_prefetch(list.components[i + kAhead]->transform_);
    if (list.runs[i]) (list.components[i]->*hook)();
  }
}

// Keeps the dense flags that Dispatch reads in step with the component's state. A component that
// is not in a hook list has no valid slot, hence the early return.
void Engine::RefreshHookFlags(Component* c) {
  if (!c->hookLists_) return;
  const uint8_t run = c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_;
  for (int k = 0; k < 3; ++k)
    if (c->hookLists_ & (1u << k)) hookLists_[k].runs[c->hookSlots_[k]] = run;
}

// Packs the list in place and keeps its order. With A, B, C and B dying, C moves from slot 2 to
// slot 1, and its stored slot must follow or RefreshHookFlags would write another component's
// flag. It reads the dying components, so it has to run before they are freed.
void Engine::CompactHookList(HookList& list, int index) {
  size_t out = 0;
  for (size_t i = 0; i < list.components.size(); ++i) {
    Component* c = list.components[i];
    if (c->destroying_) {
      c->hookLists_ = static_cast<uint8_t>(c->hookLists_ & ~(1u << index));
      continue;
    }
    list.components[out] = c;
    list.runs[out] = list.runs[i];
    c->hookSlots_[index] = static_cast<uint32_t>(out);
    ++out;
  }
  list.components.resize(out);
  list.runs.resize(out);
}

// Start hooks may queue further components. Those land in the emptied queue and are taken by the
// next turn of the outer loop, so whole chains start within one call.
void Engine::RunPendingStarts() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so that a component skipped now because it is inactive can be
      // queued again when it is switched on.
      c->startQueued_ = false;
      if (c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      RefreshHookFlags(c);
      c->Start();
    }
  }
}

// The two flags keep a component from being queued twice and from starting again after it has been
// disabled and enabled.
void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

// ---- creation ----

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = go.get();
  // The parent is set before the commit, because Commit derives the object's activity from it.
  if (parent) raw->transform()->SetParent(parent, false);
  std::vector<std::unique_ptr<GameObject>> batch;
  batch.push_back(std::move(go));
  Commit(std::move(batch));
  return raw;
}

void Engine::Register(GameObject* go) {
  go->live_ = true;
  Object::NoteHierarchyChange();
  // An object that already carries a serial keeps it; the others take that of the current scene.
  if (go->sceneSerial_ == 0) go->sceneSerial_ = sceneSerial_;
  for (auto& up : go->components_) RegisterComponent(up.get());
}

void Engine::RegisterComponent(Component* c) {
  // The component is listed under its own type and every base type, which is what lets a search
  // for a base type find it without walking the scene.
  for (const TypeInfo* t = &c->GetType(); t; t = t->base) t->instances.push_back(c);
  const unsigned hooks = c->GetType().hooks;
  // This order fixes the meaning of the hook list indices: 0 per-frame, 1 after-frame, 2
  // fixed-step. Step relies on the same numbers.
  const unsigned bits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
  const uint8_t run = c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_;
  for (int k = 0; k < 3; ++k) {
    if (!(hooks & bits[k])) continue;
    HookList& list = hookLists_[k];
    c->hookSlots_[k] = static_cast<uint32_t>(list.components.size());
    c->hookLists_ = static_cast<uint8_t>(c->hookLists_ | (1u << k));
    list.components.push_back(c);
    list.runs.push_back(run);
  }
}

void Engine::Commit(std::vector<std::unique_ptr<GameObject>> objects, bool runHooks) {
  // Wake hooks may create objects and so make objects_ grow; this separate list stays fixed while
  // they run.
  std::vector<GameObject*> order;
  order.reserve(objects.size());
  for (auto& up : objects) {
    GameObject* go = up.get();
    Register(go);
    go->slot_ = objects_.size();
    order.push_back(go);
    objects_.push_back(std::move(up));
  }
  // Activity is settled for the whole batch before the first hook runs, so a wake hook can already
  // find and query the other objects of its batch.
  for (GameObject* go : order) {
    Transform* p = go->transform()->parent();
    if (!p || p->gameObject()->live_) {
      // A root of this batch: its activity follows its (live) parent.
      bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
      go->UpdateActiveInHierarchy(parentActive);
    }
  }
  if (!runHooks) return;
  for (GameObject* go : order) RunAwakeAndEnable(go);
}

Component* Engine::AddComponentLive(GameObject* go, const TypeInfo& type) {
  std::unique_ptr<Component> up = type.create();
  Component* c = up.get();
  c->gameObject_ = go;
  c->transform_ = go->transform();
  go->components_.push_back(std::move(up));
  ++go->componentsVersion_;
  RegisterComponent(c);
  // On an inactive object nothing runs yet; RunAwakeAndEnable catches up when the object is
  // switched on.
  if (go->activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    // Asked again after the wake hook, which may have disabled the component or switched off its
    // object.
    if (c->enabled_ && go->activeInHierarchy_ && !c->destroying_) {
      c->enableCalled_ = true;
      c->OnEnable();
      QueueStart(c);
    }
  }
  return c;
}

// Can be called again for the same object: the flags on each component let the wake hook run once,
// while the enable hook runs again after each disable.
void Engine::RunAwakeAndEnable(GameObject* go) {
  // Index loop: a hook may add components to its own object.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    // Checked on every turn, since a hook of an earlier component may have switched the object
    // off.
    if (!go->activeInHierarchy_ || go->destroying_) return;
    Component* c = go->components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!go->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enableCalled_ && !c->destroying_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
    if (c->enabled_ && !c->started_) QueueStart(c);
  }
}

// Enable and disable hooks come in pairs: enableCalled_ records that an enable hook still awaits
// its counterpart, and it changes before the hook is called, so a nested switch sees the new
// state. Unlike Deactivated, this leaves the component's routines running.
void Engine::OnComponentEnabledChanged(Component* c) {
  GameObject* go = c->gameObject_;
  if (c->destroying_) return;
  if (c->enabled_) {
    if (go->activeInHierarchy_ && c->awoken_ && !c->enableCalled_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
    if (go->activeInHierarchy_) QueueStart(c);
  } else if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

template <class Out>
void Engine::CollectSubtree(GameObject* go, std::vector<Out>& out) {
  out.emplace_back(go);
  for (Transform* t : go->transform()->children()) CollectSubtree(t->gameObject(), out);
}

void Engine::OnActiveChanged(GameObject* root) {
  // The subtree goes into a list kept from call to call, one per nesting
  // level (an enable or disable hook may switch another object), so that
  // showing and hiding objects every frame allocates nothing once the lists
  // have grown. A deque keeps the outer levels' lists in place as it grows.
  if (activeScratchDepth_ == activeScratch_.size()) activeScratch_.emplace_back();
  std::vector<Ref<GameObject>>& refs = activeScratch_[activeScratchDepth_++];
  // Its destructor empties the list, keeping the capacity, and gives the level back on every way
  // out, including an exception from a hook.
  struct Level {
    size_t& depth;
    std::vector<Ref<GameObject>>& refs;
    ~Level() {
      refs.clear();
      --depth;
    }
  } level{activeScratchDepth_, refs};
  refs.clear();
  CollectSubtree(root, refs);
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go || go->destroying_) continue;
    // The state is read when the object's turn comes, so if an earlier hook switched it back, its
    // present state decides.
    if (go->activeInHierarchy_)
      RunAwakeAndEnable(go);
    else
      Deactivated(go);
  }
}

void Engine::Deactivated(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    // Routines stop with the object even when the component itself was disabled and gets no
    // disable hook.
    StopAllRoutines(c);
  }
}

// ---- destruction ----

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  // The delay counts scaled time: asked at 10 s with a delay of 2, the object goes at the end of
  // the first frame whose time is at least 12 s. At a time scale of 0 it does not come due. A
  // negative delay acts like none.
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<Object>(object), clock.time + delay});
    return;
  }
  destroyQueue_.emplace_back(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because DestroyRoots looks at roots only; the whole tree is
  // therefore kept, not just this object.
  object->transform()->root()->gameObject()->persistent_ = true;
}

void Engine::ProcessDestroyQueue() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->object) {
      it = delayedDestroys_.erase(it);
    } else if (clock.time >= it->at) {
      destroyQueue_.push_back(it->object);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroy hooks may queue more objects, so batches are taken until none is left.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (auto& ref : batch) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->live_ || go->destroying_) continue;
        size_t first = objects.size();
        CollectSubtree(go, objects);
        // Marked at once, so that a later request in this batch for the same object or one of its
        // descendants is skipped.
        for (size_t i = first; i < objects.size(); ++i) objects[i]->destroying_ = true;
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->gameObject_->live_ || c->destroying_ || c->gameObject_->destroying_) continue;
        if (dynamic_cast<Transform*>(c)) {
          Log::Warning("A transform cannot be destroyed apart from its object", c);
          continue;
        }
        components.push_back(c);
      }
    }
    DestroyNow(objects, components);
  }
}

// The order matters: all are marked first, then all disable hooks run, then the destroy hooks, and
// only afterwards do handles and memory go. A hook can thus still reach the other dying objects,
// while the marks keep them from being enabled or started again.
void Engine::DestroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
  if (objects.empty() && components.empty()) return;
  std::vector<Component*> all;
  for (GameObject* go : objects) {
    go->destroying_ = true;
    for (auto& c : go->components_) all.push_back(c.get());
  }
  for (Component* c : components) all.push_back(c);
  for (Component* c : all) c->destroying_ = true;

  for (Component* c : all) {
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : all) {
    // A component that never woke gets no destroy hook.
    if (c->awoken_) c->OnDestroy();
    StopAllRoutines(c);
  }

  // Everything that refers to them reads as absent from here on.
  Object::NoteDestruction();
  for (Component* c : all) {
    c->handle_->object = nullptr;
    for (const TypeInfo* t = &c->GetType(); t; t = t->base)
      if (std::find(typesWithDeaths_.begin(), typesWithDeaths_.end(), t) == typesWithDeaths_.end())
        typesWithDeaths_.push_back(t);
  }
  for (GameObject* go : objects) go->handle_->object = nullptr;
  // Must come before any memory is freed, since the pruning reads the mark on each dying
  // component.
  CompactAfterDestruction();

  // These components go alone while their objects live on; erasing the owning pointer frees them.
  for (Component* c : components) {
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& up) { return up.get() == c; });
    if (it != list.end()) {
      ++c->gameObject_->componentsVersion_;
      list.erase(it);
    }
  }
  for (GameObject* go : objects) {
    Transform* p = go->transform()->parent_;
    // Only a surviving parent needs its child list mended; a dying one is freed along with it.
    if (p && !p->gameObject()->destroying_) std::erase(p->children_, go->transform());
  }
  // Free children before parents is not needed: ownership is flat.
  for (GameObject* go : objects) {
    // The entry is emptied rather than erased, so the slots of the other objects stay right.
    objects_[go->slot_].reset();
    ++deadObjects_;
  }
  // Compaction waits until more than half the entries are empty, and at least 65: 65 of 129
  // triggers it, 65 of 130 does not. This spreads the cost of rewriting every slot over many
  // destructions.
  if (deadObjects_ > 64 && deadObjects_ * 2 > objects_.size()) {
    std::erase_if(objects_, [](auto& up) { return !up; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    deadObjects_ = 0;
  }
}

void Engine::CompactAfterDestruction() {
  auto dead = [](Component* c) { return c->destroying_; };
  for (int k = 0; k < 3; ++k) CompactHookList(hookLists_[k], k);
  for (const TypeInfo* t : typesWithDeaths_) std::erase_if(t->instances, dead);
  typesWithDeaths_.clear();
}

void Engine::DestroyRoots(bool keepPersistent) {
  std::vector<GameObject*> objects;
  objects.reserve(objects_.size());
  for (auto& up : objects_) {
    GameObject* go = up.get();
    if (!go || go->destroying_ || go->transform()->parent_) continue;
    if (keepPersistent && go->persistent_) continue;
    CollectSubtree(go, objects);
  }
  for (GameObject* go : objects) go->destroying_ = true;
  std::vector<Component*> none;
  DestroyNow(objects, none);
}

// Acts at once instead of waiting for the end of the frame. It shrinks the hook lists, so it must
// not be called from a hook that Dispatch is running; an end-of-frame phase is a fitting place.
void Engine::DestroyScene() {
  DestroyRoots(true);
  ProcessDestroyQueue();
}

// Destroy hooks run first, while the engine is still whole; requests they queue are then dropped.
// Registered phases and reset handlers stay, and routine ids go on counting, so an old handle
// cannot match a new routine.
void Engine::Reset() {
  DestroyRoots(false);
  destroyQueue_.clear();
  delayedDestroys_.clear();
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  objects_.clear();
  deadObjects_ = 0;
  startQueue_.clear();
  for (HookList& list : hookLists_) {
    list.components.clear();
    list.runs.clear();
  }
  for (TypeInfo* t : TypeRegistry::All()) t->instances.clear();
  clock = Clock{};
  for (auto& h : resetHandlers_) h();
}

// Returns a copy, so the caller may create objects while walking it.
std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  for (auto& up : objects_)
    if (up && !up->destroying_) out.push_back(up.get());
  return out;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& up : objects_)
    if (up && !up->destroying_ && !up->transform()->parent()) out.push_back(up.get());
  return out;
}

void Engine::AddFixedPhase(std::function<void()> phase) { fixedPhases_.push_back(std::move(phase)); }
void Engine::AddEndOfFramePhase(std::function<void()> phase) { endOfFramePhases_.push_back(std::move(phase)); }
void Engine::AddResetHandler(std::function<void()> handler) { resetHandlers_.push_back(std::move(handler)); }

GameObject* FindGameObject(std::string_view name) {
  // Each search copies the object list and compares names one by one, so its cost grows with the
  // scene.
  for (GameObject* go : Engine::Get().AllObjects())
    if (go->activeInHierarchy() && go->name() == name) return go;
  return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : Engine::Get().AllObjects())
    if (go->activeInHierarchy() && go->tag() == tag) out.push_back(go);
  return out;
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!owner || !owner->gameObject_->live_ || !owner->gameObject_->activeInHierarchy_ || owner->destroying_) {
    Log::Warning("Routine not started: its object is inactive", owner);
    return {};
  }
  // From here the engine owns the coroutine frame and must destroy it exactly once; an empty
  // handle in the entry marks that as done.
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint64_t id = nextRoutineId_++;
  routines_.push_back(RoutineEntry{id, h, owner, false});
  // The routine runs up to its first wait before this returns, so the id handed back may belong to
  // one that has already finished.
  ResumeOne(routines_.size() - 1);
  return RoutineHandle{id};
}

// The child belongs to the component of the innermost running routine, the one now awaiting it.
// Without such a routine the result is 0, which counts as not alive, so the awaiting side does not
// suspend.
uint64_t Engine::StartChildRoutine(Routine routine) {
  Component* owner = nullptr;
  if (!runningRoutines_.empty()) {
    uint64_t parent = runningRoutines_.back();
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it)
      if (it->id == parent) {
        owner = it->owner;
        break;
      }
  }
  if (!owner) return 0;
  const uint64_t id = StartRoutine(owner, std::move(routine)).id;
  // Only a routine that some routine waits for has anyone to wake when it
  // ends; the others skip that search, which would make many routines
  // ending together cost the square of their number. The entry is near the
  // end: only routines it started itself come after it.
  for (auto it = routines_.rbegin(); it != routines_.rend(); ++it)
    if (it->id == id) {
      it->awaited = true;
      break;
    }
  return id;
}

bool Engine::RoutineAlive(uint64_t id) const {
  for (auto& e : routines_)
    if (e.id == id) return !e.stopped && e.handle;
  return false;
}

size_t Engine::RoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (!e.stopped && e.handle) ++n;
  return n;
}

// Returns true if the routine is waiting again, false if it ended. The index stays valid
// throughout because ResumeRoutines erases entries only while no routine is running.
bool Engine::ResumeOne(size_t index) {
  uint64_t id = routines_[index].id;
  Routine::Handle h = routines_[index].handle;
  runningRoutines_.push_back(id);
  h.resume();
  runningRoutines_.pop_back();
  RoutineEntry& e = routines_[index];  // the list may have grown meanwhile
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Routine stopped by an error: ") + ex.what(), e.stopped ? nullptr : e.owner);
    } catch (...) {
      Log::Error("Routine stopped by an error", e.stopped ? nullptr : e.owner);
    }
    e.stopped = true;
  }
  // A routine stopped during its own run could not be destroyed then, as its frame was executing;
  // it is suspended now, so its frame goes here.
  if (h.done() || e.stopped) {
    h.destroy();
    e.handle = {};
    e.stopped = true;
    e.owner = nullptr;
    if (!e.awaited) return false;
    // A routine that waits for this one goes on at once, in the same frame.
    for (size_t k = 0; k < routines_.size(); ++k) {
      RoutineEntry& parent = routines_[k];
      if (parent.stopped || !parent.handle) continue;
      auto& p = parent.handle.promise();
      if (p.wait == Routine::Wait::Child && p.child == id) {
        p.wait = Routine::Wait::None;
        // This can cascade: if the parent ends too, the routine waiting for it resumes in the same
        // call.
        ResumeOne(k);
        break;
      }
    }
    return false;
  }
  return true;
}

void Engine::ResumeRoutines(bool endOfFrame) {
  // Routines started during this pass have already run to their first wait, so they are left for a
  // later pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.stopped || !e.handle) continue;
    auto& p = e.handle.promise();
    bool ready = false;
    const int frame = clock.frameCount;
    switch (p.wait) {
      case Routine::Wait::EndOfFrame:
        ready = endOfFrame && frame > p.frame;
        break;
      case Routine::Wait::Frame:
        ready = !endOfFrame && frame > p.frame;
        break;
      case Routine::Wait::Seconds:
        // The frame test makes even a wait of 0 seconds last until the next frame.
        ready = !endOfFrame && frame > p.frame && clock.time >= p.until;
        break;
      case Routine::Wait::Realtime:
        ready = !endOfFrame && frame > p.frame && clock.realtime >= p.until;
        break;
      case Routine::Wait::Child:
        // Covers a child that was stopped from outside: nothing wakes its parent then, so the
        // parent goes on in the next ordinary pass that finds the child gone.
        ready = !endOfFrame && !RoutineAlive(p.child);
        break;
      case Routine::Wait::None:
        ready = !endOfFrame;
        break;
    }
    if (ready) ResumeOne(i);
  }
  // Entries are removed only when no routine is running, as ResumeOne still holds an index
  // otherwise.
  if (runningRoutines_.empty()) std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped; });
}

void Engine::StopRoutine(Component* owner, RoutineHandle handle) {
  for (auto& e : routines_) {
    if (e.id != handle.id || e.owner != owner || e.stopped) continue;
    e.stopped = true;
    // A running routine cannot have its frame destroyed under it. It is only marked, and ResumeOne
    // cleans up once it next suspends or ends.
    bool running = std::find(runningRoutines_.begin(), runningRoutines_.end(), e.id) != runningRoutines_.end();
    if (!running && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void Engine::StopAllRoutines(Component* owner) {
  for (auto& e : routines_) {
    if (e.owner != owner || e.stopped) continue;
    e.stopped = true;
    bool running = std::find(runningRoutines_.begin(), runningRoutines_.end(), e.id) != runningRoutines_.end();
    if (!running && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
    if (!running) e.owner = nullptr;
  }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  auto& c = Engine::Get().clock;
  wait = Wait::Seconds;
  // Counted from the frame's start time, which does not move during the frame: 0.5 s asked at time
  // 10 is due in the first later frame at 10.5 or beyond.
  until = c.time + w.seconds;
  frame = c.frameCount;
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  auto& c = Engine::Get().clock;
  wait = Wait::Realtime;
  // Uses the unscaled clock, so this wait also ends while the time scale is 0.
  until = c.realtime + w.seconds;
  frame = c.frameCount;
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForNextFrame) {
  wait = Wait::Frame;
  frame = Engine::Get().clock.frameCount;
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  // Suspended during the end-of-frame phase itself, it waits for the next one.
  Engine& e = Engine::Get();
  wait = Wait::EndOfFrame;
  // During the hooks of frame 7 this stores 6, so the routine resumes at the end of frame 7.
  // During the end-of-frame pass of frame 7 it stores 7 and resumes at the end of frame 8.
  frame = e.inEndOfFrame() ? e.clock.frameCount : e.clock.frameCount - 1;
  return {};
}
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
  // The child runs to its first wait inside this call, before the parent is recorded as waiting.
  uint64_t id = Engine::Get().StartChildRoutine(std::move(child));
  wait = Wait::Child;
  this->child = id;
  return ChildAwaiter{this, id};
}
// A child that ended in its first run, or never started, lets the parent continue without
// suspending.
bool Routine::promise_type::ChildAwaiter::await_ready() const noexcept {
  return !Engine::Get().RoutineAlive(child);
}

}  // namespace engine
