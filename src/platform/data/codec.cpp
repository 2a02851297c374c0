/*
 * Converts JSON values to engine values and back. A reader checks the shape of its value and
 * reports a mismatch through ctx.Fail, which throws, so the code after a check can rely on that
 * shape. Floats go through ReadFloatValue and FloatToJson, which agree on strings for NaN and the
 * infinities. A component reference takes two steps: ReadObjectReference finds the object through
 * ctx.resolve, then PickComponent chooses the component on it. Written references get their names
 * from one replaceable function shared by the whole program.
 */
#include "platform/data/codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine {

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

json FloatToJson(float v) {
  // JSON has no literal for NaN or the infinities, so they go out as the strings ReadFloatValue
  // accepts.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // Going through text keeps 0.1f as 0.1; widening it directly would write 0.10000000149011612.
  // to_chars adds no terminator, and strtod needs one.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

float ReadFloatValue(const json& j, ReadContext& ctx) {
  if (j.is_number()) {
    double d = j.get<double>();
    // From here on a double rounds to a float's infinity; data says that
    // with "Infinity", so a literal this large is a mistake.
    if (std::fabs(d) >= 0x1.ffffffp+127) ctx.Fail("number " + j.dump() + " out of range");
    // A double just above the largest float still rounds down to it: 3.4028235e38 gets here,
    // 3.5e38 has failed.
    return static_cast<float>(d);
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    if (s == "NaN") return NAN;
  }
  ctx.Fail("expected a number, got " + JsonKind(j));
}

void ReadFloatArray(const json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
  // A bad element throws with out partly filled, so callers pass a local array and assign their
  // value afterwards.
  for (size_t i = 0; i < n; ++i) out[i] = ReadFloatValue(j[i], ctx);
}

void Codec<Quaternion>::Read(const json& j, Quaternion& q, ReadContext& ctx) {
  // Length alone picks the form; anything but a list of four must pass as Euler angles.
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

// Writes three angles, so a value given as [x, y, z, w] comes back in the Euler form.
json Codec<Quaternion>::Write(Quaternion q) { return Codec<Vector3>::Write(q.eulerAngles()); }

void Codec<Color>::Read(const json& j, Color& c, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      // Digits are checked first because strtoul would accept a sign, a space or a 0x prefix and
      // stop quietly at a bad character.
      if (s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
        // Six digits get an opaque alpha: "#FF8000" becomes 0xFF8000FF, which gives 1, 128/255, 0,
        // 1.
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
  float f[4];
  ReadFloatArray(j, f, 4, ctx, "a colour [r, g, b, a]");
  c = Color{f[0], f[1], f[2], f[3]};
}

json Codec<Color>::Write(Color c) {
  return json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
}

void Codec<AnimationCurve>::Read(const json& j, AnimationCurve& c, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of keys [time, value, inTangent, outTangent], got " + JsonKind(j));
  // Keys gather here first, so a bad key throws before the caller's curve is touched.
  std::vector<Keyframe> keys;
  for (auto& k : j) {
    Keyframe key;
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      key.time = ReadFloatValue(k[0], ctx);
      key.value = ReadFloatValue(k[1], ctx);
      // A two-number key keeps the tangents a default Keyframe has, as does an object key that
      // leaves them out.
      if (k.size() == 4) {
        key.inTangent = ReadFloatValue(k[2], ctx);
        key.outTangent = ReadFloatValue(k[3], ctx);
      }
    } else if (k.is_object()) {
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
    // The curve would leave the key out, and the file would not say so.
    if (std::isnan(key.time)) ctx.Fail("a curve key's time must be a number, got \"NaN\"");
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

std::string ObjectPath(const GameObject* go) {
  if (!go) return {};
  std::string path = go->name();
  // Walks up to the root, putting each parent's name in front.
  for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// Returns null only with *isNull set; a reference that finds no object fails instead.
GameObject* ReadObjectReference(const json& j, ReadContext& ctx, std::string* componentType, bool* isNull) {
  *isNull = false;
  if (j.is_null()) {
    *isNull = true;
    return nullptr;
  }
  // The order of the tests matters: j["ref"] on a const object requires the key to exist.
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    ctx.Fail("expected a reference {\"ref\": \"id/child\"} or null, got " + JsonKind(j));
  for (auto& [k, v] : j.items()) {
    if (k == "ref") continue;
    // A caller that passes no componentType, as for a plain object reference, gets "component"
    // rejected as an unexpected key.
    if (k == "component" && componentType && v.is_string()) {
      *componentType = v.get<std::string>();
      continue;
    }
    ctx.Fail("unexpected key '" + k + "' in a reference");
  }
  std::string path = j["ref"].get<std::string>();
  // Without a resolver, every reference but null fails.
  GameObject* go = ctx.resolve ? ctx.resolve(path) : nullptr;
  if (!go) ctx.Fail("no object '" + path + "' to refer to");
  return go;
}

namespace {
// Returns the slot itself, so SetReferenceNamer can replace what ReferenceName reads.
ReferenceNamer& Namer() {
  static ReferenceNamer namer = nullptr;
  return namer;
}
std::string ReferenceName(const GameObject* go) { return Namer() ? Namer()(go) : ObjectPath(go); }
}  // namespace

ReferenceNamer SetReferenceNamer(ReferenceNamer namer) { return std::exchange(Namer(), namer); }

json WriteObjectReference(const Object* o) {
  if (!o) return json();
  if (auto* go = dynamic_cast<const GameObject*>(o)) return json{{"ref", ReferenceName(go)}};
  // The cast is unchecked: o must be a GameObject or a Component.
  auto* c = static_cast<const Component*>(o);
  return json{{"ref", ReferenceName(c->gameObject())}, {"component", c->GetType().fullName}};
}

Component* PickComponent(GameObject* go, const std::string& typeName, const TypeInfo& expected, ReadContext& ctx) {
  const TypeInfo* type = &expected;
  if (!typeName.empty()) {
    type = TypeRegistry::Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    // Codec<Ref<T>> casts the result to T* without a check and relies on this test.
    if (!type->IsA(expected)) ctx.Fail(typeName + " is not a " + expected.fullName);
  }
  Component* c = go->GetComponent(*type);
  if (!c) ctx.Fail("object '" + ObjectPath(go) + "' has no " + type->fullName);
  return c;
}

}  // namespace engine
