#pragma once
// The interface toolkit, headless: canvases, rectangles, labels, images,
// buttons, sliders, toggles, dropdowns, input fields, canvas groups, pointer
// events and an on-screen joystick. Elements keep the state a player would
// see and raise the events a player's touch would raise; PointerClick,
// PointerDown and PointerUp deliver a touch to an element.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/data/asset_ref.h"
#include "platform/math/math.h"

namespace engine {

struct PointerEventData {
  Vector2 position;  // screen pixels
  int button = 0;  // no unit: 0 left / first touch
};

// A rectangle relative to its own pivot, in the units of its canvas (screen
// pixels for a screen-space canvas).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // canvas units
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool operator==(const Rect&) const = default;
};

// The rectangle of an interface element. Its object's transform carries the
// position and the scale; the anchored position is a value of its own here
// (the layout pass that would tie the two together is not modelled).
class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform, Component, "UI.RectTransform")
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchoredPosition;  // canvas units, pivot from the anchors' reference point
  Vector2 sizeDelta{100, 100};  // canvas units added to the span between the anchors
  Vector2 anchorMin{0.5f, 0.5f};  // fraction 0..1 of the parent rectangle
  Vector2 anchorMax{0.5f, 0.5f};  // fraction 0..1 of the parent rectangle
  Vector2 pivot{0.5f, 0.5f};  // fraction 0..1 of the own rectangle

  // Size = sizeDelta + the part of the parent rectangle between the anchors;
  // the parent is the parent object's rectangle, the screen for the root of a
  // screen-space canvas, and nothing (size = sizeDelta) for a free element.
  Rect rect() const;
  // Sets the width or height while keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component, "UI.Canvas")
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // no unit
  int sortingOrder = 0;  // no unit: higher draws on top
};

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup, Component, "UI.CanvasGroup")
 public:
  float alpha = 1;           // fraction 0..1: how opaque the group is drawn; touches ignore it
  bool interactable = true;  // no unit: false: the selectables below do nothing
  bool blocksRaycasts = true;  // no unit: false: touches pass through the elements below
  bool ignoreParentGroups = false;  // no unit: the groups above this one no longer count
};

// Something drawn: a label or an image.
class Graphic : public Component {
  ENGINE_COMPONENT(Graphic, Component, "UI.Graphic")
 public:
  Color color = Color::white();  // no unit: tint, 0..1 per channel
  bool raycastTarget = true;  // no unit
};

class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic, "UI.Text")
 public:
  std::string text;  // no unit: rich text, as set
  int fontSize = 14;  // points
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic, "UI.Image")
 public:
  AssetRef sprite;  // no unit
  ImageType type = ImageType::Simple;  // no unit
  float fillAmount = 1;  // fraction 0..1; SetFillAmount keeps it in range
  void SetFillAmount(float value);
};

class RawImage : public Graphic {
  ENGINE_COMPONENT(RawImage, Graphic, "UI.RawImage")
 public:
  AssetRef texture;  // no unit
};

// An element the player can act on; interactable only while it and every
// enabled canvas group above it allow it (up to a group that ignores its
// parents).
class Selectable : public Component {
  ENGINE_COMPONENT(Selectable, Component, "UI.Selectable")
 public:
  bool interactable = true;  // no unit
  bool IsInteractable() const;
};

class Button : public Selectable {
  ENGINE_COMPONENT(Button, Selectable, "UI.Button")
 public:
  Event<> onClick;  // no unit
  void OnPointerClick(const PointerEventData& event) override;
};

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider, Selectable, "UI.Slider")
 public:
  float minValue = 0;  // the slider's own unit, set by its user
  float maxValue = 1;  // the slider's own unit, set by its user
  bool wholeNumbers = false;  // no unit
  Event<float> onValueChanged;  // no unit

  // Within the current range (re-clamped when code changes the range).
  float value() const { return Clamp(value_); }
  // Clamped to the range and, with whole numbers, rounded halves to even;
  // raises the change event only when the value really changes, from code
  // as from the player's drag.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

 private:
  float Clamp(float v) const;
  float value_ = 0;  // the slider's own unit, as set; read through Clamp
};

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle, Selectable, "UI.Toggle")
 public:
  bool isOn = true;  // no unit
  Event<bool> onValueChanged;  // no unit
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  void OnPointerClick(const PointerEventData& event) override;
};

class Dropdown : public Selectable {
  ENGINE_COMPONENT(Dropdown, Selectable, "UI.Dropdown")
 public:
  std::vector<std::string> options;  // no unit
  Ref<Text> captionText;  // no unit
  Event<int> onValueChanged;  // no unit: the new index

  int value() const { return value_; }
  // Clamped to the options; raises the change event when it changes. The
  // caption shows the chosen option's text (empty without options).
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& more);  // then shows the caption
  void ClearOptions();                                    // value 0, empty caption
  void Awake() override;

 private:
  int ClampIndex(int index) const;
  int value_ = 0;  // no unit: index into options
};

class InputField : public Selectable {
  ENGINE_COMPONENT(InputField, Selectable, "UI.InputField")
 public:
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  Ref<Text> textComponent;  // no unit
  Event<std::string> onValueChanged;  // no unit
  Event<std::string> onEndEdit;  // no unit

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);       // as typed: raises onValueChanged
  void EndEdit();                               // the player leaves the field
  void SetTextWithoutNotify(const std::string& value);

 private:
  std::string text_;  // no unit
};

// Pointer events bound in scene data to public operations.
class EventTrigger : public Component {
  ENGINE_COMPONENT(EventTrigger, Component, "UI.EventTrigger")
 public:
  Event<> onPointerDown;  // no unit
  Event<> onPointerUp;  // no unit
  Event<> onPointerClick;  // no unit
  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
};

// The on-screen joystick: two axes in -1..1, kept within the unit circle,
// zero when released or hidden.
class Joystick : public Component {
  ENGINE_COMPONENT(Joystick, Component, "UI.Joystick")
 public:
  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  Vector2 Direction() const { return {horizontal_, vertical_}; }
  void SetAxes(float horizontal, float vertical);  // a drag; kept within the unit circle
  void SetHorizontal(float h) { SetAxes(h, vertical_); }
  void SetVertical(float v) { SetAxes(horizontal_, v); }
  void OnPointerUp(const PointerEventData&) override { SetAxes(0, 0); }
  void OnDisable() override { SetAxes(0, 0); }

 private:
  float horizontal_ = 0;  // no unit: -1..1
  float vertical_ = 0;  // no unit: -1..1
};

// Plays an element's animation; the game only ever replays it.
class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component, "Animation.Animator")
 public:
  int rebinds = 0;  // no unit: how often the animation was restarted
  void Rebind() { ++rebinds; }
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, float>> floats_;  // no unit: parameter name and value
};

namespace ui {
// Whether a touch on the element reaches it: the object is active in the
// hierarchy and no enabled canvas group above it (up to one that ignores its
// parents) lets touches pass through (blocksRaycasts false).
bool ReceivesPointer(const GameObject* element);
// A touch on an element: delivered to every enabled component of that
// object (not to its parents), in component order. Returns false when it
// did not reach the element (see ReceivesPointer; also for null). Whether a
// button or toggle then acts is its own affair (IsInteractable).
bool PointerDown(GameObject* element);
bool PointerUp(GameObject* element);
bool PointerClick(GameObject* element);
// Down, up and click, as a tap; stops early when the element stops taking
// touches on the way (a press that hides it gets no click).
bool Tap(GameObject* element);
}  // namespace ui

}  // namespace engine
