/*
 * Registers the interface components and enums by name for reflection and implements their
 * behaviour: rectangle sizes, canvas group rules, the value logic of the controls and pointer
 * delivery. A touch enters through the functions in namespace ui, which ask the enabled canvas
 * groups whether it gets through and then call the hooks of the element's components. Buttons and
 * toggles check IsInteractable themselves before they act. Setters that notify store the new value
 * first and raise the event last, so a listener reads the new state.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/ui/ui_text.h"

namespace engine {

static const bool kUiEnums =
    RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                              {"WorldSpace", RenderMode::WorldSpace}}) &&
    RegisterEnum<ImageType>({{"Simple", ImageType::Simple},
                             {"Sliced", ImageType::Sliced},
                             {"Tiled", ImageType::Tiled},
                             {"Filled", ImageType::Filled}});

ENGINE_REGISTER(RectTransform) {
  t.Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot);
}
ENGINE_REGISTER(Canvas) { t.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder); }
ENGINE_REGISTER(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
ENGINE_REGISTER(Graphic) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }
ENGINE_REGISTER(Text) { t.Field("text", &Text::text).Field("fontSize", &Text::fontSize); }
ENGINE_REGISTER(Image) {
  t.Field("sprite", &Image::sprite).Field("type", &Image::type).Field("fillAmount", &Image::fillAmount);
  t.Method("SetFillAmount", &Image::SetFillAmount);
}
ENGINE_REGISTER(RawImage) { t.Field("texture", &RawImage::texture); }
ENGINE_REGISTER(Selectable) { t.Field("interactable", &Selectable::interactable); }
ENGINE_REGISTER(Button) { t.Field("onClick", &Button::onClick); }
ENGINE_REGISTER(Slider) {
  // "value" is bound to the setter that does not notify, so a write by this name is clamped and
  // raises no event. The clamp uses the range of that moment: with the default range 0..1, a 5 is
  // stored as 1 if maxValue is raised only afterwards.
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Field("onValueChanged", &Slider::onValueChanged);
  t.Method("SetValue", &Slider::SetValue);
}
ENGINE_REGISTER(Toggle) {
  t.Field("isOn", &Toggle::isOn).Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("SetIsOn", &Toggle::SetIsOn);
}
ENGINE_REGISTER(Dropdown) {
  t.Field("options", &Dropdown::options)
      .Field("captionText", &Dropdown::captionText)
      .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
      .Field("onValueChanged", &Dropdown::onValueChanged);
  t.Method("SetValue", &Dropdown::SetValue);
  t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
}
ENGINE_REGISTER(InputField) {
  t.Field("characterLimit", &InputField::characterLimit)
      .Field("textComponent", &InputField::textComponent)
      .Property("text", &InputField::text, &InputField::SetTextWithoutNotify)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit);
  t.Method("SetText", &InputField::SetText);
  t.Method("EndEdit", &InputField::EndEdit);
}
ENGINE_REGISTER(EventTrigger) {
  t.Field("onPointerDown", &EventTrigger::onPointerDown)
      .Field("onPointerUp", &EventTrigger::onPointerUp)
      .Field("onPointerClick", &EventTrigger::onPointerClick);
}
ENGINE_REGISTER(Joystick) {
  // Both setters go through SetAxes with the other axis as it stands, so writing one can shrink
  // the other: from (1, 0), a vertical of 1 gives about (0.707, 0.707).
  t.Property("horizontal", &Joystick::Horizontal, &Joystick::SetHorizontal)
      .Property("vertical", &Joystick::Vertical, &Joystick::SetVertical);
}
ENGINE_REGISTER(Animator) { t.Field("rebinds", &Animator::rebinds); }

// ---- rectangles ----

Rect RectTransform::rect() const {
  // The parent's size comes first, by recursion. In a parent of 800 x 600, anchors (0, 0) to (1,
  // 1), sizeDelta (-20, -20) and pivot (0.5, 0.5) give 780 x 580 at (-390, -290). A RectTransform
  // on the parent object goes before a Canvas on this one, so a nested canvas is sized like other
  // elements.
  Vector2 parentSize;
  const Transform* up = transform()->parent();
  if (const RectTransform* parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr) {
    parentSize = parent->rect().size();
  } else if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->renderMode != RenderMode::WorldSpace) {
    // The root of a screen-space canvas covers the screen.
    return Rect{-pivot.x * static_cast<float>(Device().screenWidth), -pivot.y * static_cast<float>(Device().screenHeight),
                static_cast<float>(Device().screenWidth), static_cast<float>(Device().screenHeight)};
  }
  Vector2 size = sizeDelta + Vector2::Scale(parentSize, anchorMax - anchorMin);
  return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  // With 800 spanned by the anchors, a width of 500 is stored as a sizeDelta.x of -300.
  Vector2 spanned = rect().size() - sizeDelta;  // what the anchors take from the parent
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - spanned.x;
  else
    sizeDelta.y = size - spanned.y;
}

void Image::SetFillAmount(float value) { fillAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// ---- canvas groups ----

namespace {
// Each enabled canvas group from the object up, stopping after the first
// that ignores its parents; `visit` returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject* go, Visit visit) {
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    bool last = false;
    for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // The flag ends the climb only after the whole object is done, so several groups on one
      // object all get their visit even if the first ignores its parents.
      last = last || g->ignoreParentGroups;
    }
    if (last) return;
  }
}
}  // namespace

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  bool allowed = true;
  // The lambda returns what it assigns, so the walk stops at the first group that forbids and
  // leaves allowed false; with no enabled group it stays true.
  ForEachGroup(gameObject(), [&](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// ---- slider ----

float Slider::Clamp(float v) const {
  // The bounds are sorted because a slider may run backwards (minValue 10, maxValue 0) and
  // std::clamp is undefined when its low bound exceeds its high one. NaN would pass through the
  // clamp, so it becomes the low bound first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  return v;
}

void Slider::SetValue(float v) {
  float next = Clamp(v);
  // Compares with the clamped value, not the stored one. If value_ is 8 and maxValue drops from 10
  // to 5, value() already reads 5, so SetValue(5) stores 5 without an event.
  if (next == value()) {
    value_ = next;
    return;
  }
  value_ = next;
  onValueChanged.Invoke(next);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

// ---- toggle ----

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

// ---- dropdown ----

int Dropdown::ClampIndex(int index) const {
  int last = static_cast<int>(options.size()) - 1;
  return last < 0 ? 0 : std::clamp(index, 0, last);
}

void Dropdown::Awake() { RefreshShownValue(); }

void Dropdown::SetValueWithoutNotify(int index) { value_ = ClampIndex(index); }

void Dropdown::SetValue(int index) {
  int before = value_;
  // The comparison below sees the clamped index: with three options and 2 chosen, SetValue(9) ends
  // at 2 again and raises nothing. SetValueWithoutNotify leaves the caption alone, so it is
  // refreshed here, before a listener runs.
  SetValueWithoutNotify(index);
  RefreshShownValue();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get())
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(ClampIndex(value_))];
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

// ---- input field ----

void InputField::SetTextWithoutNotify(const std::string& value) {
  text_ = value;
  if (characterLimit > 0) text_.resize(ui::PrefixOfCharacters(text_, characterLimit));
  if (Text* shown = textComponent.get()) shown->text = text_;
}

void InputField::SetText(const std::string& value) {
  // A copy, as the next call overwrites text_. The shortened text is what gets compared: with a
  // limit of 3 and "abc" in place, "abcd" raises no event.
  std::string before = text_;
  SetTextWithoutNotify(value);
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::EndEdit() { onEndEdit.Invoke(text_); }

// ---- joystick and animator ----

void Joystick::SetAxes(float horizontal, float vertical) {
  Vector2 d{std::isnan(horizontal) ? 0.0f : horizontal, std::isnan(vertical) ? 0.0f : vertical};
  // Normalising an infinite vector would divide infinity by infinity and give NaN, so infinite
  // axes become 1 or -1 and a finite one beside them 0: (infinity, 5) becomes (1, 0).
  if (std::isinf(d.x) || std::isinf(d.y)) d = {std::isinf(d.x) ? Mathf::Sign(d.x) : 0.0f, std::isinf(d.y) ? Mathf::Sign(d.y) : 0.0f};
  if (d.sqrMagnitude() > 1) d = d.normalized();
  horizontal_ = d.x;
  vertical_ = d.y;
}

void Animator::SetFloat(const std::string& name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(name, value);
}

float Animator::GetFloat(const std::string& name) const {
  for (auto& [n, v] : floats_)
    if (n == name) return v;
  return 0;
}

// ---- pointer delivery ----

namespace ui {

bool ReceivesPointer(const GameObject* element) {
  if (!element || !element->activeInHierarchy()) return false;
  bool blocks = true;
  ForEachGroup(element, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
  return blocks;
}

namespace {
template <class Hook>
bool Deliver(GameObject* element, Hook hook) {
  if (!ReceivesPointer(element)) return false;
  PointerEventData event;
  std::vector<Ref<Component>> targets;
  // A handler may change the component list, so the loop runs over a copy made of references. Each
  // is asked again right before its call, which skips a component that an earlier handler
  // disabled.
  for (auto& c : element->components()) targets.emplace_back(c.get());
  for (auto& ref : targets)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) hook(c, event);
  return true;
}
}  // namespace

bool PointerDown(GameObject* e) {
  return Deliver(e, [](Component* c, const PointerEventData& ev) { c->OnPointerDown(ev); });
}
bool PointerUp(GameObject* e) {
  return Deliver(e, [](Component* c, const PointerEventData& ev) { c->OnPointerUp(ev); });
}
bool PointerClick(GameObject* e) {
  return Deliver(e, [](Component* c, const PointerEventData& ev) { c->OnPointerClick(ev); });
}
bool Tap(GameObject* e) {
  if (!PointerDown(e)) return false;
  // PointerUp tests the element again, so a press that hides it ends the tap here. The result is
  // still true, since the press arrived.
  if (PointerUp(e)) PointerClick(e);
  return true;
}
}  // namespace ui

}  // namespace engine

namespace engine::ui {

size_t PrefixOfCharacters(std::string_view text, int limit) {
  size_t i = 0;
  for (int n = 0; i < text.size() && n < limit; ++n) {
    // Takes one lead byte, then its continuation bytes (10xxxxxx in UTF-8). "aéb" has 4 bytes; a
    // limit of 2 gives 3, the a plus the two bytes of é.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

std::string EscapeRichText(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (const char c : typed) {
    if (c == '<')
      out += "<noparse><</noparse>";
    else
      out += c;
  }
  return out;
}

}  // namespace engine::ui
