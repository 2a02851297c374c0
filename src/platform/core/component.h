#pragma once
// Scene objects, their transforms and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"
#include "platform/math/math.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;

// Declares the run-time type of a component class. FullName is the name by
// which scene data and log lines know it, e.g. "Ostrevan.Kestrune.SplineBogie".
// The matching ENGINE_REGISTER (data/registration.h, with the builders of
// data/reflect.h) goes into the class's .cpp file.
#define ENGINE_COMPONENT(Type, BaseType, FullName)                    \
 public:                                                             \
  using Super = BaseType;                                            \
  static constexpr const char* kTypeName = FullName;                 \
  static const ::engine::TypeInfo& StaticType();                     \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  std::string ToString() const override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Time-sliced routines: the part before the first wait runs at once. They
  // stop when this component is destroyed or its object is deactivated, not
  // when the component is only disabled.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Hooks. Types that override Update, LateUpdate or FixedUpdate are found
  // out at registration and only those get dispatched.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnPointerClick(const PointerEventData& /*event*/) {}
  virtual void OnPointerDown(const PointerEventData& /*event*/) {}
  virtual void OnPointerUp(const PointerEventData& /*event*/) {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;  // no unit: the owning object
  // no unit: the owning object's transform, which lives exactly as long as
  // this component's object, so every component reads it without a trip
  // through the object
  Transform* transform_ = nullptr;
  bool enabled_ = true;  // no unit
  bool awoken_ = false;  // no unit: the wake hook ran
  bool started_ = false;  // no unit: the start hook ran
  bool enableCalled_ = false;  // no unit: OnEnable ran and OnDisable has not since
  bool startQueued_ = false;  // no unit: waiting for its start hook
  bool destroying_ = false;  // no unit: destruction is under way
  uint8_t hookLists_ = 0;  // no unit: bit k set while the engine's hook list k holds it
  uint32_t hookSlots_[3] = {0, 0, 0};  // no unit: index in each of those lists
};

enum class Space { Self, World };

class Transform final : public Component {
  ENGINE_COMPONENT(Transform, Component, "Transform")

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 v) { localPosition_ = v; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 v) { localScale_ = v; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angleDegrees, Space relativeTo = Space::Self);
  void Translate(Vector3 translation, Space relativeTo = Space::Self);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const;
  Vector3 InverseTransformDirection(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values stay.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // A direct child by name, or a path of child names separated by '/'.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform* other) const;

 private:
  friend class Engine;
  friend class GameObject;
  Vector3 localPosition_;  // m, relative to the parent
  Quaternion localRotation_;  // no unit: rotation relative to the parent
  Vector3 localScale_ = Vector3::one();  // no unit: scale factor per axis
  Transform* parent_ = nullptr;  // no unit: absent for a root
  std::vector<Transform*> children_;  // no unit: in sibling order
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  std::string ToString() const override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    NoteHierarchyChange();
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() const { return transform_; }

  template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Grows whenever a component is added or removed, so that caches of the
  // component list know when to rebuild.
  unsigned componentsVersion() const { return componentsVersion_; }

  Component* GetComponent(const TypeInfo& type) const;
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its ancestors; objects inactive in the
  // hierarchy are skipped unless includeInactive.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  // This object first, then its descendants depth first in sibling order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // False for objects still being built by a loader and for the inert
  // objects of a loaded template.
  bool live() const { return live_; }
  bool persistent() const { return persistent_; }
  bool destroying() const { return destroying_; }
  // The scene that created the object: its load serial number.
  int sceneSerial() const { return sceneSerial_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const;
  void UpdateActiveInHierarchy(bool parentActive);

  std::string name_;  // no unit
  std::string tag_ = "Untagged";  // no unit
  int layer_ = 0;  // no unit: layer index
  bool activeSelf_ = true;  // no unit
  bool activeInHierarchy_ = false;  // no unit: active itself and every ancestor
  bool live_ = false;  // no unit: handed to the engine
  bool persistent_ = false;  // no unit: kept across scene loads
  bool destroying_ = false;  // no unit: destruction is under way
  unsigned componentsVersion_ = 0;  // no unit: count of changes to components_
  int sceneSerial_ = 0;  // no unit: load serial of the creating scene
  size_t slot_ = 0;  // no unit: index in the engine's object list
  Transform* transform_ = nullptr;  // no unit: the object's own transform
  std::vector<std::unique_ptr<Component>> components_;  // no unit: in the order added
};

// ---- template definitions ----

inline Transform* Component::transform() const { return transform_; }

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (!includeInactive && live_ && !go->activeInHierarchy()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || !live_ || activeInHierarchy_)
    if (T* c = GetComponent<T>()) return c;
  for (Transform* child : transform_->children()) {
    GameObject* go = child->gameObject();
    if (!includeInactive && live_ && !go->activeInHierarchy()) continue;
    if (T* c = go->GetComponentInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool) const {
  if (!includeInactive && live_ && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_->children())
    child->gameObject()->CollectInChildren(out, includeInactive, false);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out;
}

}  // namespace engine
