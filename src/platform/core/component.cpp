/*
 * Implements the scene tree: components belong to game objects, and each object's transform links
 * it to a parent and children. Transforms store local values alone, and world poses are worked out
 * by walking up the parents on each request, so moving a parent needs no update below it. Activity
 * works the other way: it is cached per object and pushed down the tree when a flag or parent
 * changes. Objects that are not yet live just store their state, while live ones also report
 * changes to the engine, which keeps the hook lists.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

// ---- Component ----

const TypeInfo& Component::StaticType() {
  // Built on first use, so static initialisers elsewhere can ask for it in any order. It gets no
  // create function, which makes AddComponent refuse the bare base type.
  static TypeInfo info = [] {
    TypeInfo t;
    t.fullName = "Component";
    t.shortName = "Component";
    t.cppType = typeid(Component);
    return t;
  }();
  return info;
}

const std::string& Component::name() const { return gameObject_->name(); }

std::string Component::ToString() const {
  return (gameObject_ ? gameObject_->name() : std::string("?")) + " (" + GetType().fullName + ")";
}

// The flag is changed before the engine is told, so the engine sees the new state when it
// refreshes the hook lists.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_ && gameObject_->live()) {
    Engine::Get().RefreshHookFlags(this);
    Engine::Get().OnComponentEnabledChanged(this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Engine::Get().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { Engine::Get().StopRoutine(this, handle); }
void Component::StopAllCoroutines() { Engine::Get().StopAllRoutines(this); }

// ---- Transform ----

// Registered here rather than through the data layer's builder: the core
// knows no field codecs, and a transform has no fields of its own to read.
const TypeInfo& Transform::StaticType() {
  static const TypeInfo& info = []() -> const TypeInfo& {
    // Static because the registry is handed its address, which must stay valid after this
    // initialiser returns.
    static TypeInfo t;
    t.fullName = kTypeName;
    t.shortName = kTypeName;
    t.base = &Component::StaticType();
    t.cppType = typeid(Transform);
    t.create = [] { return std::unique_ptr<Component>(new Transform()); };
    TypeRegistry::Add(&t);
    return t;
  }();
  return info;
}
// Forces the registration at start-up, even if no other code has asked for the transform's type by
// then.
[[maybe_unused]] static const TypeInfo& transformRegistered = Transform::StaticType();

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Each ancestor's rotation is multiplied on the left, so the outermost one is applied last.
Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// World rotation is parent times local, so the local part is the parent's inverse times the wanted
// world rotation.
void Transform::SetRotation(Quaternion world) {
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so it is exact just
// when the axes of the levels line up.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 dir = worldPosition - position();
  // A target closer than about 1e-6 m gives no usable direction, so the current rotation is kept.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

// Self multiplies on the right, turning about the object's own axes; World multiplies the world
// rotation on the left, turning about the fixed axes.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self)
    localRotation_ = localRotation_ * r;
  else
    SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDegrees, Space relativeTo) {
  Quaternion r = Quaternion::AngleAxis(angleDegrees, axis);
  if (relativeTo == Space::Self)
    localRotation_ = localRotation_ * r;
  else
    SetRotation(r * rotation());
}

// A Self translation is rotated but not scaled, so its length is in world metres whatever the
// object's scale.
void Transform::Translate(Vector3 translation, Space relativeTo) {
  if (relativeTo == Space::Self)
    SetPosition(position() + TransformDirection(translation));
  else
    SetPosition(position() + translation);
}

// Each level scales, then rotates, then shifts, from this transform outwards. With scale 2, no
// rotation and a root position of x = 5, local x = 1 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localRotation_ * Vector3::Scale(p, t->localScale_) + t->localPosition_;
  return p;
}

// Undoes TransformPoint from the root inwards, with the steps reversed: x = 7 in that example
// gives (7 - 5) / 2 = 1. An axis scaled to zero cannot be inverted and yields 0 instead of a
// division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  auto inv = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
  return Vector3{p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return Quaternion::Inverse(rotation()) * world;
}

// A null parent makes this transform a root. A request that would form a cycle is dropped
// silently, since the upward walks would then never end.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Only an object with children can be an ancestor of the new parent; the
  // builder parents each object before it has any, so no walk up the chain.
  if (!children_.empty())
    for (Transform* p = parent; p; p = p->parent_)
      if (p == this) return;  // would make a cycle
  // The world pose walks up the whole chain: taken only when it is kept.
  Vector3 wp, ws;
  Quaternion wr;
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  // The old parent's list, the parent pointer and the new parent's list change together; the
  // object becomes the last sibling.
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  NoteHierarchyChange();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // The local scale is the old world scale divided by the new parent's: 6 under a parent of 2
    // becomes 3. Where the parent's scale is zero, the world value is stored as it is.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = Vector3{div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  GameObject* go = gameObject();
  if (go->live()) {
    // The new parent may be inactive or the old one may have been, so the subtree's activity is
    // worked out again. A root counts as having an active parent.
    go->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
    Engine::Get().OnActiveChanged(go);
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  // Removed before the clamp, so the index counts the remaining siblings: moving A to 1 in A, B, C
  // gives B, A, C.
  std::erase(c, this);
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

// Takes the first child that matches each part and does not go back to try another of the same
// name. An empty name, or a part with no match, gives null.
Transform* Transform::Find(std::string_view name) const {
  const Transform* t = this;
  while (!name.empty()) {
    size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    name = name.substr(slash + 1);
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  // The transform is created with the object and is its first component, so code here can use
  // transform_ without a check.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->transform_ = t.get();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

std::string GameObject::ToString() const { return name_ + " (GameObject)"; }

// A live object's whole subtree is updated before the engine is notified, so what the engine runs
// then sees settled flags.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (!live_) return;
  bool parentActive = transform_->parent() ? transform_->parent()->gameObject()->activeInHierarchy() : true;
  UpdateActiveInHierarchy(parentActive);
  Engine::Get().OnActiveChanged(this);
}

// An object is active when its own flag and its parent's state both are, so a child switched on
// under an inactive parent stays inactive. Hook flags are refreshed just where the result has
// changed.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool active = parentActive && activeSelf_;
  if (active != activeInHierarchy_) {
    activeInHierarchy_ = active;
    if (live_)
      for (auto& c : components_) Engine::Get().RefreshHookFlags(c.get());
  }
  for (Transform* c : transform_->children()) c->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

// A live object leaves the work to the engine. On one still being built the component is merely
// attached, and no hook is called here. The returned pointer is not owned by the caller.
Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  if (live_) return Engine::Get().AddComponentLive(this, type);
  std::unique_ptr<Component> c = type.create();
  c->gameObject_ = this;
  c->transform_ = transform_;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  return components_.back().get();
}

// Matches derived types too, and the earliest added component wins.
Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->GetType().IsA(type)) return c.get();
  return nullptr;
}

}  // namespace engine
