/*
 * Matches the keys of a JSON object against a list of registered fields, to read a record or
 * component or to gather the template paths it names, and shortens dotted type names.
 */
#include "platform/data/reflect.h"

namespace engine {

void ReadFields(const std::vector<const FieldInfo*>& fields, void* owner, const json& data, ReadContext& ctx,
                std::string_view ownerName) {
  if (!data.is_object()) ctx.Fail("expected the fields of " + std::string(ownerName) + " as {...}, got " + JsonKind(data));
  // A nested record arrives with ctx.field already set: under "motor", the key "speed" is reported
  // as "motor.speed".
  std::string base = ctx.field;
  auto path = [&base](const std::string& key) { return base.empty() ? key : base + "." + key; };
  // The keys are checked before the first read, so an unknown key fails with the owner unchanged.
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
    if (it == data.end()) continue;
    ctx.field = path(f->name);
    f->read(owner, *it, ctx);
  }
  // Put back for the caller, whose later errors would otherwise name the last field read here.
  ctx.field = base;
}

void CollectFieldTemplates(const std::vector<const FieldInfo*>& fields, const json& data,
                           std::vector<std::string>& paths) {
  if (!data.is_object()) return;
  for (const FieldInfo* f : fields) {
    if (!f->templates) continue;
    auto it = data.find(f->name);
    if (it != data.end()) f->templates(*it, paths);
  }
}

std::string ShortTypeName(std::string_view fullName) {
  size_t dot = fullName.rfind('.');
  return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

}  // namespace engine
