/*
 * Registers the interface components' fields by name and implements the behaviour behind them:
 * values that clamp themselves, change events and the delivery of touches. A touch enters through
 * Tap or one of the Pointer functions, passes through Deliver to the object's components, and a
 * Button or Toggle then asks IsInteractable before it acts. Setters that notify store the new
 * value first and invoke the event afterwards, so a listener that reads the element back sees the
 * new state.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Registration happens as a side effect of initialising this constant. The && chain stops at the
// first RegisterEnum that returns false.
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
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
ENGINE_REGISTER(Graphic) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }
ENGINE_REGISTER(Text) { t.Field("text", &Text::text).Field("fontSize", &Text::fontSize); }
ENGINE_REGISTER(Image) {
  t.Field("sprite", &Image::sprite).Field("type", &Image::type).Field("fillAmount", &Image::fillAmount);
}
ENGINE_REGISTER(RawImage) { t.Field("texture", &RawImage::texture); }
ENGINE_REGISTER(Selectable) { t.Field("interactable", &Selectable::interactable); }
ENGINE_REGISTER(Button) { t.Field("onClick", &Button::onClick); }
ENGINE_REGISTER(Slider) {
  // "value" is written through SetValueWithoutNotify, so it is clamped to the minValue and
  // maxValue held at that moment and raises no event.
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Field("onValueChanged", &Slider::onValueChanged);
  t.Method("SetValue", &Slider::SetValue);
}
ENGINE_REGISTER(Toggle) { t.Field("isOn", &Toggle::isOn).Field("onValueChanged", &Toggle::onValueChanged); }
ENGINE_REGISTER(Dropdown) {
  t.Field("options", &Dropdown::options)
      .Field("captionText", &Dropdown::captionText)
      .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
      .Field("onValueChanged", &Dropdown::onValueChanged);
  t.Method("SetValue", &Dropdown::SetValue);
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
ENGINE_REGISTER(Joystick) {}
ENGINE_REGISTER(Animator) { t.Field("rebinds", &Animator::rebinds); }

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the element's own transform, so a group on the element itself counts too. A
  // disabled group is passed over. Nothing is cached: each call climbs to the root again.
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// ---- slider ----

float Slider::Clamp(float v) const {
  // Ordering the bounds allows a reversed slider (minValue 10, maxValue 0); std::clamp is
  // undefined when its low bound exceeds its high one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, and since NaN never equals itself, SetValue would then raise
  // the event on every call.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  return v;
}

void Slider::SetValue(float v) {
  float next = Clamp(v);
  // Compared after clamping: on a 0..1 slider already at 1, SetValue(5) gives 1 again and stays
  // silent.
  if (next == value_) return;
  value_ = next;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed range works as it is: from 10 to 0, value 2.5
  // gives -7.5 / -10 = 0.75.
  if (maxValue == minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

// ---- toggle ----

void Toggle::SetIsOn(bool on) {
  // Listeners may set the toggle to the state it already has without starting another round of
  // events.
  if (on == isOn) return;
  isOn = on;
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

// ---- dropdown ----

int Dropdown::ClampIndex(int index) const {
  // With no options last is -1, which std::clamp cannot take as an upper bound, so the index
  // becomes 0. With three options, 7 becomes 2 and -1 becomes 0.
  int last = static_cast<int>(options.size()) - 1;
  return last < 0 ? 0 : std::clamp(index, 0, last);
}

void Dropdown::Awake() { RefreshShownValue(); }

// Leaves the caption as it is; callers that want it to follow call RefreshShownValue, as SetValue
// and Awake do.
void Dropdown::SetValueWithoutNotify(int index) { value_ = ClampIndex(index); }

void Dropdown::SetValue(int index) {
  int before = value_;
  SetValueWithoutNotify(index);
  // Runs even when the index stays the same, so the caption picks up an option whose text was
  // edited, and before the event, so listeners find it current.
  RefreshShownValue();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  int v = value();
  // options is public and can shrink after value_ was clamped, hence the second range test; out of
  // range, the caption keeps its old text.
  if (captionText && v >= 0 && v < static_cast<int>(options.size())) captionText->text = options[static_cast<size_t>(v)];
}

// ---- input field ----

void InputField::SetTextWithoutNotify(const std::string& value) {
  text_ = value;
  if (characterLimit > 0 && static_cast<int>(text_.size()) > characterLimit)
    text_.resize(static_cast<size_t>(characterLimit));
  if (textComponent) textComponent->text = text_;
}

void InputField::SetText(const std::string& value) {
  std::string before = text_;
  SetTextWithoutNotify(value);
  // Compares the text after the limit was applied: with a limit of 3 and "abc" stored, typing
  // "abcd" is cut back to "abc" and raises nothing.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::EndEdit() { onEndEdit.Invoke(text_); }

// ---- joystick and animator ----

void Joystick::SetAxes(float horizontal, float vertical) {
  Vector2 d{horizontal, vertical};
  // Only longer vectors are scaled, so direction is kept and small drags stay proportional: (1, 1)
  // becomes about (0.71, 0.71), while (0.3, 0.4) is unchanged.
  if (d.magnitude() > 1) d = d.normalized();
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

// A name that was never set reads as 0 and is not added to the list.
float Animator::GetFloat(const std::string& name) const {
  for (auto& [n, v] : floats_)
    if (n == name) return v;
  return 0;
}

// ---- pointer delivery ----

namespace ui {
namespace {
// Offers one event to each component through hook. True means the object was there and active, not
// that a component reacted.
template <class Hook>
bool Deliver(GameObject* element, Hook hook) {
  if (!element || !element->activeInHierarchy()) return false;
  PointerEventData event;
  // A handler may add or remove components, which would upset a loop over the live list, so the
  // targets are gathered first. Each is checked again just before its call: one disabled by an
  // earlier handler is skipped, and one added meanwhile is not called.
  std::vector<Ref<Component>> targets;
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
// The result rests on the down event alone. If its handlers deactivate the element, the up and
// click are not delivered, yet the tap still counts.
bool Tap(GameObject* e) {
  if (!PointerDown(e)) return false;
  PointerUp(e);
  PointerClick(e);
  return true;
}
}  // namespace ui

}  // namespace engine
