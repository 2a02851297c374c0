/*
 * Converts between parsed JSON and engine values, resolves references to objects, components and
 * operations, and turns template files into inert copies or live instances. Readers share a
 * ReadContext that tracks the position in the data, and bad input ends in a LoadError thrown
 * through Fail with that position in its text. ReadFields walks a type's registered fields and
 * calls their readers, which update the target in place. The template functions run a SceneBuilder
 * in a fixed order, root first and then Finish; after that the objects are either kept in a cached
 * asset or committed to the engine.
 */
#include "platform/data/serialize.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/data.h"
#include "platform/data/scene_builder.h"

namespace engine {

// Empty parts are left out, so the text grows with what is known, e.g. "a.json: object 'Car',
// component Slider, field 'range.min'".
std::string ReadContext::Where() const {
  std::string w = file.empty() ? std::string("<data>") : file;
  if (!object.empty()) w += ": object '" + object + "'";
  if (!component.empty()) w += ", component " + component;
  if (!field.empty()) w += ", field '" + field + "'";
  return w;
}

// Does not return, so the readers below carry on after a call to it as if the check had passed.
void ReadContext::Fail(std::string_view reason) const { throw LoadError(Where() + ": " + std::string(reason)); }

std::string JsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

// JSON has no literal for NaN or the infinities, so they become strings that ReadFloatValue
// accepts back.
json FloatToJson(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // Writes the shortest digits that give back the same float, so 0.1f is stored as 0.1 and not as
  // 0.10000000149011612, which a plain widening to double would print. to_chars adds no
  // terminator, and strtod needs one.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

float ReadFloatValue(const json& j, ReadContext& ctx) {
  if (j.is_number()) return static_cast<float>(j.get<double>());
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    if (s == "NaN") return NAN;
  }
  ctx.Fail("expected a number, got " + JsonKind(j));
}

// The length must match exactly. A bad element throws after earlier ones are already in out, so
// the callers here read into a local array and assign their target only once the whole list is
// good.
void ReadFloatArray(const json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
  for (size_t i = 0; i < n; ++i) out[i] = ReadFloatValue(j[i], ctx);
}

// Four numbers are taken as the raw components, without normalising them here. Any other input
// goes to the Euler reader, whose error therefore mentions only the three-angle form.
void Codec<Quaternion>::Read(const json& j, Quaternion& q, ReadContext& ctx) {
  if (j.is_array() && j.size() == 4) {
    float f[4];
    ReadFloatArray(j, f, 4, ctx, "[x, y, z, w]");
    q = Quaternion{f[0], f[1], f[2], f[3]};
    return;
  }
  float e[3];
  ReadFloatArray(j, e, 3, ctx, "Euler angles [x, y, z] in degrees");
  q = Quaternion::Euler(e[0], e[1], e[2]);
}

// Writes angles whichever form was read, so a rotation given as four components does not come back
// out as four.
json Codec<Quaternion>::Write(Quaternion q) { return Codec<Vector3>::Write(q.eulerAngles()); }

void Codec<Color>::Read(const json& j, Color& c, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
        // A six-digit colour gets an opaque alpha byte, so both lengths unpack alike: "#FF8000"
        // becomes 0xFF8000FF, giving r 1, g 128/255, b 0 and a 1.
        if (s.size() == 7) v = (v << 8) | 0xFF;
        c = Color{((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                  (v & 0xFF) / 255.0f};
        return;
      }
    }
    ctx.Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"" + s + "\"");
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    ReadFloatArray(j, f, 3, ctx, "[r, g, b]");
    c = Color{f[0], f[1], f[2], 1.0f};
    return;
  }
  // Whatever is neither a string nor a three-element list ends here, so this call also reports
  // wrong kinds and lengths. Components are not clamped to 0..1.
  float f[4];
  ReadFloatArray(j, f, 4, ctx, "a colour [r, g, b, a]");
  c = Color{f[0], f[1], f[2], f[3]};
}

json Codec<Color>::Write(Color c) {
  return json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
}

void Codec<AnimationCurve>::Read(const json& j, AnimationCurve& c, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of keys [time, value, inTangent, outTangent], got " + JsonKind(j));
  // Keys are collected first and the curve is replaced only after the last one has parsed, so an
  // error leaves c as it was.
  std::vector<Keyframe> keys;
  for (auto& k : j) {
    Keyframe key;
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      key.time = ReadFloatValue(k[0], ctx);
      key.value = ReadFloatValue(k[1], ctx);
      // A two-number key keeps the tangents a new Keyframe starts with.
      if (k.size() == 4) {
        key.inTangent = ReadFloatValue(k[2], ctx);
        key.outTangent = ReadFloatValue(k[3], ctx);
      }
    } else if (k.is_object()) {
      // In the object form each name is optional and a missing one keeps the Keyframe default, but
      // an unknown name is an error.
      for (auto& [name, v] : k.items()) {
        float f = ReadFloatValue(v, ctx);
        if (name == "time") key.time = f;
        else if (name == "value") key.value = f;
        else if (name == "inTangent") key.inTangent = f;
        else if (name == "outTangent") key.outTangent = f;
        else ctx.Fail("unknown key field '" + name + "'");
      }
    } else {
      ctx.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
    }
    keys.push_back(key);
  }
  c = AnimationCurve();
  for (auto& k : keys) c.AddKey(k);
}

json Codec<AnimationCurve>::Write(const AnimationCurve& c) {
  json a = json::array();
  for (auto& k : c.keys)
    a.push_back(json::array({FloatToJson(k.time), FloatToJson(k.value), FloatToJson(k.inTangent),
                             FloatToJson(k.outTangent)}));
  return a;
}

// Joins the names from the topmost ancestor down, such as "Car/Body/Wheel"; null gives an empty
// string.
std::string ObjectPath(const GameObject* go) {
  if (!go) return {};
  std::string path = go->name();
  for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

void ReadFields(const std::vector<const FieldInfo*>& fields, void* owner, const json& data, ReadContext& ctx,
                std::string_view ownerName) {
  if (!data.is_object()) ctx.Fail("expected the fields of " + std::string(ownerName) + " as {...}, got " + JsonKind(data));
  // Nested calls extend the field path: with "range" as the base, the key "min" is reported as
  // "range.min". The base is put back at the end, so the caller's later errors name the right
  // field. After a throw it stays extended.
  std::string base = ctx.field;
  auto path = [&base](const std::string& key) { return base.empty() ? key : base + "." + key; };
  // Unknown keys are looked for before anything is read, so a misspelt name fails with the owner
  // still untouched.
  for (auto& [key, value] : data.items()) {
    bool known = false;
    for (const FieldInfo* f : fields) known = known || f->name == key;
    if (!known) {
      ctx.field = path(key);
      ctx.Fail("no such field in " + std::string(ownerName));
    }
  }
  // In registration order, so a value that depends on others (a slider's
  // value on its range) is read after them.
  for (const FieldInfo* f : fields) {
    auto it = data.find(f->name);
    // A field absent from the data keeps the value the owner already has.
    if (it == data.end()) continue;
    ctx.field = path(f->name);
    f->read(owner, *it, ctx);
  }
  ctx.field = base;
}

// A null result comes only with *isNull set; a reference that names an object but finds none
// throws. Callers can thus tell an intended null from a broken path.
GameObject* ReadObjectReference(const json& j, ReadContext& ctx, std::string* componentType, bool* isNull) {
  *isNull = false;
  if (j.is_null()) {
    *isNull = true;
    return nullptr;
  }
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    ctx.Fail("expected a reference {\"ref\": \"id/child\"} or null, got " + JsonKind(j));
  for (auto& [k, v] : j.items()) {
    if (k == "ref") continue;
    // The "component" key is accepted only when the caller passes somewhere to store it.
    // Otherwise, or when its value is not a string, it is refused below as unexpected.
    if (k == "component" && componentType && v.is_string()) {
      *componentType = v.get<std::string>();
      continue;
    }
    ctx.Fail("unexpected key '" + k + "' in a reference");
  }
  std::string path = j["ref"].get<std::string>();
  // Without a resolver in the context, any reference other than null fails.
  GameObject* go = ctx.resolve ? ctx.resolve(path) : nullptr;
  if (!go) ctx.Fail("no object '" + path + "' to refer to");
  return go;
}

json WriteObjectReference(const Object* o) {
  if (!o) return json();
  if (auto* go = dynamic_cast<const GameObject*>(o)) return json{{"ref", ObjectPath(go)}};
  // The cast is unchecked: it relies on an Object that is not a GameObject being a Component.
  auto* c = static_cast<const Component*>(o);
  return json{{"ref", ObjectPath(c->gameObject())}, {"component", c->GetType().fullName}};
}

// An empty typeName means the expected type itself. A named type must be a kind of the expected
// one, which lets the caller treat the result as that type.
Component* PickComponent(GameObject* go, const std::string& typeName, const TypeInfo& expected, ReadContext& ctx) {
  const TypeInfo* type = &expected;
  if (!typeName.empty()) {
    type = TypeRegistry::Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    if (!type->IsA(expected)) ctx.Fail(typeName + " is not a " + expected.fullName);
  }
  Component* c = go->GetComponent(*type);
  if (!c) ctx.Fail("object '" + ObjectPath(go) + "' has no " + type->fullName);
  return c;
}

EventCall ResolveEventCall(const json& call, ReadContext& ctx) {
  if (!call.is_object()) ctx.Fail("expected a call {\"target\": ..., \"method\": ...}, got " + JsonKind(call));
  for (auto& [k, v] : call.items())
    if (k != "target" && k != "method" && k != "arg") ctx.Fail("unexpected key '" + k + "' in a call");
  if (!call.contains("method") || !call["method"].is_string()) ctx.Fail("a call needs \"method\"");
  if (!call.contains("target")) ctx.Fail("a call needs \"target\"");
  std::string method = call["method"].get<std::string>();
  std::string typeName;
  bool isNull = false;
  GameObject* go = ReadObjectReference(call["target"], ctx, &typeName, &isNull);
  if (isNull) ctx.Fail("a call needs a target");
  EventCall out;
  if (!typeName.empty()) {
    // Component's own type is the bound here, so any component type may be named.
    out.target = PickComponent(go, typeName, Component::StaticType(), ctx);
    out.method = out.target->GetType().FindMethod(method);
  } else {
    for (auto& c : go->components()) {
      // With no component named, the first one in the object's order that has the operation is the
      // target. If none has it, the last failed lookup leaves method null for the check below.
      if ((out.method = c->GetType().FindMethod(method))) {
        out.target = c.get();
        break;
      }
    }
  }
  if (!out.method) ctx.Fail("no operation '" + method + "' on '" + ObjectPath(go) + "'");
  if (call.contains("arg")) {
    if (out.method->argCount == 0) ctx.Fail("operation '" + method + "' takes no argument");
    // Points into the caller's JSON and is not a copy, so that tree must outlive the EventCall.
    out.arg = &call["arg"];
  }
  return out;
}

// Keeps what follows the last dot, so "ui.Slider" gives "Slider"; a name without dots is returned
// whole.
std::string ShortTypeName(std::string_view fullName) {
  size_t dot = fullName.rfind('.');
  return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

// ---- templates ----

namespace {
// Created on first use. Its shared pointers keep loaded templates alive until ClearTemplateCache,
// even when nobody else refers to them.
std::map<std::string, std::shared_ptr<TemplateAsset>>& TemplateCache() {
  static std::map<std::string, std::shared_ptr<TemplateAsset>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& path) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto asset = std::make_shared<TemplateAsset>();
  asset->path = path;
  asset->data = Data::ReadJsonFile(path);  // throws LoadError naming the file
  cache[path] = asset;  // before building: a template may refer to itself
  try {
    SceneBuilder builder(path);
    asset->root = builder.BuildTemplateRoot(asset->data, nullptr);
    builder.Finish();
    // Moving the vector hands over ownership without moving the objects themselves, so root stays
    // valid for as long as the asset keeps them.
    asset->inert = std::move(builder.objects);
  } catch (...) {
    // Without this a later call would get the half-built asset from the cache instead of trying
    // the file again. Root is cleared because the builder, and the objects it still owned, are
    // already gone by now.
    cache.erase(path);
    asset->root = nullptr;
    throw;
  }
  return asset;
}

// Assets still held elsewhere live on; the next LoadTemplate of their path reads the file again
// and makes a separate asset.
void ClearTemplateCache() { TemplateCache().clear(); }

namespace {
// Builds a live instance; place() poses the root before it wakes.
GameObject* BuildInstance(const TemplateAsset& asset, Transform* parent, const std::function<void(GameObject*)>& place) {
  try {
    SceneBuilder builder(asset.path);
    GameObject* root = builder.BuildTemplateRoot(asset.data, parent);
    builder.Finish();
    // Runs after references are resolved and before Commit, so wake hooks already see the final
    // pose and parent. If a step before Commit throws, the builder destroys the objects and the
    // scene is not touched.
    place(root);
    Engine::Get().Commit(std::move(builder.objects));
    // The raw pointer is only borrowed, since ownership went to the engine with Commit.
    return root;
  } catch (const LoadError& e) {
    // Only a LoadError becomes a log entry and a null result, which callers must check for; other
    // exceptions pass through.
    Log::Error(e.what());
    return nullptr;
  }
}
}  // namespace

GameObject* InstantiateTemplate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return BuildInstance(asset, parent,
                       [&](GameObject* root) { root->transform()->SetPositionAndRotation(position, rotation); });
}

GameObject* InstantiateTemplate(const TemplateAsset& asset, Transform* parent, bool worldPositionStays) {
  // Built without a parent and attached afterwards, so that SetParent can apply worldPositionStays
  // to the pose from the file. With a null parent the instance stays at the top level.
  return BuildInstance(asset, nullptr, [&](GameObject* root) {
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
  });
}

}  // namespace engine
