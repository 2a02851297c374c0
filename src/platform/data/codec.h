#pragma once
// Codecs: how one value of each kind is read from data and written to
// reports. A codec reads only the value it is given and what the read
// context hands it; it never loads files or builds objects.
//   template <> struct Codec<T> { static void Read(const json&, T&, ReadContext&); static json Write(const T&); };
// A codec whose values can name templates also has
//   static void CollectTemplates(const json&, std::vector<std::string>& paths);
// by which the builder finds the templates to make ready before reading.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/data/read_context.h"
#include "platform/data/registration.h"
#include "platform/math/curve.h"
#include "platform/math/math.h"

namespace engine {

using json = nlohmann::json;

std::string JsonKind(const json& j);
// A float as the shortest decimal that reads back as the same float.
json FloatToJson(float v);
// Path used in references and reports: "Root/Child/Grandchild".
std::string ObjectPath(const GameObject* go);
// Runs a top-level read of data from `file`. The checked readers name the
// place of every error they see; should the JSON library still throw, the
// load fails naming the file instead of taking the program down.
template <class F>
decltype(auto) ReadGuarded(const std::string& file, F&& read) {
  try {
    return read();
  } catch (const json::exception& e) {
    throw LoadError(file + ": " + e.what());
  }
}

template <class T, class Enable = void>
struct Codec;

template <class T>
concept HasTemplates = requires(const json& j, std::vector<std::string>& paths) {
  Codec<T>::CollectTemplates(j, paths);
};

// ---- scalars ----

template <>
struct Codec<bool> {
  static void Read(const json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + JsonKind(j));
    v = j.get<bool>();
  }
  static json Write(bool v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const json& j, T& v, ReadContext& ctx) {
    if (j.is_number_integer()) {
      auto x = j.get<long long>();
      if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
          x > static_cast<long long>(std::numeric_limits<T>::max()))
        ctx.Fail("number " + std::to_string(x) + " out of range");
      v = static_cast<T>(x);
      return;
    }
    if (j.is_number_unsigned()) {
      auto x = j.get<unsigned long long>();
      if (x > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        ctx.Fail("number " + std::to_string(x) + " out of range");
      v = static_cast<T>(x);
      return;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::trunc(d) != d) ctx.Fail("expected a whole number, got " + j.dump());
      // max + 1 is a power of two, so exact as a double even where max is not.
      if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
        ctx.Fail("number " + j.dump() + " out of range");
      v = static_cast<T>(d);
      return;
    }
    ctx.Fail("expected a whole number, got " + JsonKind(j));
  }
  static json Write(T v) { return v; }
};

float ReadFloatValue(const json& j, ReadContext& ctx);

template <>
struct Codec<float> {
  static void Read(const json& j, float& v, ReadContext& ctx) { v = ReadFloatValue(j, ctx); }
  static json Write(float v) { return FloatToJson(v); }
};
template <>
struct Codec<double> {
  static void Read(const json& j, double& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
    v = j.get<double>();
  }
  static json Write(double v) { return v; }
};
template <>
struct Codec<std::string> {
  static void Read(const json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
  }
  static json Write(const std::string& v) { return v; }
};

// ---- enumerations: registered names, numbers accepted too ----

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const json& j, E& v, ReadContext& ctx) {
    const auto& table = EnumNames<E>::Table();
    if (j.is_string()) {
      for (auto& [n, x] : table)
        if (n == j.get<std::string>()) {
          v = static_cast<E>(x);
          return;
        }
      ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
    }
    if (j.is_number_integer()) {
      int x = 0;
      Codec<int>::Read(j, x, ctx);
      if (!table.empty()) {
        bool known = false;
        for (auto& p : table) known = known || p.second == x;
        if (!known) ctx.Fail("no value " + std::to_string(x));
      }
      v = static_cast<E>(x);
      return;
    }
    ctx.Fail("expected a name or a number, got " + JsonKind(j));
  }
  static json Write(E v) {
    for (auto& [n, x] : EnumNames<E>::Table())
      if (x == static_cast<int>(v)) return n;
    return static_cast<int>(v);
  }
};

// ---- maths ----

void ReadFloatArray(const json& j, float* out, size_t n, ReadContext& ctx, const char* what);

template <>
struct Codec<Vector2> {
  static void Read(const json& j, Vector2& v, ReadContext& ctx) {
    float f[2];
    ReadFloatArray(j, f, 2, ctx, "a vector [x, y]");
    v = Vector2{f[0], f[1]};
  }
  static json Write(Vector2 v) { return json::array({FloatToJson(v.x), FloatToJson(v.y)}); }
};
template <>
struct Codec<Vector3> {
  static void Read(const json& j, Vector3& v, ReadContext& ctx) {
    float f[3];
    ReadFloatArray(j, f, 3, ctx, "a vector [x, y, z]");
    v = Vector3{f[0], f[1], f[2]};
  }
  static json Write(Vector3 v) { return json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); }
};
template <>
struct Codec<Quaternion> {
  // Euler angles in degrees [x, y, z], or [x, y, z, w].
  static void Read(const json& j, Quaternion& q, ReadContext& ctx);
  static json Write(Quaternion q);
};
template <>
struct Codec<Color> {
  static void Read(const json& j, Color& c, ReadContext& ctx);
  static json Write(Color c);
};
template <>
struct Codec<AnimationCurve> {
  // [[time, value, inTangent, outTangent], ...]
  static void Read(const json& j, AnimationCurve& c, ReadContext& ctx);
  static json Write(const AnimationCurve& c);
};

// ---- assets by address ----

template <>
struct Codec<AssetRef> {
  static void Read(const json& j, AssetRef& a, ReadContext& ctx) {
    if (j.is_null()) {
      a.address.clear();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected an asset address, got " + JsonKind(j));
    a.address = j.get<std::string>();
  }
  static json Write(const AssetRef& a) { return a.address.empty() ? json() : json(a.address); }
};

// ---- lists ----

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list, got " + JsonKind(j));
    v.clear();
    v.resize(j.size());  // sized first: deferred references point into it
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = base + "[" + std::to_string(i) + "]";
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        Codec<bool>::Read(j[i], b, ctx);
        v[i] = b;
      } else {
        Codec<T>::Read(j[i], v[i], ctx);
      }
    }
    ctx.field = base;
  }
  static json Write(const std::vector<T>& v) {
    json a = json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>)
        a.push_back(static_cast<bool>(v[i]));
      else
        a.push_back(Codec<T>::Write(v[i]));
    }
    return a;
  }
  static void CollectTemplates(const json& j, std::vector<std::string>& paths)
    requires HasTemplates<T>
  {
    if (!j.is_array()) return;
    for (const json& e : j) Codec<T>::CollectTemplates(e, paths);
  }
};

// ---- references to objects and components ----

// {"ref": "path"} or null; for components also {"ref": "path", "component": "Type"}.
GameObject* ReadObjectReference(const json& j, ReadContext& ctx, std::string* componentType, bool* isNull);
json WriteObjectReference(const Object* o);
// How written references name their object: by ObjectPath unless a writer
// of its own is set (the runner's report names objects the way its scripts
// do). Returns the one it replaces; null goes back to ObjectPath.
using ReferenceNamer = std::string (*)(const GameObject* go);
ReferenceNamer SetReferenceNamer(ReferenceNamer namer);
Component* PickComponent(GameObject* go, const std::string& typeName, const TypeInfo& expected, ReadContext& ctx);

template <>
struct Codec<Ref<GameObject>> {
  static void Read(const json& j, Ref<GameObject>& r, ReadContext& ctx) {
    ReadContext where = ctx;
    where.deferred = nullptr;
    ctx.Later([&r, j, where]() mutable {
      bool isNull = false;
      GameObject* go = ReadObjectReference(j, where, nullptr, &isNull);
      r = go;
    });
  }
  static json Write(const Ref<GameObject>& r) { return WriteObjectReference(r.get()); }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const json& j, Ref<T>& r, ReadContext& ctx) {
    ReadContext where = ctx;
    where.deferred = nullptr;
    ctx.Later([&r, j, where]() mutable {
      bool isNull = false;
      std::string typeName;
      GameObject* go = ReadObjectReference(j, where, &typeName, &isNull);
      if (isNull) {
        r = nullptr;
        return;
      }
      r = static_cast<T*>(PickComponent(go, typeName, T::StaticType(), where));
    });
  }
  static json Write(const Ref<T>& r) { return WriteObjectReference(r.get()); }
};

}  // namespace engine
