#pragma once
// What a game header needs to declare reflected types without the JSON
// library: ENGINE_COMPONENT (from core/component.h) for component classes,
// the RecordBuilder a plain record's static Reflect takes, RegisterEnum for
// enumeration names, and ENGINE_REGISTER for the component's .cpp file.
// The builders themselves, which that .cpp uses, are in reflect.h.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace engine {

// ---- enumerations: registered names, numbers accepted too ----

template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, int>>& Table() {
    static std::vector<std::pair<std::string, int>> table;  // name and value, in registration order; no unit
    return table;
  }
};
template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
  auto& t = EnumNames<E>::Table();
  t.clear();
  for (auto& [n, v] : values) t.emplace_back(n, static_cast<int>(v));
  return true;
}

// ---- reflected records and components ----

// A plain record declares `static void Reflect(engine::RecordBuilder<T>& r);`
// and defines it where reflect.h is included.
template <class T>
class RecordBuilder;
template <class T>
class TypeBuilder;

// Defined in reflect.h, which the .cpp using ENGINE_REGISTER includes.
template <class T>
const TypeInfo& RegisterComponentType(void (*reflect)(TypeBuilder<T>&));

// In the component's .cpp file, inside its namespace:
//   ENGINE_REGISTER(SplineBogie) { t.Field("pos", &SplineBogie::pos); t.Method("X", &SplineBogie::X); }
#define ENGINE_REGISTER(Type)                                                                        \
  static void Type##_Reflect(::engine::TypeBuilder<Type>& t);                                        \
  const ::engine::TypeInfo& Type::StaticType() {                                                     \
    static const ::engine::TypeInfo& info = ::engine::RegisterComponentType<Type>(&Type##_Reflect); \
    return info;                                                                                     \
  }                                                                                                  \
  [[maybe_unused]] static const ::engine::TypeInfo& Type##_registered = Type::StaticType();        \
  static void Type##_Reflect([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

}  // namespace engine
