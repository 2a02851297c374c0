/*
 * Turns the JSON of a scene or template into GameObjects, which the builder owns in objects until
 * its user moves them out. BuildObject walks the tree, passing entries with a "template" key to
 * BuildInstance and component entries to ReadComponent. Every file instance opened gets its own
 * Scope, in which its ids are looked up. Templates named by fields are built beforehand by a
 * nested builder that shares the same TemplateLibrary. Reads that must wait for other objects are
 * queued in deferred_, so Finish has to run after building. Bad data ends the build with an
 * exception.
 */
#include "platform/data/scene_builder.h"

#include "platform/data/codec.h"
#include "platform/data/data.h"
#include "platform/data/reflect.h"

namespace engine {

namespace {
// CheckKeys refuses a key outside these sets, so a new key has to be added here as well as where
// it is read.
const std::set<std::string, std::less<>> kObjectKeys = {"id",     "name",     "tag",        "layer",   "active",
                                                        "position", "rotation", "scale",   "components", "children"};
const std::set<std::string, std::less<>> kInstanceKeys = {"template", "id",       "name",  "tag",       "layer",
                                                          "active",   "position", "rotation", "scale", "overrides",
                                                          "children"};
const std::set<std::string, std::less<>> kOverrideKeys = {"path", "component", "fields", "active"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};

// Goes through ReadContext so that structural errors are reported the same way as field errors. It
// does not return, and callers rely on that: they use the value right after the check.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& reason) {
  ReadContext ctx;
  ctx.file = file;
  ctx.object = where;
  ctx.Fail(reason);
}

void CheckKeys(const json& o, const std::set<std::string, std::less<>>& allowed, const std::string& file,
               const std::string& where, const char* what) {
  for (auto& [k, v] : o.items())
    if (!allowed.count(k)) Fail(file, where, std::string("unknown key '") + k + "' in " + what);
}
}  // namespace

// The parameter has been moved from by the time loadScope_ is made, so that uses the member;
// templates_ must therefore be declared before loadScope_ in the class.
SceneBuilder::SceneBuilder(std::string file, std::shared_ptr<TemplateLibrary> templates)
    : file_(std::move(file)), templates_(std::move(templates)), loadScope_(*templates_) {}

std::shared_ptr<TemplateAsset> SceneBuilder::BuildTemplate(const std::shared_ptr<TemplateLibrary>& templates,
                                                           const std::string& path) {
  const json& tree = templates->Tree(path);  // throws LoadError naming the file
  auto asset = std::make_shared<TemplateAsset>();
  asset->path = path;
  asset->library = templates;
  templates->Add(asset);  // before building: known from here on, so no other field builds it again
  try {
    ReadGuarded(path, [&] {
      SceneBuilder builder(path, templates);
      asset->root = builder.BuildTemplateRoot(tree, nullptr);
      builder.Finish();
      asset->inert = std::move(builder.objects);
    });
  } catch (...) {
    // The library got the asset before it was built, so a field may already hold it. If Finish
    // throws, root points to an object that dies with the nested builder, hence the reset.
    asset->root = nullptr;
    throw;
  }
  return asset;
}

void SceneBuilder::PrepareTemplate(const std::string& path, const std::string& from, const std::string& via) {
  // Opened before the Known check: BuildTemplate makes a path known before building it, so a
  // template that leads back to itself would otherwise return below without this step being
  // recorded.
  TemplateLibrary::Opening opening(*templates_, from, via, path);
  if (templates_->Known(path)) return;
  try {
    BuildTemplate(templates_, path);
  } catch (const TemplateCycle&) {
    throw;
  } catch (const LoadError& e) {
    // Reported by the field that names it, in its place among the errors.
    templates_->Failed(path, e.what());
  }
}

void SceneBuilder::ReadComponentFields(const TypeInfo& type, Component* comp, const json& fields, ReadContext& ctx) {
  std::vector<const FieldInfo*> all = type.AllFields();
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items()) {
      // The readers and the copies they keep recurse into a value.
      if (Data::Nesting(value, Data::kMaxValueDepth) > Data::kMaxValueDepth) {
        ctx.field = key;
        ctx.Fail("a value nested deeper than " + std::to_string(Data::kMaxValueDepth) + " levels");
      }
    }
  }
  // The templates are built before any field is read, so the readers find them in the library
  // through ctx.templates. Going one field at a time lets PrepareTemplate be told which field
  // named the path.
  for (const FieldInfo* f : all) {
    std::vector<std::string> paths;
    CollectFieldTemplates({f}, fields, paths);
    for (const std::string& path : paths) PrepareTemplate(path, ctx.file, "field '" + f->name + "'");
  }
  ctx.templates = templates_.get();
  ReadFields(all, comp, fields, ctx, type.fullName);
}

// The part before the first slash is an id, the rest a child path below that object: "Door/Hinge"
// looks up "Door" and then finds "Hinge" under its transform. An unknown id, an ambiguous one or a
// missing child gives null.
GameObject* SceneBuilder::Scope::Resolve(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  if (ambiguous.count(head)) return nullptr;
  auto it = ids.find(head);
  if (it == ids.end()) return nullptr;
  if (slash == std::string::npos) return it->second;
  Transform* t = it->second->transform()->Find(std::string_view(path).substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

// Names serve as ids where none is given, so duplicates are accepted: two objects called "Lamp"
// both load, but Resolve then returns null for "Lamp" rather than picking the first.
void SceneBuilder::AddId(Scope& scope, const std::string& id, GameObject* go) {
  if (scope.ids.count(id))
    scope.ambiguous.insert(id);
  else
    scope.ids[id] = go;
}

void SceneBuilder::BuildScene(const json& scene) {
  if (!scene.is_object()) Fail(file_, "", "a scene file holds {\"name\": ..., \"objects\": [...]}");
  for (auto& [k, v] : scene.items())
    if (k != "name" && k != "objects") Fail(file_, "", "unknown key '" + k + "' in the scene");
  if (scene.contains("name")) {
    if (!scene["name"].is_string()) Fail(file_, "", "\"name\" must be a string");
    sceneName = scene["name"].get<std::string>();
  }
  scopes_.emplace_back();
  Scope& scope = scopes_.back();
  scope.file = file_;
  if (!scene.contains("objects")) return;
  const json& list = scene["objects"];
  if (!list.is_array()) Fail(file_, "", "\"objects\" must be a list");
  for (auto& o : list) BuildObject(o, nullptr, scope, "");
}

GameObject* SceneBuilder::BuildTemplateRoot(const json& root, Transform* parent) {
  scopes_.emplace_back();
  Scope& scope = scopes_.back();
  scope.file = file_;
  return BuildObject(root, parent, scope, "");
}

// Only keys that are present change the object. An instance that gives just "position" therefore
// keeps the rotation, scale, tag and layer of its template.
void SceneBuilder::ApplyPose(const json& o, GameObject* go, const Scope& scope, const std::string& where) {
  ReadContext ctx;
  ctx.file = scope.file;
  ctx.object = where;
  auto read = [&](const char* key, auto& value) {
    if (!o.contains(key)) return false;
    ctx.field = key;
    Codec<std::decay_t<decltype(value)>>::Read(o[key], value, ctx);
    return true;
  };
  std::string name;
  if (read("name", name)) go->SetName(name);
  std::string tag;
  if (read("tag", tag)) go->SetTag(tag);
  int layer = 0;
  if (read("layer", layer)) {
    if (layer < 0 || layer > 31) ctx.Fail("a layer is 0 to 31");
    go->SetLayer(layer);
  }
  bool active = true;
  if (read("active", active)) go->SetActive(active);
  Vector3 v;
  if (read("position", v)) go->transform()->SetLocalPosition(v);
  Quaternion q;
  if (read("rotation", q)) go->transform()->SetLocalRotation(q);
  if (read("scale", v)) go->transform()->SetLocalScale(v);
}

GameObject* SceneBuilder::BuildObject(const json& o, Transform* parent, Scope& scope, const std::string& where) {
  if (!o.is_object()) Fail(scope.file, where, "an object entry must be {...}, got " + JsonKind(o));
  if (o.contains("template")) return BuildInstance(o, parent, scope, where);
  std::string name = "GameObject";
  if (o.contains("name")) {
    if (!o["name"].is_string()) Fail(scope.file, where, "\"name\" must be a string");
    name = o["name"].get<std::string>();
  }
  std::string path = where.empty() ? name : where + "/" + name;
  CheckKeys(o, kObjectKeys, scope.file, path, "an object");
  auto owned = std::make_unique<GameObject>(name);
  GameObject* go = owned.get();
  // The list is flat and owns children as well as parents, a parent before its children; go stays
  // valid because only the pointer moves.
  objects.push_back(std::move(owned));
  if (parent) go->transform()->SetParent(parent, false);
  ApplyPose(o, go, scope, path);
  std::string id = name;
  if (o.contains("id")) {
    if (!o["id"].is_string() || o["id"].get<std::string>().empty())
      Fail(scope.file, path, "\"id\" must be a non-empty string");
    id = o["id"].get<std::string>();
  }
  // Registered before the components are read: a Property reader clears ctx.deferred, so its
  // references cannot wait for Finish and need the ids to be there already.
  AddId(scope, id, go);

  if (o.contains("components")) {
    const json& list = o["components"];
    if (!list.is_array()) Fail(scope.file, path, "\"components\" must be a list");
    for (auto& c : list) ReadComponent(c, go, scope, path);
  }
  BuildChildren(o, go->transform(), scope, path);
  return go;
}

// The level count runs on through template instances, as their trees are built by this same
// builder. An empty list adds no level and passes even at the limit.
void SceneBuilder::BuildChildren(const json& o, Transform* parent, Scope& scope, const std::string& path) {
  if (!o.contains("children")) return;
  const json& list = o["children"];
  if (!list.is_array()) Fail(scope.file, path, "\"children\" must be a list");
  if (list.empty()) return;
  // Checked before going down: building recurses once per level.
  if (level_ >= Data::kMaxChildDepth)
    Fail(scope.file, path, "children nested deeper than " + std::to_string(Data::kMaxChildDepth) + " levels");
  ++level_;
  for (auto& child : list) BuildObject(child, parent, scope, path);
  --level_;
}

void SceneBuilder::ReadComponent(const json& c, GameObject* go, Scope& scope, const std::string& where) {
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
    Fail(scope.file, where, "a component entry needs {\"type\": \"Full.Type.Name\", \"fields\": {...}}");
  CheckKeys(c, kComponentKeys, scope.file, where, "a component");
  std::string typeName = c["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) Fail(scope.file, where, "unknown component type '" + typeName + "'");
  ReadContext ctx;
  ctx.file = scope.file;
  ctx.object = where;
  ctx.component = type->fullName;
  // Reads queued in deferred_ may resolve after this method has returned, so the lambda holds a
  // pointer to the Scope, which has to stay in place until Finish.
  const Scope* sp = &scope;
  ctx.resolve = [sp](const std::string& p) { return sp->Resolve(p); };
  ctx.deferred = &deferred_;
  Component* comp = nullptr;
  // The GameObject already has its transform, so a Transform entry sets up that one instead of
  // adding another.
  if (type == &Transform::StaticType()) {
    comp = go->transform();
  } else {
    if (!type->create) ctx.Fail("the type cannot be created (it is abstract)");
    comp = go->AddComponent(*type);
  }
  if (c.contains("enabled")) {
    bool enabled = true;
    ctx.field = "enabled";
    Codec<bool>::Read(c["enabled"], enabled, ctx);
    // ReadFields takes ctx.field as a prefix; left set, an error in "speed" would be reported as
    // "enabled.speed".
    ctx.field.clear();
    comp->SetEnabled(enabled);
  }
  if (c.contains("fields")) ReadComponentFields(*type, comp, c["fields"], ctx);
}

GameObject* SceneBuilder::BuildInstance(const json& o, Transform* parent, Scope& scope, const std::string& where) {
  CheckKeys(o, kInstanceKeys, scope.file, where, "a template instance");
  if (!o["template"].is_string()) Fail(scope.file, where, "\"template\" must be a path");
  std::string templatePath = o["template"].get<std::string>();
  TemplateLibrary::Opening opening(*templates_, scope.file, where.empty() ? "the root" : "children of '" + where + "'",
                                   templatePath);
  // With depth_ at 16, one more instance makes it 17 and fails. It goes down again once the
  // template's tree is built, so overrides and added children do not count as deeper.
  if (++depth_ > 16) Fail(scope.file, where, "templates nested too deeply (a template that contains itself?)");
  const json* data = nullptr;  // parsed once per load, however many instances
  try {
    data = &templates_->Tree(templatePath);
  } catch (const LoadError& e) {
    Fail(scope.file, where, std::string("template: ") + e.what());
  }
  // The template's ids stay in this inner scope; the outer file gets only the root's id and
  // reaches parts by path, as in "Lamp/Bulb". The caller's scope reference is used again below, so
  // adding to scopes_ must not move its elements.
  scopes_.emplace_back();
  Scope& inner = scopes_.back();
  inner.file = templatePath;
  GameObject* root = BuildObject(*data, parent, inner, "");
  --depth_;

  std::string name = root->name();
  if (o.contains("name") && o["name"].is_string()) name = o["name"].get<std::string>();
  std::string path = where.empty() ? name : where + "/" + name;
  ApplyPose(o, root, scope, path);
  std::string id = name;
  if (o.contains("id")) {
    if (!o["id"].is_string() || o["id"].get<std::string>().empty())
      Fail(scope.file, path, "\"id\" must be a non-empty string");
    id = o["id"].get<std::string>();
  }
  AddId(scope, id, root);

  if (o.contains("overrides")) {
    const json& list = o["overrides"];
    if (!list.is_array()) Fail(scope.file, path, "\"overrides\" must be a list");
    for (auto& ov : list) {
      if (!ov.is_object()) Fail(scope.file, path, "an override is {\"path\", \"component\", \"fields\"}");
      CheckKeys(ov, kOverrideKeys, scope.file, path, "an override");
      std::string sub;
      if (ov.contains("path")) {
        if (!ov["path"].is_string()) Fail(scope.file, path, "override: \"path\" must be a child path");
        sub = ov["path"].get<std::string>();
      }
      GameObject* target = root;
      if (!sub.empty()) {
        // Searches the template's own children only, since those added by this entry are built
        // after the overrides.
        Transform* t = root->transform()->Find(sub);
        if (!t) Fail(scope.file, path, "override: no child '" + sub + "' in template " + templatePath);
        target = t->gameObject();
      }
      std::string targetPath = sub.empty() ? path : path + "/" + sub;
      if (ov.contains("active")) {
        if (!ov["active"].is_boolean()) Fail(scope.file, targetPath, "\"active\" must be true or false");
        target->SetActive(ov["active"].get<bool>());
      }
      if (!ov.contains("component")) {
        if (ov.contains("fields")) Fail(scope.file, targetPath, "override: \"fields\" needs \"component\"");
        continue;
      }
      std::string typeName = ov["component"].is_string() ? ov["component"].get<std::string>() : "";
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) Fail(scope.file, targetPath, "override: unknown component type '" + typeName + "'");
      Component* comp = target->GetComponent(*type);
      if (!comp) Fail(scope.file, targetPath, "override: the template object has no " + type->fullName);
      ReadContext ctx;
      ctx.file = scope.file;
      ctx.object = targetPath;
      ctx.component = type->fullName;
      // The outer scope, not the template's: references in an override are looked up among the ids
      // of the file that contains the override.
      const Scope* sp = &scope;
      ctx.resolve = [sp](const std::string& p) { return sp->Resolve(p); };
      ctx.deferred = &deferred_;
      if (ov.contains("fields")) ReadComponentFields(*type, comp, ov["fields"], ctx);
    }
  }
  BuildChildren(o, root->transform(), scope, path);
  return root;
}

// Runs the queue from front to back. A template's reads are queued before its instance's
// overrides, so where both set the same field the override comes last and wins.
void SceneBuilder::Finish() {
  // Fix-ups may not add further ones (they resolve at once), so one pass.
  for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
  deferred_.clear();
}

}  // namespace engine
