#pragma once
// How an UpperRef field is read from scene data and written to reports, for
// the .cpp files that register such fields or provide their types.
#include <nlohmann/json.hpp>

#include "platform/data/codec.h"
#include "track/upper_ref.h"

namespace Ostrevan::Kestrune {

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
