/*
 * Converts JSON to C++ members and back, and records per component type what can be read, written
 * and called by name. A builder turns each member pointer into a pair of closures whose Codec is
 * picked at compile time, so loaders can work through void pointers. Registration fills a type's
 * field and method lists first and then hands the finished TypeInfo to the registry. During a load
 * one ReadContext passes through the codecs with the location for messages and a queue of fix-ups.
 * References and event calls wait in that queue, so the members they fill must keep their address
 * until it has run.
 */
#pragma once
// Data binding: how fields of components and plain records are read from
// scene data and written to reports, how public operations are registered,
// and the ENGINE_REGISTER macro that registers a component type.
#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/event.h"
#include "platform/math.h"

namespace engine {

using json = nlohmann::json;

// The one exception type that the Template codec catches, in order to add the template's path to
// the message; other exceptions pass through it unchanged.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a value is being read, for error messages, and how references in it
// are resolved.
class ReadContext {
 public:
  std::string file;
  std::string object;
  std::string component;
  // Codecs extend this on the way down: inside a list called points, the third element is read
  // with the field set to points[2]. Fix-ups therefore keep a copy of the context, since this one
  // moves on to other fields before they run.
  std::string field;
  // Finds an object by reference path; null when there is none.
  std::function<GameObject*(const std::string& path)> resolve;
  // Reference fix-ups run once every object of the load exists; null
  // resolves references at once.
  std::vector<std::function<void()>>* deferred = nullptr;

  std::string Where() const;
  // Readers rely on this not returning: they go on to use the value straight after a failed check,
  // with no else branch.
  [[noreturn]] void Fail(std::string_view reason) const;
  // Whatever fn captures by reference must still exist when the queue runs. With no queue fn runs
  // before this returns, which makes references to locals usable in that case only.
  void Later(std::function<void()> fn) {
    if (deferred)
      deferred->push_back(std::move(fn));
    else
      fn();
  }
};

std::string JsonKind(const json& j);
// A float as the shortest decimal that reads back as the same float.
json FloatToJson(float v);
// Path used in references and reports: "Root/Child/Grandchild".
std::string ObjectPath(const GameObject* go);

// Left undefined on purpose of type checking: a field whose type matches no specialization stops
// the build instead of failing during a load. Enable is the slot that lets whole families of
// types, such as enumerations or records, be matched by a condition.
template <class T, class Enable = void>
struct Codec;  // static void Read(const json&, T&, ReadContext&); static json Write(const T&);

// ---- enumerations: registered names, numbers accepted too ----

template <class E>
struct EnumNames {
  // A function-local static, so the table exists whenever it is first asked for, even from another
  // file's static initialization.
  static std::vector<std::pair<std::string, int>>& Table() {
    static std::vector<std::pair<std::string, int>> table;
    return table;
  }
};
template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
  auto& t = EnumNames<E>::Table();
  // Registering the same enumeration again replaces its names instead of adding duplicates.
  t.clear();
  for (auto& [n, v] : values) t.emplace_back(n, static_cast<int>(v));
  // The constant result lets a registration serve as the initializer of a static variable.
  return true;
}

// ---- plain records: nested classes with a static Reflect ----

template <class T>
class RecordBuilder;

// Only asks whether T::Reflect accepts a builder, so a record opts in by having that static
// function and needs no base class. It also selects the record codec near the end of the codecs.
template <class T>
concept Reflectable = requires(RecordBuilder<T>& b) { T::Reflect(b); };

template <class T>
class FieldListBuilder {
 public:
  // Keeps a reference to the caller's list, which must outlive the builder; each call appends to
  // it directly.
  explicit FieldListBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <class Owner, class F>
  FieldListBuilder& Field(std::string name, F Owner::*member) {
    FieldInfo info;
    info.name = name;
    // The void pointer must be the address of a T, because the cast cannot check it. The member
    // may belong to a base of T, as the pointer is applied to a T and converts by itself.
    info.read = [member](void* owner, const json& value, ReadContext& ctx) {
      Codec<F>::Read(value, static_cast<T*>(owner)->*member, ctx);
    };
    info.write = [member](const void* owner) { return Codec<F>::Write(static_cast<const T*>(owner)->*member); };
    fields_.push_back(std::move(info));
    return *this;
  }

  // A value kept behind accessors: data sets it through the setter, reports
  // read it through the getter.
  template <class Owner, class V, class SetArg>
  FieldListBuilder& Property(std::string name, V (Owner::*get)() const, void (Owner::*set)(SetArg)) {
    using D = std::decay_t<V>;
    FieldInfo info;
    info.name = std::move(name);
    info.read = [set](void* owner, const json& value, ReadContext& ctx) {
      D v{};
      ReadContext now = ctx;
      // The value is read into the local v, which is gone once this closure returns. A queued
      // fix-up would write into it too late and the setter would already have been given an
      // unresolved reference, so references are resolved at once here.
      now.deferred = nullptr;
      Codec<D>::Read(value, v, now);
      (static_cast<T*>(owner)->*set)(v);
    };
    info.write = [get](const void* owner) { return Codec<D>::Write((static_cast<const T*>(owner)->*get)()); };
    fields_.push_back(std::move(info));
    return *this;
  }

 protected:
  std::vector<FieldInfo>& fields_;
};

template <class T>
class RecordBuilder : public FieldListBuilder<T> {
 public:
  using FieldListBuilder<T>::FieldListBuilder;
};

template <class T>
const std::vector<FieldInfo>& RecordFields() {
  // Built on first use and not changed afterwards, so pointers to its entries stay valid for the
  // rest of the program.
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    RecordBuilder<T> b(f);
    T::Reflect(b);
    return f;
  }();
  return fields;
}

// The entries are only pointed to, so they must outlive the call, and every one must have been
// built for the type that owner points to.
void ReadFields(const std::vector<const FieldInfo*>& fields, void* owner, const json& data, ReadContext& ctx,
                std::string_view ownerName);

// ---- templates of scene objects ----

// A loaded template file: its data, from which instances are built, and one
// inert copy of its objects, whose component values can be read without
// creating anything in the scene.
class TemplateAsset {
 public:
  std::string path;  // relative to the data root
  json data;
  std::vector<std::unique_ptr<GameObject>> inert;
  // A plain pointer that frees nothing; the objects of the copy are owned through inert.
  GameObject* root = nullptr;
};

// Loads (once) a template by path relative to the data root.
std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& path);
// Templates hold their asset through a shared_ptr, so an asset still referred to by one outlives
// the cache's own hold on it.
void ClearTemplateCache();

// A reference to a template whose root carries a T (GameObject for any).
template <class T>
class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<TemplateAsset> a) : asset(std::move(a)) {}
  std::shared_ptr<TemplateAsset> asset;

  // The template's own T, for reading its values.
  T* get() const {
    // Null has three causes: no asset, an asset without a root, or a root without a T. The arrow
    // operator returns the same null, so test the template before using it.
    if (!asset || !asset->root) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return asset->root;
    else
      return asset->root->GetComponent<T>();
  }
  T* operator->() const { return get(); }
  // Runs the full lookup of get, so a true result means that a T was found and not merely that an
  // asset is set.
  explicit operator bool() const { return get() != nullptr; }
  std::string path() const { return asset ? asset->path : std::string(); }
};

// Builds a live instance of a template at a pose; wake and enable hooks run
// before it returns, so the creator can set it up before its start hook.
GameObject* InstantiateTemplate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
GameObject* InstantiateTemplate(const TemplateAsset& asset, Transform* parent, bool worldPositionStays = false);

template <class T>
T* Instantiate(const Template<T>& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  // Without an asset nothing is created and the result is null.
  if (!t.asset) return nullptr;
  GameObject* go = InstantiateTemplate(*t.asset, position, rotation, parent);
  if constexpr (std::is_same_v<T, GameObject>)
    return go;
  else
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const Template<T>& t, Transform* parent = nullptr, bool worldPositionStays = false) {
  if (!t.asset) return nullptr;
  GameObject* go = InstantiateTemplate(*t.asset, parent, worldPositionStays);
  // For a GameObject the instance itself is the answer; for a component type it is looked up on
  // the new instance, not on the inert copy, so changes to it leave the template's values alone.
  if constexpr (std::is_same_v<T, GameObject>)
    return go;
  else
    return go ? go->GetComponent<T>() : nullptr;
}

// An asset named by address (meshes, textures, clips, materials); the
// rendering and audio layers give it meaning.
struct AssetRef {
  std::string address;
  // An empty address means no asset, and the codec maps it to and from JSON null.
  bool empty() const { return address.empty(); }
  friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

// ---- codecs ----

template <>
struct Codec<bool> {
  static void Read(const json& j, bool& v, ReadContext& ctx) {
    // Strict on purpose of clear data: 0, 1 and the string "true" are all refused.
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
      // Compared in the wide type before narrowing. For a 16-bit signed T, 40000 is above 32767
      // and fails here, where a bare cast would wrap it to -25536.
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
      // Accepts decimals that are whole: 3.0 survives the trip through an integer and is stored as
      // 3, while 3.5 comes back as 3, differs and fails.
      if (d != static_cast<double>(static_cast<long long>(d))) ctx.Fail("expected a whole number, got " + j.dump());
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
  // Written through FloatToJson, because widening to double would show digits the float never had:
  // 0.1f would appear as 0.10000000149011612.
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

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const json& j, E& v, ReadContext& ctx) {
    const auto& table = EnumNames<E>::Table();
    if (j.is_string()) {
      // Names must match exactly, including case.
      for (auto& [n, x] : table)
        if (n == j.get<std::string>()) {
          v = static_cast<E>(x);
          return;
        }
      ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
    }
    if (j.is_number_integer()) {
      int x = j.get<int>();
      // An enumeration with no registered names accepts any number, since there is nothing to
      // check it against. Once names exist, a number must belong to one of them: with values 0 and
      // 1 registered, 2 fails.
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
    // When two names share a value, the one registered first is written. A value without a name
    // goes out as its number.
    for (auto& [n, x] : EnumNames<E>::Table())
      if (x == static_cast<int>(v)) return n;
    return static_cast<int>(v);
  }
};

// The buffer at out must have room for n floats; what is the expected shape, worded for the error
// message.
void ReadFloatArray(const json& j, float* out, size_t n, ReadContext& ctx, const char* what);

template <>
struct Codec<Vector2> {
  static void Read(const json& j, Vector2& v, ReadContext& ctx) {
    float f[2];
    ReadFloatArray(j, f, 2, ctx, "a vector [x, y]");
    // Assigned only after the whole array has been read, so a failed read leaves the old vector in
    // place.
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
template <>
struct Codec<AssetRef> {
  static void Read(const json& j, AssetRef& a, ReadContext& ctx) {
    if (j.is_null()) {
      // Null clears the address, so data can remove an asset that a default had set.
      a.address.clear();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected an asset address, got " + JsonKind(j));
    a.address = j.get<std::string>();
  }
  static json Write(const AssetRef& a) { return a.address.empty() ? json() : json(a.address); }
};

// {"ref": "path"} or null; for components also {"ref": "path", "component": "Type"}.
GameObject* ReadObjectReference(const json& j, ReadContext& ctx, std::string* componentType, bool* isNull);
json WriteObjectReference(const Object* o);

template <>
struct Codec<Ref<GameObject>> {
  static void Read(const json& j, Ref<GameObject>& r, ReadContext& ctx) {
    ReadContext where = ctx;
    where.deferred = nullptr;
    // Captures the destination by reference and the JSON by value. The Ref must therefore not move
    // before the queue runs, while the source document may be gone by then.
    ctx.Later([&r, j, where]() mutable {
      bool isNull = false;
      GameObject* go = ReadObjectReference(j, where, nullptr, &isNull);
      r = go;
    });
  }
  static json Write(const Ref<GameObject>& r) { return WriteObjectReference(r.get()); }
};

Component* PickComponent(GameObject* go, const std::string& typeName, const TypeInfo& expected, ReadContext& ctx);

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const json& j, Ref<T>& r, ReadContext& ctx) {
    ReadContext where = ctx;
    where.deferred = nullptr;
    ctx.Later([&r, j, where]() mutable {
      bool isNull = false;
      std::string typeName;
      GameObject* go = ReadObjectReference(j, where, &typeName, &isNull);
      // Handled before the component is picked, because a null reference names no object to
      // search.
      if (isNull) {
        r = nullptr;
        return;
      }
      // The downcast is unchecked. It rests on PickComponent being given T's own type as the
      // expected one, so the two must be kept in step.
      r = static_cast<T*>(PickComponent(go, typeName, T::StaticType(), where));
    });
  }
  static json Write(const Ref<T>& r) { return WriteObjectReference(r.get()); }
};

template <class T>
struct Codec<Template<T>> {
  static void Read(const json& j, Template<T>& t, ReadContext& ctx) {
    if (j.is_null()) {
      // Null drops this template's share of the asset and leaves it empty.
      t.asset.reset();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a template path, got " + JsonKind(j));
    std::shared_ptr<TemplateAsset> asset;
    try {
      // Loaded during the read and not queued, because a template comes from its own file and does
      // not depend on the objects of the scene being loaded.
      asset = LoadTemplate(j.get<std::string>());
    } catch (const LoadError& e) {
      // Reports the failure again at the place that named the template, so with templates inside
      // templates the message gathers one path per level.
      ctx.Fail(std::string("template ") + j.get<std::string>() + ": " + e.what());
    }
    if constexpr (!std::is_same_v<T, GameObject>) {
      // Checked while the field's location is still known, so a wrong template is reported at load
      // time instead of showing up later as a null from get. GameObject templates need no such
      // component.
      if (!asset->root->template GetComponent<T>())
        ctx.Fail("template " + asset->path + " has no " + T::StaticType().fullName + " on its root");
    }
    // The last step, so a template that fails to load or lacks the component leaves the old asset
    // set.
    t.asset = std::move(asset);
  }
  static json Write(const Template<T>& t) { return t.asset ? json(t.asset->path) : json(); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list, got " + JsonKind(j));
    v.clear();
    v.resize(j.size());  // sized first: deferred references point into it
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      // Always rebuilt from base, so indexes do not pile up: the second element is points[1], not
      // points[0][1]. Nested lists add theirs in turn, as in points[1][0].
      ctx.field = base + "[" + std::to_string(i) + "]";
      // std::vector<bool> packs its elements and cannot hand out a bool reference, so the value
      // goes through a local.
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        Codec<bool>::Read(j[i], b, ctx);
        v[i] = b;
      } else {
        Codec<T>::Read(j[i], v[i], ctx);
      }
    }
    // Restored for the caller, which goes on using the same context for its next field.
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
};

// Lets records nest: a member that is itself a record, or a list of records, comes back through
// this codec, and its references join the same queue.
template <class T>
struct Codec<T, std::enable_if_t<Reflectable<T>>> {
  static void Read(const json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a record {...}, got " + JsonKind(j));
    std::vector<const FieldInfo*> fields;
    // Pointers into the list that RecordFields keeps for good, so they cannot dangle during the
    // read.
    for (auto& f : RecordFields<T>()) fields.push_back(&f);
    ReadFields(fields, &v, j, ctx, "record");
  }
  static json Write(const T& v) {
    json o = json::object();
    // The JSON object sorts its keys, so reports show fields by name and not in the order they
    // were registered.
    for (auto& f : RecordFields<T>()) o[f.name] = f.write(&v);
    return o;
  }
};

// Event lists: [{"target": {"ref": ..., "component": ...}, "method": "Name", "arg": ...}]
struct EventCall {
  Component* target = nullptr;
  const MethodInfo* method = nullptr;
  // Null when the call gives no fixed argument; the value must then come from the event. Like the
  // other two members it owns nothing.
  const json* arg = nullptr;
};
EventCall ResolveEventCall(const json& call, ReadContext& ctx);

template <class... Args>
struct Codec<Event<Args...>> {
  static void Read(const json& j, Event<Args...>& e, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of calls, got " + JsonKind(j));
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext where = ctx;
      where.field = ctx.field + "[" + std::to_string(i) + "]";
      json call = j[i];
      // Queued because the target may be an object that does not exist yet. The call is copied
      // into the closure, which keeps its JSON alive for the resolving and binding below; the
      // event itself is held by reference and must stay in place.
      ctx.Later([&e, call, where]() mutable {
        where.deferred = nullptr;
        EventCall c = ResolveEventCall(call, where);
        Ref<Component> target(c.target);
        const MethodInfo* m = c.method;
        // A fixed argument wins over whatever the event passes, and an operation without
        // parameters ignores it. With "arg": 5, an event raised with 2 still calls the operation
        // with 5.
        if (c.arg || m->argCount == 0) {
          auto fn = m->bind(c.target, c.arg, where);
          e.AddPersistent([fn](Args...) { fn(); });
          return;
        }
        if constexpr (sizeof...(Args) == 1) {
          using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
          // The types must be identical after dropping const and reference, because invokeRaw
          // casts the pointer without converting. An event passing an int does not fit an
          // operation taking a float and ends in the failure below.
          if (m->argType == std::type_index(typeid(A))) {
            e.AddPersistent([target, m](Args... a) {
              // Looked up again for each raise, so a call whose target no longer resolves is
              // skipped.
              if (Component* t = target.get()) {
                A value(a...);
                m->invokeRaw(t, &value);
              }
            });
            return;
          }
        }
        where.Fail("operation " + m->name + " takes a " + m->argTypeName +
                   " and the event passes no matching value; give \"arg\"");
      });
    }
  }
  static json Write(const Event<Args...>& e) {
    // Reports only the counts, so this output is not in the form that Read accepts.
    return json{{"bound", e.PersistentCount()}, {"listeners", e.ListenerCount()}};
  }
};

// ---- operations ----

namespace detail {
template <class A>
struct ArgStorage {
  using Type = std::decay_t<A>;
  static const Type& Get(const Type& v) { return v; }
};
// Pointer parameters are stored as a Ref, which has a codec and is turned into a pointer only at
// the moment of the call.
template <class C>
struct ArgStorage<C*> {
  using Type = Ref<C>;
  static C* Get(const Type& v) { return v.get(); }
};
template <class A>
const char* ArgName() {
  using D = std::decay_t<A>;
  // bool is tested before the integral types because it is one of them and would otherwise be
  // called a whole number. Whatever matches no case, pointers included, is named a reference.
  if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return "number";
  else if constexpr (std::is_same_v<D, bool>) return "bool";
  else if constexpr (std::is_integral_v<D>) return "whole number";
  else if constexpr (std::is_same_v<D, std::string>) return "string";
  else if constexpr (std::is_enum_v<D>) return "enumeration value";
  else return "reference";
}
}  // namespace detail

template <class T>
class TypeBuilder : public FieldListBuilder<T> {
 public:
  // Hands the type's own field list to the base builder, so Field and Property write straight into
  // the TypeInfo. Those two return the base builder, which has no Method, so operations are
  // registered in statements of their own.
  TypeBuilder(TypeInfo& info) : FieldListBuilder<T>(info.fields), info_(info) {}

  template <class R, class C>
  TypeBuilder& Method(std::string name, R (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    // Runs the operation at once on a target that must not be null, unlike bind, which only
    // prepares a call. A returned value is dropped in both.
    m.invokeJson = [fn](Component* t, const json*, ReadContext&) { (static_cast<T*>(t)->*fn)(); };
    m.bind = [fn](Component* t, const json*, ReadContext&) {
      Ref<Component> target(t);
      return std::function<void()>([target, fn] {
        if (Component* c = target.get()) (static_cast<T*>(c)->*fn)();
      });
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // Chosen over the form above when the member function takes one parameter. The argument can
  // arrive in three ways: as JSON for a call now, as JSON kept for later calls, or as a raw
  // pointer from an event.
  template <class R, class C, class A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
    using Store = typename detail::ArgStorage<std::decay_t<A>>::Type;
    MethodInfo m;
    m.name = std::move(name);
    m.argCount = 1;
    // The exact type that an event's value is compared with before invokeRaw may be used.
    m.argType = typeid(std::decay_t<A>);
    m.argTypeName = detail::ArgName<A>();
    m.invokeJson = [fn](Component* t, const json* arg, ReadContext& ctx) {
      if (!arg) ctx.Fail("operation needs an argument");
      Store value{};
      ReadContext now = ctx;
      // value is a local that is used on the next lines, so a reference in it must be resolved
      // before Read returns.
      now.deferred = nullptr;
      Codec<Store>::Read(*arg, value, now);
      (static_cast<T*>(t)->*fn)(detail::ArgStorage<std::decay_t<A>>::Get(value));
    };
    m.bind = [fn](Component* t, const json* arg, ReadContext& ctx) {
      if (!arg) ctx.Fail("operation needs an argument");
      // Read once at binding, so a bad argument fails the load and not a later call. The closure
      // can be copied, and all its copies share this one value.
      auto value = std::make_shared<Store>();
      ReadContext now = ctx;
      now.deferred = nullptr;  // binding runs after every object exists
      Codec<Store>::Read(*arg, *value, now);
      Ref<Component> target(t);
      return std::function<void()>([target, fn, value] {
        if (Component* c = target.get()) (static_cast<T*>(c)->*fn)(detail::ArgStorage<std::decay_t<A>>::Get(*value));
      });
    };
    // Neither the target nor the argument is checked: arg must point to exactly the parameter's
    // type without const or reference, which the event codec makes sure of by comparing argType.
    m.invokeRaw = [fn](Component* t, const void* arg) {
      (static_cast<T*>(t)->*fn)(*static_cast<const std::decay_t<A>*>(arg));
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
constexpr unsigned HookMask() {
  unsigned m = 0;
  // Naming an inherited member gives a pointer to the class that declares it, so the type equals
  // Component's only when no class between has its own version. An Update declared in a base of T
  // therefore sets the bit for T as well.
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  using TriggerHook = void (Component::*)(Collider*);
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) m |= kHookTriggerEnter;
  if (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) m |= kHookTriggerStay;
  if (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) m |= kHookTriggerExit;
  if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>) m |= kHookCollisionEnter;
  return m;
}

std::string ShortTypeName(std::string_view fullName);

template <class T>
const TypeInfo& RegisterComponentType(void (*reflect)(TypeBuilder<T>&)) {
  // One per type, filled in place. The function must run once for each T, as a second run would
  // append its fields and operations again; the static inside the macro's StaticType ensures that.
  static TypeInfo info;
  info.fullName = T::kTypeName;
  info.shortName = ShortTypeName(info.fullName);
  // Asking the base for its type registers a base that uses the macro first, so the order in which
  // files initialize their statics does not matter.
  info.base = &T::Super::StaticType();
  info.cppType = typeid(T);
  // Abstract types are registered without a creator, because new T() would not compile for them.
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  info.hooks = HookMask<T>();
  TypeBuilder<T> builder(info);
  if (reflect) reflect(builder);
  // Comes after the reflect function, so the registry receives a type whose fields, operations and
  // hooks are complete. It keeps a pointer, which the static above keeps valid.
  TypeRegistry::Add(&info);
  return info;
}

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
