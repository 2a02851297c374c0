#pragma once
// A reference from a track model to a component of a subsystem above the
// track (a vehicle's cab view, lights, cargo, ...). The track only stores
// it: it sees the type as a declaration, so it can neither call nor name
// its members. The subsystem that defines the type makes the field
// readable from scene data when it registers (ProvideUpperRef), with the
// same data and reports as a plain reference field; the code above the
// track uses it as an engine::Ref<T>. Its reading and writing live in
// track/upper_ref_codec.h, for the .cpp files that register such fields.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class ReadContext;
}  // namespace engine

namespace Ostrevan::Kestrune {

template <class T>
class UpperRef : public engine::Ref<T> {
 public:
  using engine::Ref<T>::Ref;
  using engine::Ref<T>::operator=;

  // The referenced component as a plain component, for the track's own
  // bookkeeping (destroying an icon it asked for); null while absent or
  // while no linked subsystem defines T.
  engine::Component* component() const;
  explicit operator bool() const { return component() != nullptr; }
  // `c` must be a T (or null), as the subsystem that hands it over knows.
  void SetFromComponent(engine::Component* c);
  // The first component of type T on `object`, or absent (also when no
  // linked subsystem defines T, as no object can hold one then).
  void SetFromComponentOn(engine::GameObject* object);
};

// What the subsystem that defines T provides; empty until it registers.
template <class T>
struct UpperRefType {
  static inline const engine::TypeInfo* type = nullptr;  // no unit: T's registered type
  static inline engine::Component* (*component)(const engine::Ref<T>&) = nullptr;  // no unit
  static inline void (*assign)(engine::Ref<T>&, engine::Component*) = nullptr;  // no unit
  static inline void (*read)(const nlohmann::json&, engine::Ref<T>&, engine::ReadContext&) = nullptr;  // no unit
  static inline nlohmann::json (*write)(const engine::Ref<T>&) = nullptr;  // no unit
};

template <class T>
engine::Component* UpperRef<T>::component() const {
  return UpperRefType<T>::component ? UpperRefType<T>::component(*this) : nullptr;
}

template <class T>
void UpperRef<T>::SetFromComponent(engine::Component* c) {
  this->reset();
  if (c && UpperRefType<T>::assign) UpperRefType<T>::assign(*this, c);
}

template <class T>
void UpperRef<T>::SetFromComponentOn(engine::GameObject* object) {
  this->reset();
  const engine::TypeInfo* type = UpperRefType<T>::type;
  if (!object || !type) return;
  if (engine::Component* c = object->GetComponent(*type)) UpperRefType<T>::assign(*this, c);
}

}  // namespace Ostrevan::Kestrune
