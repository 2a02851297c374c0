#pragma once
// Reflection: the builders by which a component's .cpp registers its fields
// and public operations (ENGINE_REGISTER, in registration.h) and a plain
// record its fields (static Reflect), the codec of such records, and the
// field reader the builder and that codec share.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/data/codec.h"
#include "platform/data/registration.h"

namespace engine {

template <class T>
concept Reflectable = requires(RecordBuilder<T>& b) { T::Reflect(b); };

// How a field's value reads in a listing: the plain kinds by name, lists by
// their items, references by the type they refer to; "value" for the rest.
template <class F>
std::string FieldTypeName() {
  if constexpr (std::is_same_v<F, bool>) return "bool";
  else if constexpr (std::is_integral_v<F>) return "int";
  else if constexpr (std::is_same_v<F, float>) return "float";
  else if constexpr (std::is_same_v<F, double>) return "double";
  else if constexpr (std::is_same_v<F, std::string>) return "string";
  else if constexpr (std::is_enum_v<F>) return "enumeration";
  else if constexpr (std::is_same_v<F, Vector2>) return "Vector2";
  else if constexpr (std::is_same_v<F, Vector3>) return "Vector3";
  else if constexpr (std::is_same_v<F, Quaternion>) return "Quaternion";
  else if constexpr (std::is_same_v<F, Color>) return "Color";
  else if constexpr (std::is_same_v<F, AnimationCurve>) return "curve";
  else if constexpr (std::is_same_v<F, AssetRef>) return "asset";
  else if constexpr (requires { typename F::value_type; requires std::is_same_v<F, std::vector<typename F::value_type>>; })
    return "list of " + FieldTypeName<typename F::value_type>();
  else if constexpr (Reflectable<F>) return "record";
  else if constexpr (requires(const F& f) { f.asset; f.path(); }) return "template";
  // A reference to a type of a layer above, known here only by declaration.
  else if constexpr (requires(const F& f) { f.component(); }) return "reference";
  else if constexpr (requires(const F& f) { { f.get() } -> std::convertible_to<const Object*>; }) {
    using Target = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const F&>().get())>>;
    if constexpr (std::is_base_of_v<Component, Target>) return "reference to " + std::string(Target::kTypeName);
    else return "reference to GameObject";
  } else return "value";
}

template <class T>
class FieldListBuilder {
 public:
  explicit FieldListBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <class Owner, class F>
  FieldListBuilder& Field(std::string name, F Owner::*member) {
    FieldInfo info;
    info.name = name;
    info.type = FieldTypeName<F>();
    info.read = [member](void* owner, const json& value, ReadContext& ctx) {
      Codec<F>::Read(value, static_cast<T*>(owner)->*member, ctx);
    };
    info.write = [member](const void* owner) { return Codec<F>::Write(static_cast<const T*>(owner)->*member); };
    if constexpr (HasTemplates<F>) info.templates = &Codec<F>::CollectTemplates;
    if constexpr (std::is_same_v<F, std::string>)
      info.holdsText = [member](const void* owner, std::string_view text) {
        return static_cast<const T*>(owner)->*member == text;
      };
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
    info.type = FieldTypeName<D>();
    info.read = [set](void* owner, const json& value, ReadContext& ctx) {
      D v{};
      ReadContext now = ctx;
      now.deferred = nullptr;
      Codec<D>::Read(value, v, now);
      (static_cast<T*>(owner)->*set)(v);
    };
    info.write = [get](const void* owner) { return Codec<D>::Write((static_cast<const T*>(owner)->*get)()); };
    if constexpr (HasTemplates<D>) info.templates = &Codec<D>::CollectTemplates;
    if constexpr (std::is_same_v<D, std::string>)
      info.holdsText = [get](const void* owner, std::string_view text) {
        return (static_cast<const T*>(owner)->*get)() == text;
      };
    fields_.push_back(std::move(info));
    return *this;
  }

  // The unit of the field registered last, for listings and traces:
  // t.Field("velocity", &V::velocity).Unit("m/s").
  FieldListBuilder& Unit(std::string unit) {
    if (!fields_.empty()) fields_.back().unit = std::move(unit);
    return *this;
  }

  // A rule on the value of the field registered last, checked before the
  // value is stored: `problem` gets the data value and returns why it is
  // refused, or an empty text; it leaves a value of the wrong kind to the
  // field's own reader. A refused value fails the read with that reason, in
  // the field's place, and the field keeps what it held.
  FieldListBuilder& Check(std::function<std::string(const json& value)> problem) {
    if (fields_.empty()) return *this;
    auto read = std::move(fields_.back().read);
    fields_.back().read = [read = std::move(read), problem = std::move(problem)](void* owner, const json& value,
                                                                                  ReadContext& ctx) {
      const std::string reason = problem(value);
      if (!reason.empty()) ctx.Fail(reason);
      read(owner, value, ctx);
    };
    return *this;
  }

 protected:
  std::vector<FieldInfo>& fields_;  // the list being filled; no unit
};

template <class T>
class RecordBuilder : public FieldListBuilder<T> {
 public:
  using FieldListBuilder<T>::FieldListBuilder;
};

template <class T>
const std::vector<FieldInfo>& RecordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    RecordBuilder<T> b(f);
    T::Reflect(b);
    return f;
  }();
  return fields;
}

// Reads the fields present in data, in registration order; an unknown key is
// an error.
void ReadFields(const std::vector<const FieldInfo*>& fields, void* owner, const json& data, ReadContext& ctx,
                std::string_view ownerName);
// The template paths named by the fields present in data; shapes the reader
// would reject are passed over (reading reports them).
void CollectFieldTemplates(const std::vector<const FieldInfo*>& fields, const json& data,
                           std::vector<std::string>& paths);

template <class T>
struct Codec<T, std::enable_if_t<Reflectable<T>>> {
  static void Read(const json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a record {...}, got " + JsonKind(j));
    std::vector<const FieldInfo*> fields;
    for (auto& f : RecordFields<T>()) fields.push_back(&f);
    ReadFields(fields, &v, j, ctx, "record");
  }
  static json Write(const T& v) {
    json o = json::object();
    for (auto& f : RecordFields<T>()) o[f.name] = f.write(&v);
    return o;
  }
  static void CollectTemplates(const json& j, std::vector<std::string>& paths) {
    std::vector<const FieldInfo*> fields;
    for (auto& f : RecordFields<T>()) fields.push_back(&f);
    CollectFieldTemplates(fields, j, paths);
  }
};

// ---- operations ----

namespace detail {
template <class A>
struct ArgStorage {
  using Type = std::decay_t<A>;
  static const Type& Get(const Type& v) { return v; }
};
template <class C>
struct ArgStorage<C*> {
  using Type = Ref<C>;
  static C* Get(const Type& v) { return v.get(); }
};
template <class A>
const char* ArgName() {
  using D = std::decay_t<A>;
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
  TypeBuilder(TypeInfo& info) : FieldListBuilder<T>(info.fields), info_(info) {}

  template <class R, class C>
  TypeBuilder& Method(std::string name, R (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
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

  template <class R, class C, class A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
    using Store = typename detail::ArgStorage<std::decay_t<A>>::Type;
    MethodInfo m;
    m.name = std::move(name);
    m.argCount = 1;
    m.argType = typeid(std::decay_t<A>);
    m.argTypeName = detail::ArgName<A>();
    m.invokeJson = [fn](Component* t, const json* arg, ReadContext& ctx) {
      if (!arg) ctx.Fail("operation needs an argument");
      Store value{};
      ReadContext now = ctx;
      now.deferred = nullptr;
      Codec<Store>::Read(*arg, value, now);
      (static_cast<T*>(t)->*fn)(detail::ArgStorage<std::decay_t<A>>::Get(value));
    };
    m.bind = [fn](Component* t, const json* arg, ReadContext& ctx) {
      if (!arg) ctx.Fail("operation needs an argument");
      auto value = std::make_shared<Store>();
      ReadContext now = ctx;
      now.deferred = nullptr;  // binding runs after every object exists
      Codec<Store>::Read(*arg, *value, now);
      Ref<Component> target(t);
      return std::function<void()>([target, fn, value] {
        if (Component* c = target.get()) (static_cast<T*>(c)->*fn)(detail::ArgStorage<std::decay_t<A>>::Get(*value));
      });
    };
    m.invokeRaw = [fn](Component* t, const void* arg) {
      (static_cast<T*>(t)->*fn)(*static_cast<const std::decay_t<A>*>(arg));
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  TypeInfo& info_;  // the type being registered; no unit
};

template <class T>
constexpr unsigned HookMask() {
  unsigned m = 0;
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
  static TypeInfo info;
  info.fullName = T::kTypeName;
  info.shortName = ShortTypeName(info.fullName);
  info.base = &T::Super::StaticType();
  info.cppType = typeid(T);
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  info.hooks = HookMask<T>();
  TypeBuilder<T> builder(info);
  if (reflect) reflect(builder);
  TypeRegistry::Add(&info);
  return info;
}

}  // namespace engine
