#pragma once
// Base of everything the engine owns (scene objects and their components) and
// the weak reference through which game code holds them.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by every Ref to one object; cleared when the object is destroyed so
// that each of those Refs reads as absent from then on.
struct Handle {
  Object* object = nullptr;  // no unit: null once destroyed
};
}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  // "Name (Full.Type.Name)" for components, "Name (GameObject)" for objects.
  virtual std::string ToString() const = 0;

  const std::shared_ptr<detail::Handle>& handle() const { return handle_; }

  // Grows whenever objects are destroyed or freed, so that a pointer
  // resolved from a reference stays good while the count has not moved.
  static uint64_t destructionCount() { return destructions_; }
  static void NoteDestruction() { ++destructions_; }
  // Grows whenever an object comes into the scene, goes, is renamed or
  // moves to another parent, so that names worked out from the hierarchy
  // (the runner's "Name#n" labels) can be kept while it has not moved.
  static uint64_t hierarchyChanges() { return hierarchyChanges_ + destructions_; }
  static void NoteHierarchyChange() { ++hierarchyChanges_; }

 private:
  friend class Engine;
  static inline uint64_t destructions_ = 0;  // no unit: destructions so far
  static inline uint64_t hierarchyChanges_ = 0;  // no unit: creations, renames and reparentings so far
  std::shared_ptr<detail::Handle> handle_;  // no unit: shared with every Ref to this object
  int instanceId_;  // no unit: unique per object of the run
};

// Weak reference to an engine object. It never keeps the object alive and
// reads as absent once the object has been destroyed, so components may hold
// each other (and static singleton fields may hold a scene's manager) safely.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!handle_ || !handle_->object) return nullptr;
    return static_cast<T*>(handle_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  Ref& operator=(T* p) {
    handle_ = p ? static_cast<const Object*>(p)->handle() : nullptr;
    return *this;
  }
  void reset() { handle_.reset(); }

  // True while the reference was never set or its object is gone.
  bool absent() const { return get() == nullptr; }
  // Which object the reference was set to, without reading that object's
  // state; null when never set.
  const void* target() const { return handle_.get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<detail::Handle> handle_;  // no unit: empty when never set
};

// The object a reference reads, kept from the last look-up for as long as
// the reference is set to the same object and nothing has been destroyed
// since. The per-frame paths read their references through one of these:
// it costs no visit to the shared handle, which lies elsewhere in memory,
// and it reads absent exactly when the reference does.
template <class T>
class RefCache {
 public:
  T* Get(const Ref<T>& ref) {
    if (ref.target() != target_ || count_ != Object::destructionCount()) {
      object_ = ref.get();
      target_ = ref.target();
      count_ = Object::destructionCount();
    }
    return object_;
  }

 private:
  const void* target_ = nullptr;  // no unit: what the reference was set to at the look-up
  T* object_ = nullptr;  // no unit: what it read then
  uint64_t count_ = ~uint64_t{0};  // no unit: destructions counted at the look-up
};

}  // namespace engine
