#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {

namespace {

btVector3 Bt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vector3 Vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Rotations composed from unit ones are nearly unit already: normalise
// only those that drifted.
Quaternion Unit(Quaternion q) {
  return std::fabs(Quaternion::Dot(q, q) - 1.0f) > 1e-6f ? Quaternion::Normalize(q) : q;
}

// Bullet cannot take a box thinner than this; our own overlap and ray
// tests use the exact extents.
constexpr float kThinnest = 1e-4f;
btVector3 ShapeExtents(Vector3 e) {
  return btVector3(std::max(e.x, kThinnest), std::max(e.y, kThinnest), std::max(e.z, kThinnest));
}

// Rays longer than this are cut here (the broadphase needs an end point).
constexpr float kLongestRay = 1e6f;

// Default surface, as a game engine's default material has it.
constexpr float kFriction = 0.6f;
constexpr float kAngularDamping = 0.05f;

// The broadphase box of an object the game moves on a body reaches this
// many steps of its last motion ahead (s/s, none), at most kRoomyReach (m)
// ahead, with kRoomySlack (m) all round.
constexpr float kRoomySteps = 32;
constexpr float kRoomyReach = 8;
constexpr float kRoomySlack = 0.1f;

bool BoxInside(Vector3 lo, Vector3 hi, Vector3 outerLo, Vector3 outerHi) {
  return lo.x >= outerLo.x && lo.y >= outerLo.y && lo.z >= outerLo.z && hi.x <= outerHi.x && hi.y <= outerHi.y &&
         hi.z <= outerHi.z;
}

// ---- oriented boxes ----

struct Obb {
  Vector3 center;
  Quaternion rotation;
  Vector3 axis[3];
  Vector3 extents;  // half size
  bool operator==(const Obb& o) const {
    return center == o.center && rotation == o.rotation && extents == o.extents;
  }
};

Obb MakeObb(Vector3 center, Quaternion rotation, Vector3 extents) {
  Obb b;
  b.center = center;
  b.rotation = rotation;
  b.extents = extents;
  b.axis[0] = rotation * Vector3::right();
  b.axis[1] = rotation * Vector3::up();
  b.axis[2] = rotation * Vector3::forward();
  return b;
}

// The collider's box in world space: one walk up the hierarchy (from t to
// next(t) and on until nullptr) gives its centre (as TransformPoint would),
// rotation and lossy scale.
template <class Next>
Obb WalkUp(const BoxCollider* c, const Transform* t, Next&& next) {
  Vector3 p = t->localRotation() * Vector3::Scale(c->center, t->localScale()) + t->localPosition();
  Quaternion q = t->localRotation();
  Vector3 s = Vector3::Scale(c->size, t->localScale());
  for (const Transform* u = next(t); u; u = next(u)) {
    p = u->localRotation() * Vector3::Scale(p, u->localScale()) + u->localPosition();
    q = u->localRotation() * q;
    s = Vector3::Scale(s, u->localScale());
  }
  return MakeObb(p, Unit(q), Abs(s) * 0.5f);
}

Obb ColliderObb(const BoxCollider* c) {
  return WalkUp(c, c->transform(), [](const Transform* u) { return u->parent(); });
}

Bounds ObbBounds(const Obb& b) {
  Vector3 e;
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(b.axis[0][i]) * b.extents.x + std::fabs(b.axis[1][i]) * b.extents.y +
           std::fabs(b.axis[2][i]) * b.extents.z;
  return Bounds{b.center, e};
}

// Separating-axis test of two boxes. Boxes that only touch do not overlap.
bool ObbOverlap(const Obb& a, const Obb& b) {
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      ar[i][j] = std::fabs(r[i][j]);
    }
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  const Vector3& ea = a.extents;
  const Vector3& eb = b.extents;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) >= ea[i] + eb.x * ar[i][0] + eb.y * ar[i][1] + eb.z * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >=
        ea.x * ar[0][j] + ea.y * ar[1][j] + ea.z * ar[2][j] + eb[j])
      return false;
  // Edge-edge axes; the small term keeps near-parallel edges (whose cross
  // product vanishes) from passing as separating.
  constexpr float eps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] += eps;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      const float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Where a ray (unit direction) enters the box, if it does within maxDistance.
// A ray that starts inside the box does not hit it.
bool RayObb(const Obb& b, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
  const Vector3 p = origin - b.center;
  float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    const float e = Vector3::Dot(b.axis[i], p);
    const float f = Vector3::Dot(b.axis[i], dir);
    const float h = b.extents[i];
    if (std::fabs(f) < 1e-12f) {
      if (e < -h || e > h) return false;
      continue;
    }
    const float t1 = (-h - e) / f, t2 = (h - e) / f;
    const float enter = f > 0 ? t1 : t2, leave = f > 0 ? t2 : t1;
    if (enter > tNear) {
      tNear = enter;
      axis = i;
      side = f > 0 ? -1.0f : 1.0f;
    }
    tFar = std::min(tFar, leave);
  }
  if (axis < 0 || tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  normal = b.axis[axis] * side;
  return true;
}

btTransform BoxTransform(const Obb& b) { return btTransform(Bt(b.rotation), Bt(b.center)); }

float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
// Whether a compound child moved relative to its body (whose object is at
// `where`) by more than the rounding of world positions there.
bool Moved(Vector3 a, Vector3 b, Vector3 where) { return MaxAbs(a - b) > 1e-5f + 1e-6f * MaxAbs(where); }
bool Turned(Quaternion a, Quaternion b) {
  float s = Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
  return std::fabs(a.x - s * b.x) > 1e-5f || std::fabs(a.y - s * b.y) > 1e-5f || std::fabs(a.z - s * b.z) > 1e-5f ||
         std::fabs(a.w - s * b.w) > 1e-5f;
}

struct BodyEntry;
struct ColliderEntry;

constexpr unsigned kReportHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit | kHookCollisionEnter;

struct Receiver {
  Component* component;  // no unit: one of the object's components
  unsigned hooks;        // no unit: the report HookBits its type overrides
};
// Cache of the components of one object that hear reports, in the
// object's order; rebuilt (Fresh) when the object's component list has
// changed since.
struct Receivers {
  const GameObject* object = nullptr;  // no unit: the object it was built for
  unsigned version = 0;                // no unit: that object's componentsVersion then
  size_t seen = 0;                     // no unit: how many components the object had then
  unsigned hooks = 0;                  // no unit: the union of the receivers' hooks
  std::vector<Receiver> list;          // no unit: those with a report hook
};

const Receivers& Fresh(Receivers& r, const GameObject* go) {
  if (r.object == go && r.version == go->componentsVersion()) return r;
  r.object = go;
  r.version = go->componentsVersion();
  r.list.clear();
  r.hooks = 0;
  const auto& comps = go->components();
  r.seen = comps.size();
  for (const auto& c : comps)
    if (const unsigned h = c->GetType().hooks & kReportHooks) {
      r.list.push_back({c.get(), h});
      r.hooks |= h;
    }
  return r;
}

// What one Bullet object stands for: a collider of its own (a static
// collider or a trigger), or a body (the compound of its solid colliders).
struct ObjectInfo {
  ColliderEntry* collider = nullptr;  // the collider of an object of its own
  BodyEntry* body = nullptr;          // the body it belongs to or moves with
  // Objects the game moves on a body (frozen bodies, triggers on bodies)
  // keep a broadphase box larger than themselves, so that moving inside it
  // costs the broadphase nothing; lo and hi are then their own box, m.
  bool roomy = false;
  uint32_t roomyStep = 0;  // the step its broadphase box was set
  Vector3 lo, hi;          // its box grown by the contact threshold, m
  Vector3 roomyLo, roomyHi;  // its broadphase box, m
  Vector3 roomyFrom;         // the centre of lo..hi when that was set, m
};

struct ColliderEntry {
  BoxCollider* collider = nullptr;
  int id = 0;                  // creation order
  uint64_t joinStep = 0;       // reports from the first step after this one
  Rigidbody* attach = nullptr; // the nearest body, even one out of the world
  BodyEntry* body = nullptr;   // that body's entry while it is in the world
  bool trigger = false;
  bool removed = false;
  std::vector<Transform*> chain;  // the transform and its ancestors at attachment
  Obb obb;                        // world box as of the last sync

  // A collider with an object of its own: static, or a trigger.
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btBoxShape> shape;
  Vector3 shapeExtents;
  ObjectInfo info;

  // A solid collider of a body: its box in the body object's frame.
  Vector3 relPos;
  Quaternion relRot;
  Vector3 relExtents;

  // For the reports only, so after what every step reads.
  GameObject* owner = nullptr;  // no unit: the collider's object, for good
  Receivers receivers;          // no unit: on that object

  bool parked() const { return attach && !body; }
  bool tracked(uint64_t step) const { return joinStep < step; }
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // rb's, for good
  int id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<ColliderEntry*> colliders;  // every collider of the body, by id
  std::vector<ColliderEntry*> solids;     // the compound's children, in child order
  ObjectInfo info;
  bool inWorld = false;   // in Bullet's world: it has at least one collider
  bool dirty = true;      // compound, mass or mode to be rebuilt
  bool kinematic = true;  // the mode Bullet has it in
  bool removed = false;
  Vector3 com;  // centre of mass in the object's frame (unscaled)
  // The object's pose this sync, and as last seen after a sync or write-back.
  Vector3 objPos, seenPos;
  Quaternion objRot, seenRot;
  Vector3 writtenVel, writtenAngVel;  // what the world last wrote to the component
  float mass = 0;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // Velocities (before the solver for free bodies, from the motion for
  // frozen ones) and centre of mass for this step's reports.
  Vector3 stepVel, stepAngVel, stepCom;
  GameObject* owner = nullptr;  // no unit: rb's object, for good
  Receivers receivers;          // no unit: on that object

  bool dynamic() const { return inWorld && !kinematic; }
};

ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<ObjectInfo*>(o->getUserPointer()); }
ObjectInfo* InfoOf(const btBroadphaseProxy* p) {
  return InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

bool Solid(const ObjectInfo* i) { return i->collider ? !i->collider->trigger : !i->body->solids.empty(); }
bool IsTrigger(const ObjectInfo* i) { return i->collider && i->collider->trigger; }

// Narrowphase only for solid pairs that can report: triggers get exact
// overlap tests of their own, static-static and same-body pairs nothing.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!Solid(ia) || !Solid(ib)) return false;
    if (!ia->body && !ib->body) return false;
    if (ia->body == ib->body) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

bool BoxesMeet(Vector3 alo, Vector3 ahi, Vector3 blo, Vector3 bhi) {
  return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z && ahi.z >= blo.z;
}

// An object's own box: the broadphase's, unless that is kept larger.
void OwnBox(const btBroadphaseProxy* p, Vector3& lo, Vector3& hi) {
  const ObjectInfo* i = InfoOf(p);
  if (i->roomy) {
    lo = i->lo;
    hi = i->hi;
  } else {
    lo = Vec(p->m_aabbMin);
    hi = Vec(p->m_aabbMax);
  }
}

// A pair found through a larger broadphase box gets no narrowphase until
// the objects' own boxes meet, and none of an old contact once they part
// (as when Bullet drops a pair whose boxes parted).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // Triggers get no narrowphase (see Dispatcher).
  if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kTriggerGroup) return;
  if (InfoOf(pair.m_pProxy0)->roomy || InfoOf(pair.m_pProxy1)->roomy) {
    Vector3 alo, ahi, blo, bhi;
    OwnBox(pair.m_pProxy0, alo, ahi);
    OwnBox(pair.m_pProxy1, blo, bhi);
    if (!BoxesMeet(alo, ahi, blo, bhi)) {
      if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
      }
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet updates the boxes of the free bodies only; the boxes of frozen
// bodies are the physics world's (PlaceRoomy). The order is Bullet's own.
class World final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if ((m_forceUpdateAllAabbs || o->isActive()) && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
    }
  }
};

bool IsTrigger(const ObjectInfo* i);

// Notes every broadphase pair with a trigger that Bullet adds or drops, so
// that the trigger pairs are kept from step to step rather than found again.
struct PairWatch final : btOverlappingPairCallback {
  std::vector<std::pair<const ObjectInfo*, const ObjectInfo*>>* changed = nullptr;
  const bool* stale = nullptr;  // all pairs are to be collected again anyway
  void Note(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
    if (*stale) return;
    const ObjectInfo* x = InfoOf(p0);
    const ObjectInfo* y = InfoOf(p1);
    if (!IsTrigger(x) && !IsTrigger(y)) return;
    if (p1->m_uniqueId < p0->m_uniqueId) std::swap(x, y);  // as the pair cache orders them
    changed->emplace_back(x, y);
  }
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    Note(p0, p1);
    return nullptr;
  }
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
    Note(p0, p1);
    return nullptr;
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

// Bullet's pair cache, with each proxy's pairs listed, so that taking a
// proxy out (a collider removed, a body rebuilt) visits its own pairs
// rather than every pair in the world, in the order a scan of them all
// would: cleaning in place order, removing always the lowest placed pair
// next (removal moves the last pair into the freed place).
class PairCache final : public btHashedOverlappingPairCache {
  using Base = btHashedOverlappingPairCache;

 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = Base::addOverlappingPair(p0, p1);
    if (getNumOverlappingPairs() != before) {
      partners_[p0].push_back(p1);
      partners_[p1].push_back(p0);
    }
    return pair;
  }
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) override {
    const int before = getNumOverlappingPairs();
    void* info = Base::removeOverlappingPair(p0, p1, dispatcher);
    if (getNumOverlappingPairs() != before) {
      Unlist(p0, p1);
      Unlist(p1, p0);
    }
    return info;
  }
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    Places(proxy);
    for (int i : places_) cleanOverlappingPair(getOverlappingPairArrayPtr()[i], dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    for (;;) {
      Places(proxy);
      if (places_.empty()) break;
      const btBroadphasePair& pair = getOverlappingPairArrayPtr()[places_.front()];
      const int before = getNumOverlappingPairs();
      removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
      if (getNumOverlappingPairs() == before) break;  // not Bullet's pair after all
    }
    partners_.erase(proxy);
  }

 private:
  void Unlist(const btBroadphaseProxy* p, const btBroadphaseProxy* q) {
    auto it = partners_.find(p);
    if (it == partners_.end()) return;
    auto& list = it->second;
    if (auto at = std::find(list.begin(), list.end(), q); at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
  }
  // The places of the proxy's pairs in the pair array, lowest first.
  void Places(btBroadphaseProxy* proxy) {
    places_.clear();
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return;
    const btBroadphasePair* first = getOverlappingPairArrayPtr();
    for (btBroadphaseProxy* other : it->second)
      if (const btBroadphasePair* pair = findPair(proxy, other)) places_.push_back(static_cast<int>(pair - first));
    std::sort(places_.begin(), places_.end());
  }

  // no unit: each proxy's partners in Bullet's pairs
  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
  std::vector<int> places_;  // no unit: indices into the pair array
};

// Broadphase pairs: everything but static-static and same-body pairs.
// (Bullet's default filter would also drop frozen-static and frozen-frozen
// pairs, which the game's contacts need.)
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectInfo* a = InfoOf(p0);
    const ObjectInfo* b = InfoOf(p1);
    if (!a->body && !b->body) return false;
    return a->body != b->body;
  }
};

struct Gather final : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// A pair of colliders, the one created first as a.
struct Pair {
  int ida = 0, idb = 0;
  ColliderEntry* a = nullptr;
  ColliderEntry* b = nullptr;
  bool operator<(const Pair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
  bool operator==(const Pair& o) const { return ida == o.ida && idb == o.idb; }
};
Pair MakePair(ColliderEntry* x, ColliderEntry* y) {
  return x->id < y->id ? Pair{x->id, y->id, x, y} : Pair{y->id, x->id, y, x};
}

enum class ReportKind : uint8_t { Enter, Stay, Exit, Collision };
struct Report {
  ReportKind kind;
  ColliderEntry* a;
  ColliderEntry* b;
  size_t collision;  // index in collisions for collision reports
};

// What both sides of a new contact get.
struct CollisionRecord {
  Collision forA, forB;
  Vector3 applied, normalSum, pointSum;
  int points = 0;
};

Rigidbody* NearestBody(const Collider* c, const Rigidbody* excluded) {
  for (Transform* t = c->transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb != excluded) return rb;
  return nullptr;
}

// The collider's box in world space as ColliderObb has it, walking the
// hierarchy it was attached under; false when that hierarchy has changed.
bool WalkChain(const ColliderEntry* e, Obb& out) {
  const auto& chain = e->chain;
  if (chain.empty()) return false;
  size_t i = 0;
  bool intact = true;
  out = WalkUp(e->collider, chain[0], [&](const Transform* u) -> const Transform* {
    const Transform* parent = u->parent();
    const Transform* expected = ++i < chain.size() ? chain[i] : nullptr;
    if (parent != expected) intact = false;
    return intact ? parent : nullptr;
  });
  return intact;
}

// The loops over every collider and body each step wait on memory (the
// entries, components and transforms lie all over the heap): asking for
// the lines of the ones kAhead further on lets those loads overlap.
constexpr size_t kAhead = 6;  // entries, none
void Prefetch(const void* p, size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
}

template <class F>
void ForEachEntry(const ObjectInfo* info, F&& f) {
  if (info->collider) {
    f(info->collider);
  } else {
    for (ColliderEntry* e : info->body->solids) f(e);
  }
}

template <class T>
void InsertById(std::vector<T*>& list, T* item) {
  auto at = std::upper_bound(list.begin(), list.end(), item, [](T* x, T* y) { return x->id < y->id; });
  list.insert(at, item);
}
template <class T>
void InsertById(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
  auto at = std::upper_bound(list.begin(), list.end(), item->id, [](int id, const std::unique_ptr<T>& y) { return id < y->id; });
  list.insert(at, std::move(item));
}

// Only the components whose type has the hook (HookBits) hear of a report.
// Finding them means asking every component of the object for its type, so
// that is done when the object's component list changes, not per report.
template <class F>
void SendToObject(GameObject* go, Receivers& cache, unsigned hook, F& call) {
  if (!go->activeInHierarchy() || go->destroying()) return;
  const Receivers& r = Fresh(cache, go);
  const size_t seen = r.seen;
  if (r.hooks & hook)
    for (size_t i = 0; i < r.list.size(); ++i) {
      const Receiver to = r.list[i];
      if ((to.hooks & hook) && to.component->awoken()) call(to.component);
    }
  // Components that a hook added come after the others (components only
  // go away at the end of the frame).
  const auto& comps = go->components();
  for (size_t i = seen; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if ((c->GetType().hooks & hook) && c->awoken()) call(c);
  }
}

}  // namespace

// ---------------------------------------------------------------- the world

struct PhysicsWorld::Impl {
  // Bullet, declared in construction order (destroyed the other way round).
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<PairCache> pairCache;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<World> world;
  PairFilter filter;
  PairWatch watch;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by id
  std::vector<std::unique_ptr<BodyEntry>> bodies;          // by id
  std::unordered_map<const Collider*, ColliderEntry*> colliderOf;
  std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf;
  // Entries removed while reports are delivered live until the step ends.
  std::vector<std::unique_ptr<ColliderEntry>> deadColliders;
  std::vector<std::unique_ptr<BodyEntry>> deadBodies;

  Vector3 gravity{0, -9.81f, 0};
  uint64_t step = 0;
  bool inPhase = false;
  size_t removals = 0;     // no unit: entries marked removed and not yet purged
  size_t parkedCount = 0;  // no unit: colliders waiting for a disabled body

  // Per-step lists, kept to reuse their storage.
  std::vector<Pair> triggers, triggersNext, contacts, contactsNext, newContacts;
  // Collider pairs of the broadphase pairs with a trigger, by Pair order,
  // each with its two objects, and the object pairs Bullet added or
  // dropped since (each in its proxies' order).
  struct Candidate {
    Pair pair;
    const ObjectInfo* x;  // the object of the broadphase pair's first proxy
    const ObjectInfo* y;
    bool flipped;  // pair.a is y's: the overlap test takes x's box first, as Bullet's pair has them
    bool operator<(const Candidate& o) const { return pair < o.pair; }
  };
  std::vector<Candidate> candidates, candidatesSpare, candidatesFresh;
  std::vector<std::pair<const ObjectInfo*, const ObjectInfo*>> pairsChanged;
  bool candidatesStale = true;  // membership changed: find them all again
  std::vector<Report> reports;
  std::vector<CollisionRecord> collisions;
  // The free bodies as of the last sync, by id: nothing changes them
  // between the step's sync and its write-back.
  std::vector<BodyEntry*> freeBodies;  // no unit
  std::vector<const btCollisionObject*> nearby;
  std::vector<ColliderEntry*> found;

  Impl() { CreateWorld(); }

  void CreateWorld() {
    world.reset();
    solver.reset();
    broadphase.reset();
    pairCache.reset();
    dispatcher.reset();
    config.reset();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get());
    dispatcher->setNearCallback(NearCallback);
    // Touching pairs stay touching until they are 2 cm apart, whatever
    // their size (Bullet would scale that with the shapes).
    dispatcher->setDispatcherFlags(dispatcher->getDispatcherFlags() &
                                   ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    pairCache = std::make_unique<PairCache>();
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<World>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(Bt(gravity));
    // We update the boxes we move ourselves; Bullet only those of bodies.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    watch.changed = &pairsChanged;
    watch.stale = &candidatesStale;
    world->getPairCache()->setInternalGhostPairCallback(&watch);
    pairsChanged.clear();
    candidates.clear();
    candidatesStale = true;
  }

  // ---- membership ----

  void AddCollider(Collider* c) {
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box || colliderOf.count(c)) return;
    auto up = std::make_unique<ColliderEntry>();
    ColliderEntry* e = up.get();
    e->collider = box;
    e->owner = box->gameObject();
    e->id = c->GetInstanceID();
    // Joined during a step (by a fixed-step hook or a report): reports
    // start with the next step, after its start hook has run.
    e->joinStep = inPhase ? step : (Time::inFixedTimeStep() ? step + 1 : step);
    colliderOf[c] = e;
    InsertById(colliders, std::move(up));
    Rigidbody* rb = NearestBody(c, nullptr);
    auto it = rb ? bodyOf.find(rb) : bodyOf.end();
    e->attach = rb;
    e->body = it != bodyOf.end() ? it->second : nullptr;
    e->trigger = box->isTrigger;
    RecordChain(e);
    Attach(e);
  }

  void RemoveCollider(Collider* c) {
    auto it = colliderOf.find(c);
    if (it == colliderOf.end()) return;
    ColliderEntry* e = it->second;
    colliderOf.erase(it);
    Detach(e);
    e->removed = true;
    // Its entry and pairs go at the next Purge, all removals together.
    ++removals;
  }

  // Drops the entries removed since the last Purge, and their pairs, in one
  // pass over the lists (entries removed during the step live until it ends).
  void Purge() {
    if (removals == 0) return;
    removals = 0;
    auto involves = [](const Pair& p) { return p.a->removed || p.b->removed; };
    std::erase_if(triggers, involves);
    std::erase_if(contacts, involves);
    auto drop = [this](auto& list, auto& dead) {
      auto keep = list.begin();
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (!(*it)->removed)
          *keep++ = std::move(*it);
        else if (inPhase)
          dead.push_back(std::move(*it));
      }
      list.erase(keep, list.end());
    };
    drop(colliders, deadColliders);
    drop(bodies, deadBodies);
  }

  void AddBody(Rigidbody* rb) {
    if (bodyOf.count(rb)) return;
    auto up = std::make_unique<BodyEntry>();
    BodyEntry* b = up.get();
    b->rb = rb;
    b->transform = rb->transform();
    b->owner = rb->gameObject();
    b->id = rb->GetInstanceID();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape);
    info.m_friction = kFriction;
    info.m_angularDamping = kAngularDamping;
    b->body = std::make_unique<btRigidBody>(info);
    b->info.body = b;
    b->body->setUserPointer(&b->info);
    bodyOf[rb] = b;
    InsertById(bodies, std::move(up));
    // Colliders below it that were static, parked or another body's.
    for (Collider* c : rb->GetComponentsInChildren<Collider>())
      if (auto ce = colliderOf.find(c); ce != colliderOf.end()) Reattach(ce->second, nullptr);
  }

  void RemoveBody(Rigidbody* rb, bool destroyed) {
    const Rigidbody* excluded = destroyed ? rb : nullptr;
    if (auto it = bodyOf.find(rb); it != bodyOf.end()) {
      BodyEntry* b = it->second;
      bodyOf.erase(it);
      if (b->inWorld) world->removeRigidBody(b->body.get());
      b->inWorld = false;
      b->removed = true;
      candidatesStale = true;
      std::vector<ColliderEntry*> orphans = b->colliders;
      for (ColliderEntry* e : orphans) Reattach(e, excluded);
      ++removals;
    }
    // Colliders that waited for this body look further up once it is gone.
    if (destroyed && parkedCount > 0)
      for (auto& up : colliders)
        if (up->attach == rb && !up->removed) Reattach(up.get(), rb);
  }

  void RecordChain(ColliderEntry* e) {
    e->chain.clear();
    for (Transform* t = e->collider->transform(); t; t = t->parent()) e->chain.push_back(t);
  }

  void Reattach(ColliderEntry* e, const Rigidbody* excluded) {
    Rigidbody* rb = NearestBody(e->collider, excluded);
    auto it = rb ? bodyOf.find(rb) : bodyOf.end();
    BodyEntry* b = it != bodyOf.end() ? it->second : nullptr;
    if (rb == e->attach && b == e->body && e->trigger == e->collider->isTrigger) {
      RecordChain(e);
      return;
    }
    Detach(e);
    e->attach = rb;
    e->body = b;
    e->trigger = e->collider->isTrigger;
    RecordChain(e);
    Attach(e);
  }

  void Detach(ColliderEntry* e) {
    candidatesStale = true;
    if (e->parked()) --parkedCount;
    if (e->object) {
      world->removeCollisionObject(e->object.get());
      e->object.reset();
      e->shape.reset();
    }
    if (e->body) {
      std::erase(e->body->colliders, e);
      std::erase(e->body->solids, e);
      e->body->dirty = true;
    }
  }

  void Attach(ColliderEntry* e) {
    candidatesStale = true;
    e->obb = ColliderObb(e->collider);
    if (e->parked()) {  // its body is disabled
      ++parkedCount;
      return;
    }
    if (e->body) {
      InsertById(e->body->colliders, e);
      e->body->dirty = true;
      if (!e->trigger) return;  // a child of the body's compound
    }
    // Statics and triggers have an object of their own.
    e->info = ObjectInfo{};
    e->info.collider = e;
    e->info.body = e->body;
    e->shapeExtents = e->obb.extents;
    e->shape = std::make_unique<btBoxShape>(ShapeExtents(e->obb.extents));
    e->object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = e->object.get();
    o->setCollisionShape(e->shape.get());
    o->setUserPointer(&e->info);
    o->setFriction(kFriction);
    int flags = e->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Bullet's narrowphase needs one awake object in a pair: statics pair
    // with awake bodies, triggers get no narrowphase. Asleep, Bullet leaves
    // their boxes alone; UpdatePose moves them.
    o->forceActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(BoxTransform(e->obb));
    // The sensor group marks triggers in the proxy itself (PairFilter
    // ignores groups), so NearCallback passes their pairs by cheaply.
    world->addCollisionObject(o, e->trigger ? kTriggerGroup : btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
  }

  // ---- from transforms to the world ----

  // Sets the broadphase box of an object the game moves on a body: it is
  // kept while the object's own box (lo..hi) stays inside it, and when the
  // object leaves it, it is set again around the object and stretched
  // along the object's motion since, so that running along a track the
  // object leaves Bullet's tree only once in a while.
  void PlaceRoomy(btCollisionObject* o, ObjectInfo& info, Vector3 lo, Vector3 hi) {
    info.lo = lo;
    info.hi = hi;
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (info.roomy && BoxInside(lo, hi, info.roomyLo, info.roomyHi)) {
      // The same box again costs Bullet nothing but keeps the object among
      // its moving ones; left alone for two steps, it would be moved to its
      // tree of resting objects and back at the next change.
      broadphase->setAabb(proxy, Bt(info.roomyLo), Bt(info.roomyHi), dispatcher.get());
      return;
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    Vector3 ahead;
    const uint32_t now = static_cast<uint32_t>(step);
    if (info.roomy) {
      const float steps = static_cast<float>(std::max<uint32_t>(1, now - info.roomyStep));
      ahead = (centre - info.roomyFrom) * (kRoomySteps / steps);
      const float reach = ahead.magnitude();
      if (reach > kRoomyReach) ahead = ahead * (kRoomyReach / reach);
    }
    const Vector3 slack = Vector3::one() * kRoomySlack;
    info.roomyLo = Vector3::Min(lo, lo + ahead) - slack;
    info.roomyHi = Vector3::Max(hi, hi + ahead) + slack;
    info.roomyFrom = centre;
    info.roomyStep = now;
    info.roomy = true;
    broadphase->setAabb(proxy, Bt(info.roomyLo), Bt(info.roomyHi), dispatcher.get());
  }

  // Brings a collider's box up to date (obb: its box now); a solid of a
  // body that moved within its body marks the body for a rebuild.
  void UpdatePose(ColliderEntry* e, const Obb& obb) {
    if (e->object) {
      if (!(obb == e->obb)) {
        if (!(obb.extents == e->shapeExtents)) {
          auto shape = std::make_unique<btBoxShape>(ShapeExtents(obb.extents));
          e->object->setCollisionShape(shape.get());
          world->getPairCache()->cleanProxyFromPairs(e->object->getBroadphaseHandle(), dispatcher.get());
          e->shape = std::move(shape);
          e->shapeExtents = obb.extents;
        }
        if (e->body) {
          // A trigger on a body: Bullet reads nothing of it but its
          // broadphase box (triggers get our own overlap tests).
          const Bounds box = ObbBounds(obb);
          const Vector3 grow = Vector3::one() * gContactBreakingThreshold;
          PlaceRoomy(e->object.get(), e->info, box.min() - grow, box.max() + grow);
        } else {
          e->object->setWorldTransform(BoxTransform(obb));
          world->updateSingleAabb(e->object.get());
        }
      }
    } else if (e->body && !e->body->dirty) {
      const BodyEntry* b = e->body;
      Quaternion inv = Quaternion::Inverse(Unit(b->objRot));
      if (!(obb.extents == e->relExtents) || Moved(inv * (obb.center - b->objPos), e->relPos, b->objPos) ||
          Turned(inv * obb.rotation, e->relRot))
        e->body->dirty = true;
    }
    e->obb = obb;
  }
  void UpdatePose(ColliderEntry* e) { UpdatePose(e, ColliderObb(e->collider)); }

  void Sync(bool inStep) {
    Purge();
    const size_t bodyCount = bodies.size();
    for (size_t i = 0; i < bodyCount; ++i) {
      if (i + 2 * kAhead < bodyCount) Prefetch(bodies[i + 2 * kAhead].get(), sizeof(BodyEntry));
      if (i + kAhead < bodyCount) {
        const BodyEntry* f = bodies[i + kAhead].get();
        Prefetch(f->transform, sizeof(Transform));
        Prefetch(f->rb, sizeof(Rigidbody));
        Prefetch(f->body.get(), 192);  // its world transforms
      }
      BodyEntry* b = bodies[i].get();
      b->objPos = b->transform->position();
      b->objRot = b->transform->rotation();
    }
    // One walk up each collider's hierarchy both checks that it is the one
    // the collider was attached under and gives its box.
    const size_t count = colliders.size();
    for (size_t i = 0; i < count; ++i) {
      if (i + 3 * kAhead < count) Prefetch(colliders[i + 3 * kAhead].get(), sizeof(ColliderEntry));
      if (i + 2 * kAhead < count) {
        const ColliderEntry* f = colliders[i + 2 * kAhead].get();
        Prefetch(f->chain.data(), sizeof(Transform*) * f->chain.size());
        Prefetch(f->collider, sizeof(BoxCollider));
      }
      if (i + kAhead < count)
        for (const Transform* t : colliders[i + kAhead]->chain) Prefetch(t, sizeof(Transform));
      ColliderEntry* e = colliders[i].get();
      Obb obb;
      if (!WalkChain(e, obb) || e->trigger != e->collider->isTrigger) {
        Reattach(e, nullptr);
        if (!e->parked()) UpdatePose(e);
      } else if (!e->parked()) {
        UpdatePose(e, obb);
      }
    }
    freeBodies.clear();
    for (auto& up : bodies) {
      SyncBody(up.get(), inStep);
      if (up->dynamic()) freeBodies.push_back(up.get());
    }
  }

  void SyncBody(BodyEntry* b, bool inStep) {
    Rigidbody* rb = b->rb;
    if (b->inWorld && !b->dirty) {
      if (rb->frozen() != b->kinematic)
        b->dirty = true;
      else if (!b->kinematic &&
               (rb->mass != b->mass || rb->useGravity != b->useGravity || rb->constraints != b->constraints))
        b->dirty = true;
    }
    btRigidBody* body = b->body.get();
    if (b->dirty) {
      Rebuild(b);
    } else if (b->inWorld && (!(b->objPos == b->seenPos) || !(b->objRot == b->seenRot))) {
      // Moved by the game: a frozen body follows; a free one is put there.
      btTransform tr(Bt(Unit(b->objRot)), Bt(b->objPos + Unit(b->objRot) * b->com));
      body->setWorldTransform(tr);
      if (b->kinematic) {
        btVector3 lo, hi;
        body->getCollisionShape()->getAabb(tr, lo, hi);
        const Vector3 grow = Vector3::one() * gContactBreakingThreshold;
        PlaceRoomy(body, b->info, Vec(lo) - grow, Vec(hi) + grow);
      } else {
        body->setInterpolationWorldTransform(tr);
        world->updateSingleAabb(body);
      }
      b->seenPos = b->objPos;
      b->seenRot = b->objRot;
    }
    if (b->dynamic()) {
      if (!(rb->velocity == b->writtenVel)) {
        body->setLinearVelocity(Bt(rb->velocity));
        b->writtenVel = rb->velocity;
      }
      if (!(rb->angularVelocity == b->writtenAngVel)) {
        body->setAngularVelocity(Bt(rb->angularVelocity));
        b->writtenAngVel = rb->angularVelocity;
      }
    }
    if (inStep) {
      if (b->dynamic() && !(rb->pendingForce == Vector3::zero())) body->applyCentralForce(Bt(rb->pendingForce));
      rb->pendingForce = Vector3::zero();
    }
  }

  Vector3 Inertia(const BodyEntry* b, float mass) const {
    if (b->solids.empty()) return Vector3::one() * (mass / 6.0f);  // a unit cube
    float volume = 0;
    for (const ColliderEntry* e : b->solids) volume += 8.0f * e->relExtents.x * e->relExtents.y * e->relExtents.z;
    float inertia[3][3] = {};
    for (const ColliderEntry* e : b->solids) {
      const Vector3 h = e->relExtents;
      const float v = 8.0f * h.x * h.y * h.z;
      const float m = volume > 0 ? mass * v / volume : mass / static_cast<float>(b->solids.size());
      const float local[3] = {m / 3.0f * (h.y * h.y + h.z * h.z), m / 3.0f * (h.x * h.x + h.z * h.z),
                              m / 3.0f * (h.x * h.x + h.y * h.y)};
      const Obb axes = MakeObb({}, e->relRot, {});
      const Vector3 d = e->relPos - b->com;
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
          float s = 0;
          for (int l = 0; l < 3; ++l) s += axes.axis[l][j] * local[l] * axes.axis[l][k];
          inertia[j][k] += s + m * ((j == k ? d.sqrMagnitude() : 0.0f) - d[j] * d[k]);
        }
    }
    return {inertia[0][0], inertia[1][1], inertia[2][2]};
  }

  // Rebuilds a body's compound, centre of mass, mass and mode from its
  // colliders and component, and puts it where its object is.
  void Rebuild(BodyEntry* b) {
    b->dirty = false;
    candidatesStale = true;
    b->info.roomy = false;  // the box Bullet gives it when it is added
    btRigidBody* body = b->body.get();
    const bool wasKinematicInWorld = b->inWorld && b->kinematic;
    const btTransform oldInterpolation = body->getInterpolationWorldTransform();
    if (b->inWorld) world->removeRigidBody(body);
    b->inWorld = false;
    b->solids.clear();
    for (ColliderEntry* e : b->colliders)
      if (!e->trigger) b->solids.push_back(e);
    while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    b->shapes.clear();
    if (b->colliders.empty()) return;  // a body without colliders takes no part

    Rigidbody* rb = b->rb;
    Transform* t = rb->transform();
    b->objPos = t->position();
    b->objRot = t->rotation();
    const Quaternion rot = Unit(b->objRot);
    const Quaternion inv = Quaternion::Inverse(rot);
    float volume = 0;
    Vector3 weighted, sum;
    for (ColliderEntry* e : b->solids) {
      e->obb = ColliderObb(e->collider);
      e->relPos = inv * (e->obb.center - b->objPos);
      e->relRot = Unit(inv * e->obb.rotation);
      e->relExtents = e->obb.extents;
      const float v = 8.0f * e->relExtents.x * e->relExtents.y * e->relExtents.z;
      volume += v;
      weighted += e->relPos * v;
      sum += e->relPos;
    }
    if (b->solids.empty())
      b->com = Vector3::zero();
    else
      b->com = volume > 0 ? weighted / volume : sum / static_cast<float>(b->solids.size());
    for (ColliderEntry* e : b->solids) {
      auto shape = std::make_unique<btBoxShape>(ShapeExtents(e->relExtents));
      b->compound->addChildShape(btTransform(Bt(e->relRot), Bt(e->relPos - b->com)), shape.get());
      b->shapes.push_back(std::move(shape));
    }
    body->setCollisionShape(b->solids.empty() ? static_cast<btCollisionShape*>(&emptyShape) : b->compound.get());

    b->kinematic = rb->frozen();
    b->mass = rb->mass;
    b->useGravity = rb->useGravity;
    b->constraints = rb->constraints;
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b->kinematic) {
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setLinearFactor(btVector3(1, 1, 1));
      body->setAngularFactor(btVector3(1, 1, 1));
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body->setCollisionFlags(flags);
      const float mass = std::max(rb->mass, 1e-7f);
      body->setMassProps(mass, Bt(Inertia(b, mass)));
      const int c = static_cast<int>(rb->constraints);
      auto axis = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
      body->setLinearFactor(btVector3(axis(2), axis(4), axis(8)));
      body->setAngularFactor(btVector3(axis(16), axis(32), axis(64)));
      body->setFlags(rb->useGravity ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                    : body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(rb->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
      body->setLinearVelocity(Bt(rb->velocity));
      body->setAngularVelocity(Bt(rb->angularVelocity));
    }
    body->forceActivationState(DISABLE_DEACTIVATION);
    const btTransform tr(Bt(rot), Bt(b->objPos + rot * b->com));
    body->setWorldTransform(tr);
    // A frozen body that stays frozen keeps its last pose so that its
    // velocity from the motion carries on; anything else starts at rest here.
    body->setInterpolationWorldTransform(wasKinematicInWorld && b->kinematic ? oldInterpolation : tr);
    body->updateInertiaTensor();
    world->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    b->seenPos = b->objPos;
    b->seenRot = b->objRot;
    b->writtenVel = rb->velocity;
    b->writtenAngVel = rb->angularVelocity;
  }

  // Before queries: rebuilds and poses, as the game left its transforms.
  void SyncForQuery() {
    Purge();
    if (!colliders.empty()) Sync(false);
  }

  // ---- the step ----

  void Step(float dt) {
    ++step;
    inPhase = true;
    Sync(true);
    for (BodyEntry* b : freeBodies) {
      b->stepVel = Vec(b->body->getLinearVelocity());
      b->stepAngVel = Vec(b->body->getAngularVelocity());
      b->stepCom = Vec(b->body->getWorldTransform().getOrigin());
    }
    world->stepSimulation(dt, 0, dt);
    CollectTriggers();
    CollectContacts();
    BuildReports();
    WriteBack();
    Deliver();
    inPhase = false;
    deadColliders.clear();
    deadBodies.clear();
  }

  bool Reportable(const ColliderEntry* a, const ColliderEntry* b) const {
    if (!a->body && !b->body) return false;
    if (a->body && a->body == b->body) return false;
    return a->tracked(step) && b->tracked(step);
  }

  // The collider pairs of a broadphase pair with a trigger that can report.
  template <class Out>
  static void Expand(const ObjectInfo* x, const ObjectInfo* y, Out& out) {
    ForEachEntry(x, [&](ColliderEntry* a) {
      ForEachEntry(y, [&](ColliderEntry* b) {
        if ((a->body || b->body) && !(a->body && a->body == b->body))
          out.push_back({MakePair(a, b), x, y, b->id < a->id});
      });
    });
  }

  static btBroadphaseProxy* ProxyOf(const ObjectInfo* i) {
    return i->collider ? i->collider->object->getBroadphaseHandle() : i->body->body->getBroadphaseHandle();
  }

  // Brings the trigger candidates up to date with Bullet's pairs: all of
  // them after a change of membership, otherwise only the pairs Bullet
  // added or dropped since.
  void UpdateCandidates() {
    if (candidatesStale) {
      candidates.clear();
      btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
      for (int i = 0; i < pairs.size(); ++i) {
        const ObjectInfo* x = InfoOf(pairs[i].m_pProxy0);
        const ObjectInfo* y = InfoOf(pairs[i].m_pProxy1);
        if (IsTrigger(x) || IsTrigger(y)) Expand(x, y, candidates);
      }
      std::sort(candidates.begin(), candidates.end());
      candidatesStale = false;
      pairsChanged.clear();
      return;
    }
    if (pairsChanged.empty()) return;
    std::sort(pairsChanged.begin(), pairsChanged.end());
    pairsChanged.erase(std::unique(pairsChanged.begin(), pairsChanged.end()), pairsChanged.end());
    std::erase_if(candidates, [this](const Candidate& c) {
      return std::binary_search(pairsChanged.begin(), pairsChanged.end(), std::make_pair(c.x, c.y));
    });
    candidatesFresh.clear();
    btOverlappingPairCache* cache = world->getPairCache();
    for (const auto& [x, y] : pairsChanged)
      if (cache->findPair(ProxyOf(x), ProxyOf(y))) Expand(x, y, candidatesFresh);
    pairsChanged.clear();
    if (candidatesFresh.empty()) return;
    std::sort(candidatesFresh.begin(), candidatesFresh.end());
    candidatesSpare.clear();
    std::merge(candidates.begin(), candidates.end(), candidatesFresh.begin(), candidatesFresh.end(),
               std::back_inserter(candidatesSpare));
    std::swap(candidates, candidatesSpare);
  }

  void CollectTriggers() {
    UpdateCandidates();
    triggersNext.clear();
    for (const Candidate& c : candidates)
      if (c.pair.a->tracked(step) && c.pair.b->tracked(step) &&
          (c.flipped ? ObbOverlap(c.pair.b->obb, c.pair.a->obb) : ObbOverlap(c.pair.a->obb, c.pair.b->obb)))
        triggersNext.push_back(c.pair);
  }

  static ColliderEntry* EntryAt(const ObjectInfo* info, int index) {
    if (info->collider) return info->collider->trigger ? nullptr : info->collider;
    const auto& solids = info->body->solids;
    return index >= 0 && index < static_cast<int>(solids.size()) ? solids[static_cast<size_t>(index)] : nullptr;
  }

  template <class F>
  void ForEachContact(F&& f) {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int k = m->getNumContacts();
      if (k == 0) continue;
      const ObjectInfo* x = InfoOf(m->getBody0());
      const ObjectInfo* y = InfoOf(m->getBody1());
      for (int j = 0; j < k; ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        ColliderEntry* a = EntryAt(x, p.m_index0);
        ColliderEntry* b = EntryAt(y, p.m_index1);
        if (a && b && Reportable(a, b)) f(a, b, p);
      }
    }
  }

  void CollectContacts() {
    contactsNext.clear();
    ForEachContact([&](ColliderEntry* a, ColliderEntry* b, const btManifoldPoint&) { contactsNext.push_back(MakePair(a, b)); });
    std::sort(contactsNext.begin(), contactsNext.end());
    contactsNext.erase(std::unique(contactsNext.begin(), contactsNext.end()), contactsNext.end());
  }

  // Bullet derives a frozen body's velocity from its last two poses; it is
  // read after the step, and only for the bodies of new contacts (nothing
  // moves the bodies between the step and the reports).
  static BodyEntry* FrozenMotion(BodyEntry* b) {
    if (b && b->inWorld && b->kinematic) {
      b->stepVel = Vec(b->body->getLinearVelocity());
      b->stepAngVel = Vec(b->body->getAngularVelocity());
      b->stepCom = Vec(b->body->getWorldTransform().getOrigin());
    }
    return b;
  }

  static Vector3 PointVelocity(const BodyEntry* b, Vector3 p) {
    return b ? b->stepVel + Vector3::Cross(b->stepAngVel, p - b->stepCom) : Vector3::zero();
  }

  void BuildReports() {
    reports.clear();
    size_t i = 0, j = 0;
    while (i < triggers.size() || j < triggersNext.size()) {
      if (j == triggersNext.size() || (i < triggers.size() && triggers[i] < triggersNext[j])) {
        reports.push_back({ReportKind::Exit, triggers[i].a, triggers[i].b, 0});
        ++i;
      } else if (i == triggers.size() || triggersNext[j] < triggers[i]) {
        reports.push_back({ReportKind::Enter, triggersNext[j].a, triggersNext[j].b, 0});
        ++j;
      } else {
        reports.push_back({ReportKind::Stay, triggersNext[j].a, triggersNext[j].b, 0});
        ++i;
        ++j;
      }
    }
    std::swap(triggers, triggersNext);

    newContacts.clear();
    std::set_difference(contactsNext.begin(), contactsNext.end(), contacts.begin(), contacts.end(),
                        std::back_inserter(newContacts));
    std::swap(contacts, contactsNext);
    collisions.clear();
    // A collision record is made only where a component will hear of it.
    std::erase_if(newContacts, [](const Pair& p) {
      return !Handles(p.a, kHookCollisionEnter) && !Handles(p.b, kHookCollisionEnter);
    });
    if (newContacts.empty()) return;
    collisions.resize(newContacts.size());
    ForEachContact([&](ColliderEntry* a, ColliderEntry* b, const btManifoldPoint& p) {
      const Pair key = MakePair(a, b);
      auto it = std::lower_bound(newContacts.begin(), newContacts.end(), key);
      if (it == newContacts.end() || !(*it == key)) return;
      CollisionRecord& r = collisions[static_cast<size_t>(it - newContacts.begin())];
      // Bullet's normal points from the manifold's second object to its
      // first; ours from the pair's second collider to its first.
      const Vector3 n = key.a == a ? Vec(p.m_normalWorldOnB) : -Vec(p.m_normalWorldOnB);
      const Vector3 point = (Vec(p.getPositionWorldOnA()) + Vec(p.getPositionWorldOnB())) * 0.5f;
      r.applied += n * p.m_appliedImpulse;
      r.normalSum += n;
      r.pointSum += point;
      ++r.points;
      r.forA.contacts.push_back({point, n, p.getDistance()});
      r.forB.contacts.push_back({point, -n, p.getDistance()});
    });
    for (size_t k = 0; k < newContacts.size(); ++k) {
      const Pair& pair = newContacts[k];
      CollisionRecord& r = collisions[k];
      const BodyEntry* ba = FrozenMotion(pair.a->body);
      const BodyEntry* bb = FrozenMotion(pair.b->body);
      Vector3 impulse;
      if ((ba && ba->dynamic()) || (bb && bb->dynamic())) {
        impulse = r.applied;
      } else {
        // Frozen bodies moved by the game: the impulse that would stop the
        // closing motion along the normal.
        const Vector3 n = r.normalSum.normalized();
        const Vector3 p = r.pointSum / static_cast<float>(std::max(r.points, 1));
        const float closing = std::max(0.0f, -Vector3::Dot(PointVelocity(ba, p) - PointVelocity(bb, p), n));
        const float ma = ba ? std::max(ba->rb->mass, 0.0f) : 0.0f;
        const float mb = bb ? std::max(bb->rb->mass, 0.0f) : 0.0f;
        const float m = ba && bb ? (ma + mb > 0 ? ma * mb / (ma + mb) : 0.0f) : ma + mb;
        impulse = n * (m * closing);
      }
      const Vector3 va = ba ? ba->stepVel : Vector3::zero();
      const Vector3 vb = bb ? bb->stepVel : Vector3::zero();
      r.forA.collider = pair.b->collider;
      r.forA.rigidbody = bb ? bb->rb : nullptr;
      r.forA.gameObject = pair.b->collider->gameObject();
      r.forA.impulse = impulse;
      r.forA.relativeVelocity = vb - va;
      r.forB.collider = pair.a->collider;
      r.forB.rigidbody = ba ? ba->rb : nullptr;
      r.forB.gameObject = pair.a->collider->gameObject();
      r.forB.impulse = -impulse;
      r.forB.relativeVelocity = va - vb;
      reports.push_back({ReportKind::Collision, pair.a, pair.b, k});
    }
  }

  void WriteBack() {
    for (BodyEntry* b : freeBodies) {
      btRigidBody* body = b->body.get();
      const btTransform& tr = body->getWorldTransform();
      const Quaternion rot = Quat(tr.getRotation());
      Transform* t = b->rb->transform();
      t->SetPositionAndRotation(Vec(tr.getOrigin()) - rot * b->com, rot);
      b->objPos = b->seenPos = t->position();
      b->objRot = b->seenRot = t->rotation();
      b->rb->velocity = b->writtenVel = Vec(body->getLinearVelocity());
      b->rb->angularVelocity = b->writtenAngVel = Vec(body->getAngularVelocity());
      world->updateSingleAabb(body);
      for (ColliderEntry* e : b->colliders) UpdatePose(e);
    }
  }

  // A collider's reports go to its own object and to its body's.
  template <class F>
  void Send(ColliderEntry* e, unsigned hook, F&& call) {
    if (e->removed) return;
    BodyEntry* b = e->body;
    SendToObject(e->owner, e->receivers, hook, call);
    // Its body as it was when the report went out, even if a hook moved it.
    if (b && b->owner != e->owner && !e->removed) SendToObject(b->owner, b->receivers, hook, call);
  }
  static bool Handles(ColliderEntry* e, unsigned hook) {
    return (Fresh(e->receivers, e->owner).hooks & hook) ||
           (e->body && (Fresh(e->body->receivers, e->body->owner).hooks & hook));
  }

  void Deliver() {
    for (size_t i = 0; i < reports.size(); ++i) {
      const Report r = reports[i];
      if (r.a->removed || r.b->removed) continue;
      Collider* ca = r.a->collider;
      Collider* cb = r.b->collider;
      switch (r.kind) {
        case ReportKind::Enter:
          Send(r.a, kHookTriggerEnter, [cb](Component* c) { c->OnTriggerEnter(cb); });
          if (!r.a->removed) Send(r.b, kHookTriggerEnter, [ca](Component* c) { c->OnTriggerEnter(ca); });
          break;
        case ReportKind::Stay:
          Send(r.a, kHookTriggerStay, [cb](Component* c) { c->OnTriggerStay(cb); });
          if (!r.a->removed) Send(r.b, kHookTriggerStay, [ca](Component* c) { c->OnTriggerStay(ca); });
          break;
        case ReportKind::Exit:
          Send(r.a, kHookTriggerExit, [cb](Component* c) { c->OnTriggerExit(cb); });
          if (!r.a->removed) Send(r.b, kHookTriggerExit, [ca](Component* c) { c->OnTriggerExit(ca); });
          break;
        case ReportKind::Collision: {
          const CollisionRecord& rec = collisions[r.collision];
          Send(r.a, kHookCollisionEnter, [&rec](Component* c) { c->OnCollisionEnter(rec.forA); });
          if (!r.a->removed) Send(r.b, kHookCollisionEnter, [&rec](Component* c) { c->OnCollisionEnter(rec.forB); });
          break;
        }
      }
    }
  }

  // ---- queries ----

  void Candidates(Vector3 lo, Vector3 hi) {
    nearby.clear();
    Gather g;
    g.out = &nearby;
    broadphase->aabbTest(Bt(lo), Bt(hi), g);
  }

  static bool Wanted(const ColliderEntry* e, int layerMask, bool queryTriggers) {
    if (e->trigger && !queryTriggers) return false;
    const int layer = e->collider->gameObject()->layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
  }

  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                    bool queryTriggers) {
    std::vector<Collider*> out;
    SyncForQuery();
    const Obb box = MakeObb(center, Unit(orientation), Abs(halfExtents));
    const Bounds bounds = ObbBounds(box);
    Candidates(bounds.min(), bounds.max());
    found.clear();
    for (const btCollisionObject* o : nearby)
      ForEachEntry(InfoOf(o), [&](ColliderEntry* e) {
        if (Wanted(e, layerMask, queryTriggers) && ObbOverlap(box, e->obb)) found.push_back(e);
      });
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.reserve(found.size());
    for (ColliderEntry* e : found) out.push_back(e->collider);
    return out;
  }

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               bool queryTriggers) {
    const float length = direction.magnitude();
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0)) return false;
    const Vector3 dir = direction / length;
    SyncForQuery();
    const float reach = std::min(maxDistance, kLongestRay);
    nearby.clear();
    Gather g;
    g.out = &nearby;
    for (int i = 0; i < 3; ++i) {
      g.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      g.m_signs[i] = g.m_rayDirectionInverse[i] < 0.0f;
    }
    g.m_lambda_max = reach;
    broadphase->rayTest(Bt(origin), Bt(origin + dir * reach), g);
    const ColliderEntry* best = nullptr;
    float bestDistance = 0;
    Vector3 bestNormal;
    for (const btCollisionObject* o : nearby)
      ForEachEntry(InfoOf(o), [&](ColliderEntry* e) {
        float d;
        Vector3 n;
        if (!Wanted(e, layerMask, queryTriggers) || !RayObb(e->obb, origin, dir, maxDistance, d, n)) return;
        if (!best || d < bestDistance || (d == bestDistance && e->id < best->id)) {
          best = e;
          bestDistance = d;
          bestNormal = n;
        }
      });
    if (!best) return false;
    hit.collider = best->collider;
    hit.distance = bestDistance;
    hit.point = origin + dir * bestDistance;
    hit.normal = bestNormal;
    return true;
  }

  // ---- reset ----

  void Clear() {
    for (auto& e : colliders)
      if (e->object) world->removeCollisionObject(e->object.get());
    for (auto& b : bodies)
      if (b->inWorld) world->removeRigidBody(b->body.get());
    triggers.clear();
    contacts.clear();
    reports.clear();
    collisions.clear();
    colliderOf.clear();
    bodyOf.clear();
    colliders.clear();
    bodies.clear();
    deadColliders.clear();
    deadBodies.clear();
    freeBodies.clear();
    removals = 0;
    parkedCount = 0;
    step = 0;
    inPhase = false;
    gravity = Vector3{0, -9.81f, 0};
    // A fresh Bullet world, so that a run after a reset repeats the first.
    CreateWorld();
  }
};

// ---------------------------------------------------------------- public face

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* world = [] {
    auto* w = new PhysicsWorld();  // never destroyed, like the engine
    Engine::Get().AddFixedPhase([w] { w->Step(Engine::Get().clock.fixedDeltaTime); });
    Engine::Get().AddResetHandler([w] { w->Clear(); });
    return w;
  }();
  return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider* collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider* collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::AddBody(Rigidbody* body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody* body, bool destroyed) { impl_->RemoveBody(body, destroyed); }
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->SyncForQuery(); }
void PhysicsWorld::Clear() { impl_->Clear(); }

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, bool queryTriggers) {
  return impl_->OverlapBox(center, halfExtents, orientation, layerMask, queryTriggers);
}
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           bool queryTriggers) {
  return impl_->Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->gravity = g;
  impl_->world->setGravity(Bt(g));
}

size_t PhysicsWorld::colliderCount() const {
  size_t n = 0;
  for (auto& e : impl_->colliders)
    if (!e->parked() && !e->removed) ++n;
  return n;
}
size_t PhysicsWorld::bodyCount() const {
  size_t n = 0;
  for (auto& b : impl_->bodies)
    if (b->inWorld) ++n;
  return n;
}
static size_t LivePairs(const std::vector<Pair>& pairs) {
  return static_cast<size_t>(
      std::count_if(pairs.begin(), pairs.end(), [](const Pair& p) { return !p.a->removed && !p.b->removed; }));
}
size_t PhysicsWorld::triggerPairCount() const { return LivePairs(impl_->triggers); }
size_t PhysicsWorld::contactPairCount() const { return LivePairs(impl_->contacts); }

Bounds WorldBounds(const BoxCollider& box) { return ObbBounds(ColliderObb(&box)); }

}  // namespace engine
