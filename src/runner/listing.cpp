/*
 * Prints the active scene as an indented tree of objects, components and field values, followed by
 * the interface elements with a sample action for each. ListScene hands the root objects to
 * ListObject, which recurses through the transforms and reads the fields through the type
 * information, then makes one pass per kind of element. Names come from ObjectLabel in both
 * halves, so the text shown in the tree is the text the sample actions use.
 */
#include "runner/listing.h"

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_info.h"
#include "platform/data/scene.h"
#include "platform/text/format.h"
#include "platform/ui/ui.h"
#include "runner/actions.h"
#include "runner/object_lookup.h"

namespace engine::runner {

namespace {

constexpr size_t kMaxValueText = 72;  // characters of a value shown on its line

// A value as a print line shows it, cut short when long.
std::string ValueText(const nlohmann::json& v) {
  std::string s = PrintValue(v);
  // The dots count towards the limit: a text of 100 becomes its first 69 plus "...", 72 in all,
  // and one of exactly 72 stays whole.
  if (s.size() > kMaxValueText) s = s.substr(0, kMaxValueText - 3) + "...";
  return s;
}

// Dumping through JSON adds the quotes and escapes those inside the name, so the sample actions
// stay valid JSON whatever an object is called.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }

void ListObject(std::ostream& out, GameObject* go, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out << indent << ObjectLabel(go);
  if (!go->activeSelf()) out << "  (inactive)";
  out << "\n";
  for (auto& up : go->components()) {
    const Component* c = up.get();
    // The transform gets no entry of its own; it serves below to reach the children.
    if (c == go->transform()) continue;
    const TypeInfo& type = c->GetType();
    out << indent << "  [" << type.fullName << "]";
    if (!c->enabled()) out << " (disabled)";
    std::string ops;
    // Walks from the component's own type up through its bases, so inherited operations follow its
    // own. A name registered at two levels is printed twice.
    for (const TypeInfo* t = &type; t; t = t->base)
      for (const MethodInfo& m : t->methods)
        ops += (ops.empty() ? "" : ", ") + m.name + (m.argCount ? "(" + m.argTypeName + ")" : "");
    if (!ops.empty()) out << "  operations: " << ops;
    out << "\n";
    for (const FieldInfo* f : type.AllFields()) {
      out << indent << "    " << f->name << ": " << f->type;
      if (!f->unit.empty()) out << ", " << f->unit;
      out << " = " << ValueText(f->write(static_cast<const void*>(c))) << "\n";
    }
  }
  for (Transform* child : go->transform()->children()) ListObject(out, child->gameObject(), depth + 1);
}

// One interface element: its path, what it is and the action that works it.
void ListElement(std::ostream& out, const std::string& what, const std::string& action) {
  out << "  " << what << "\n      " << action << "\n";
}

}  // namespace

void ListScene(std::ostream& out) {
  Scene scene = SceneManager::GetActiveScene();
  out << "Scene '" << scene.name << "' (" << scene.path << "), as loaded, before its first frame\n"
      << "Objects (name or path as scripts name them; [component] with its operations; field: type, unit = value):\n";
  for (GameObject* root : Engine::Get().RootObjects()) ListObject(out, root, 1);

  out << "\nInterface elements a script can touch:\n";
  size_t count = 0;
  // Besides building the text this counts the element, and the count decides whether "none" is
  // printed at the end, so each pass calls it once per element. It tests activeInHierarchy, where
  // the tree shows activeSelf: an element under a switched-off parent is marked here though its
  // own flag is on.
  auto label = [&](const Component* c) {
    ++count;
    std::string l = ObjectLabel(c->gameObject());
    if (!c->gameObject()->activeInHierarchy()) l += "  (inactive: a script must wait until it shows)";
    return l;
  };
  for (Slider* s : FindObjectsOfType<Slider>(true)) {
    // Kept apart from label's text, whose inactive note must not get into the action's path.
    const std::string path = ObjectLabel(s->gameObject());
    ListElement(out,
                label(s) + "  slider " + text::General(s->minValue) + " to " + text::General(s->maxValue) +
                    (s->wholeNumbers ? " in whole steps" : "") + ", now " + text::General(s->value()),
                "{\"slider\": " + Quoted(path) + ", \"value\": " + text::General(s->maxValue) +
                    "}  drags it (clamped into its range)");
  }
  for (Button* b : FindObjectsOfType<Button>(true))
    ListElement(out, label(b) + "  button", "{\"click\": " + Quoted(ObjectLabel(b->gameObject())) + "}  taps it");
  for (Toggle* t : FindObjectsOfType<Toggle>(true))
    ListElement(out, label(t) + "  toggle, now " + (t->isOn ? "on" : "off"),
                "{\"toggle\": " + Quoted(ObjectLabel(t->gameObject())) +
                    ", \"value\": true}  sets it (without \"value\": flips it)");
  for (Dropdown* d : FindObjectsOfType<Dropdown>(true)) {
    // Each option is quoted, so a comma inside one cannot be taken for a separator.
    std::string options;
    for (const std::string& o : d->options) options += (options.empty() ? "" : ", ") + Quoted(o);
    ListElement(out, label(d) + "  dropdown of " + std::to_string(d->options.size()) + " options (" + options + ")",
                "{\"dropdown\": " + Quoted(ObjectLabel(d->gameObject())) +
                    ", \"value\": 0}  picks option 0 (or \"option\": its text)");
  }
  for (EventTrigger* e : FindObjectsOfType<EventTrigger>(true)) {
    const std::string path = Quoted(ObjectLabel(e->gameObject()));
    ListElement(out, label(e) + "  pointer events (held like a horn button)",
                "{\"press\": " + path + "} holds it down, {\"release\": " + path + "} lets go, {\"click\": " + path +
                    "} taps it");
  }
  for (Joystick* j : FindObjectsOfType<Joystick>(true))
    ListElement(out, label(j) + "  joystick",
                "{\"object\": " + Quoted(ObjectLabel(j->gameObject())) +
                    ", \"set\": \"horizontal\", \"value\": 1}  pushes it (also \"vertical\")");
  if (count == 0) out << "  none\n";
}

}  // namespace engine::runner
