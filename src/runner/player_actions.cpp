// The player's own actions in runner scripts: taps and presses on interface
// elements, slider drags, dropdown picks, toggle switches and keys. Each
// names its element (by path or name, as FindObject reads it) with its kind
// word: {"at": 2, "click": "HUD/Horn"}.
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "runner/actions.h"
#include "runner/object_lookup.h"
#include "runner/quote.h"

namespace engine::runner {
namespace {

// The action's kind doubles as the key that holds the element's name, so {"click": "HUD/Horn"}
// gives "HUD/Horn". get_ref does not convert: the value must already be a string, which
// CheckElementName establishes. The reference points into the action's own data.
const std::string& ElementName(const Action& a) { return a.data[a.kind].get_ref<const std::string&>(); }

void CheckElementName(const Action& a) {
  const auto& v = a.data[a.kind];
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    throw ActionError("\"" + a.kind + "\" must name an element (a non-empty string), got " + v.dump());
}

// The lookup happens when the action runs, not in the Check functions, so a script may name an
// element that does not exist until later in the run.
GameObject* RequireElement(const Action& a) {
  GameObject* go = FindObject(ElementName(a));
  if (!go) throw ActionError(NoObjectMessage(ElementName(a)));
  return go;
}

// A player cannot touch what is not shown.
void RequireActive(GameObject* go) {
  // activeSelf tells the two cases apart: an object that is switched on itself yet inactive in the
  // hierarchy is held off by an ancestor, and the message says so.
  if (!go->activeInHierarchy())
    throw ActionError("object " + Quote(ObjectLabel(go)) + " is not active" +
                      (go->activeSelf() ? " (an object above it is inactive)" : ""));
}

// Checks in order that the object exists, has a T and is active, so a missing component is
// reported even on a hidden object. The result is never null.
template <class T>
T* RequireElementOf(const Action& a) {
  GameObject* go = RequireElement(a);
  T* c = go->GetComponent<T>();
  if (!c) throw ActionError("object " + Quote(ObjectLabel(go)) + " has no " + T::kTypeName);
  RequireActive(go);
  return c;
}

// Whether anything on the object can take a touch: the transform, the
// rectangle, canvases, groups, labels, images and animators cannot.
bool TakesTouches(const GameObject* go) {
  // One component outside the list is enough. An object with only a rectangle and an image gives
  // false; add a Toggle and it gives true.
  for (auto& c : go->components()) {
    const TypeInfo& t = c->GetType();
    if (t.IsA(Transform::StaticType()) || t.IsA(RectTransform::StaticType()) || t.IsA(Canvas::StaticType()) ||
        t.IsA(CanvasGroup::StaticType()) || t.IsA(Graphic::StaticType()) || t.IsA(Animator::StaticType()))
      continue;
    return true;
  }
  return false;
}

// The player's touch reaches the element and it can act on it; otherwise a
// warning says why nothing happens, and the run goes on.
bool CanAct(const Action& a, const Selectable* element) {
  const GameObject* go = element->gameObject();
  if (!ui::ReceivesPointer(go)) {
    Log::Warning(a.where + ": touches pass through " + Quote(ObjectLabel(go)) +
                 " (a canvas group above it does not block them); nothing happens");
    return false;
  }
  // RequireElementOf has already thrown for an inactive object, so the first test catches a
  // component that is itself disabled.
  if (!element->isActiveAndEnabled() || !element->IsInteractable()) {
    Log::Warning(a.where + ": " + Quote(ObjectLabel(go)) + " is not interactable; nothing happens");
    return false;
  }
  return true;
}

// ---- "click", "press", "release" ----

template <bool (*Deliver)(GameObject*)>
void RunPointer(const Action& a) {
  GameObject* go = RequireElement(a);
  if (!TakesTouches(go)) throw ActionError("object " + Quote(ObjectLabel(go)) + " has nothing that takes a touch");
  RequireActive(go);
  if (!ui::ReceivesPointer(go)) {
    Log::Warning(a.where + ": touches pass through " + Quote(ObjectLabel(go)) +
                 " (a canvas group above it does not block them); nothing happens");
    return;
  }
  // Unlike CanAct this only warns: the touch is still delivered. An object with no Selectable
  // passes without a warning.
  if (const Selectable* s = go->GetComponent<Selectable>(); s && !s->IsInteractable())
    Log::Warning(a.where + ": " + Quote(ObjectLabel(go)) + " is not interactable");
  Deliver(go);
}

// ---- "slider" ----

void CheckSlider(const Action& a) {
  CheckElementName(a);
  // Read without a contains test because "value" stands in the first list of the slider's
  // registration; the optional keys of other actions are tested first.
  const auto& v = a.data["value"];
  if (!v.is_number()) throw ActionError("\"value\" must be a number, got " + v.dump());
}

void RunSlider(const Action& a) {
  Slider* slider = RequireElementOf<Slider>(a);
  // The number goes to SetValue as given; its range is not checked here.
  if (CanAct(a, slider)) slider->SetValue(a.data["value"].get<float>());
}

// ---- "dropdown" ----

void CheckDropdown(const Action& a) {
  CheckElementName(a);
  const bool byIndex = a.data.contains("value"), byText = a.data.contains("option");
  if (!byIndex && !byText)
    throw ActionError("a 'dropdown' action needs \"value\" (an index) or \"option\" (a text)");
  if (byIndex && byText) throw ActionError("give \"value\" or \"option\", not both");
  // Only a JSON integer passes: 2 is accepted, 2.0 is refused.
  if (byIndex && !a.data["value"].is_number_integer())
    throw ActionError("\"value\" must be a whole number (an option's index from 0), got " + a.data["value"].dump());
  if (byText && !a.data["option"].is_string())
    throw ActionError("\"option\" must be a string (an option's text), got " + a.data["option"].dump());
}

void RunDropdown(const Action& a) {
  Dropdown* dropdown = RequireElementOf<Dropdown>(a);
  const std::string label = Quote(ObjectLabel(dropdown->gameObject()));
  const int count = static_cast<int>(dropdown->options.size());
  int index = -1;
  if (a.data.contains("value")) {
    // Compared in the wide type before narrowing. 4294967296 cut to a 32-bit int would become 0
    // and pick the first option; here it fails the range test.
    const long long v = a.data["value"].get<long long>();
    if (v < 0 || v >= count)
      throw ActionError("dropdown " + label + " has " + std::to_string(count) + " options (0 to " +
                        std::to_string(count - 1) + "), not " + std::to_string(v));
    index = static_cast<int>(v);
  } else {
    const std::string& text = a.data["option"].get_ref<const std::string&>();
    // Stops at the first exact match, so of two options with the same text the later one can be
    // reached only by "value".
    for (int i = 0; i < count && index < 0; ++i)
      if (dropdown->options[static_cast<size_t>(i)] == text) index = i;
    if (index < 0) {
      std::string list;
      for (const std::string& o : dropdown->options) list += (list.empty() ? "" : ", ") + Quote(o);
      throw ActionError("dropdown " + label + " has no option " + Quote(text) + " (options: " +
                        (list.empty() ? "none" : list) + ")");
    }
  }
  // Comes after the option is resolved, so a wrong index or text stops with an error even when the
  // dropdown cannot be used at that moment.
  if (CanAct(a, dropdown)) dropdown->SetValue(index);
}

// ---- "toggle" ----

void CheckToggle(const Action& a) {
  CheckElementName(a);
  if (a.data.contains("value") && !a.data["value"].is_boolean())
    throw ActionError("\"value\" must be true or false, got " + a.data["value"].dump());
}

void RunToggle(const Action& a) {
  Toggle* toggle = RequireElementOf<Toggle>(a);
  if (!CanAct(a, toggle)) return;
  // Without "value" the present state is flipped; with it the toggle is set to that state whatever
  // it was, so "value": true on a toggle already on leaves it on.
  toggle->SetIsOn(a.data.contains("value") ? a.data["value"].get<bool>() : !toggle->isOn);
}

// ---- "key" ----

void CheckKey(const Action& a) {
  const auto& v = a.data["key"];
  if (!v.is_string()) throw ActionError("\"key\" must be a key name such as \"W\" or \"Space\", got " + v.dump());
  // RunKey dereferences the result of the same ParseKey call untested and relies on this check.
  if (!Input::ParseKey(v.get_ref<const std::string&>()))
    throw ActionError("no key named " + Quote(v.get_ref<const std::string&>()));
  if (a.data.contains("hold")) {
    const auto& h = a.data["hold"];
    // The negated comparison also refuses NaN, which would slip past a plain h < 0. Zero passes,
    // -0.5 does not.
    if (!h.is_number() || !(h.get<double>() >= 0) || !std::isfinite(h.get<double>()))
      throw ActionError("\"hold\" must be 0 or more seconds, got " + h.dump());
  }
}

void RunKey(const Action& a) {
  const KeyCode key = *Input::ParseKey(a.data["key"].get_ref<const std::string&>());
  Input::HoldKey(key, a.data.value("hold", 0.0));
}

// The initializer runs during static initialisation and registers the actions as a side effect;
// the constant itself is never read.
[[maybe_unused]] const bool kRegistered = [] {
  // The three pointer actions share one check and one body; the template argument selects what is
  // delivered and gives each a plain function to register.
  RegisterAction("click", {{}, {}, CheckElementName, RunPointer<ui::Tap>});
  RegisterAction("press", {{}, {}, CheckElementName, RunPointer<ui::PointerDown>});
  RegisterAction("release", {{}, {}, CheckElementName, RunPointer<ui::PointerUp>});
  RegisterAction("slider", {{"value"}, {}, CheckSlider, RunSlider});
  // Both keys are in the second list because either may be absent; CheckDropdown enforces that
  // exactly one is given.
  RegisterAction("dropdown", {{}, {"value", "option"}, CheckDropdown, RunDropdown});
  RegisterAction("toggle", {{}, {"value"}, CheckToggle, RunToggle});
  RegisterAction("key", {{}, {"hold"}, CheckKey, RunKey});
  return true;
}();

}  // namespace
}  // namespace engine::runner
