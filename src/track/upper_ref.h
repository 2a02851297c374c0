#pragma once
// A reference from a track model to a component of a subsystem above the
// track (a vehicle's cab view, lights, cargo, ...). The track only stores
// it: it sees the type as a declaration, so it can neither call nor name
// its members. The subsystem that defines the type makes the field
// readable from scene data when it registers (ProvideUpperRef), with the
// same data and reports as a plain reference field; the code above the
// track uses it as an engine::Ref<T>.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/serialize.h"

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
  static inline const engine::TypeInfo* type = nullptr;
  static inline engine::Component* (*component)(const engine::Ref<T>&) = nullptr;
  static inline void (*assign)(engine::Ref<T>&, engine::Component*) = nullptr;
  static inline void (*read)(const nlohmann::json&, engine::Ref<T>&, engine::ReadContext&) = nullptr;
  static inline nlohmann::json (*write)(const engine::Ref<T>&) = nullptr;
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

// Called once by the subsystem that defines T, from a static initialiser
// of T's own file, where T is complete.
template <class T>
bool ProvideUpperRef() {
  UpperRefType<T>::type = &T::StaticType();
  UpperRefType<T>::component = [](const engine::Ref<T>& r) -> engine::Component* { return r.get(); };
  UpperRefType<T>::assign = [](engine::Ref<T>& r, engine::Component* c) { r = static_cast<T*>(c); };
  UpperRefType<T>::read = [](const nlohmann::json& j, engine::Ref<T>& r, engine::ReadContext& ctx) {
    engine::Codec<engine::Ref<T>>::Read(j, r, ctx);
  };
  UpperRefType<T>::write = [](const engine::Ref<T>& r) { return engine::Codec<engine::Ref<T>>::Write(r); };
  return true;
}

}  // namespace Ostrevan::Kestrune

namespace engine {

// Read and written exactly as a plain reference field, by the engine's own
// codec, instantiated where T is complete.
template <class T>
struct Codec<::Ostrevan::Kestrune::UpperRef<T>> {
  using Provided = ::Ostrevan::Kestrune::UpperRefType<T>;
  static void Read(const json& j, ::Ostrevan::Kestrune::UpperRef<T>& r, ReadContext& ctx) {
    if (!Provided::read) ctx.Fail("no subsystem of this program defines the referenced type");
    Provided::read(j, r, ctx);
  }
  static json Write(const ::Ostrevan::Kestrune::UpperRef<T>& r) {
    return Provided::write ? Provided::write(r) : json();
  }
};

}  // namespace engine
