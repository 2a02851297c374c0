#pragma once
// The interface toolkit, headless: canvases, rectangles, labels, images,
// buttons, sliders, toggles, dropdowns, input fields, canvas groups, pointer
// events and an on-screen joystick. Elements keep the state a player would
// see and raise the events a player's touch would raise; PointerClick,
// PointerDown and PointerUp deliver a touch to an element.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/serialize.h"

namespace engine {

struct PointerEventData {
  Vector2 position;
  int button = 0;  // 0 left / first touch
};

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform, Component, "UI.RectTransform")
 public:
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component, "UI.Canvas")
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
};

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup, Component, "UI.CanvasGroup")
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Something drawn: a label or an image.
class Graphic : public Component {
  ENGINE_COMPONENT(Graphic, Component, "UI.Graphic")
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic, "UI.Text")
 public:
  std::string text;  // rich text, as set
  int fontSize = 14;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic, "UI.Image")
 public:
  AssetRef sprite;
  ImageType type = ImageType::Simple;
  float fillAmount = 1;  // 0..1, kept in range
  void SetFillAmount(float value);
};

class RawImage : public Graphic {
  ENGINE_COMPONENT(RawImage, Graphic, "UI.RawImage")
 public:
  AssetRef texture;
};

// An element the player can act on; interactable only while it and every
// canvas group above it allow it.
class Selectable : public Component {
  ENGINE_COMPONENT(Selectable, Component, "UI.Selectable")
 public:
  bool interactable = true;
  bool IsInteractable() const;
};

class Button : public Selectable {
  ENGINE_COMPONENT(Button, Selectable, "UI.Button")
 public:
  Event<> onClick;
  void OnPointerClick(const PointerEventData& event) override;
};

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider, Selectable, "UI.Slider")
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range and rounded when whole numbers; raises the change
  // event only when the value really changes, from code as from the player.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);


 private:
  float Clamp(float v) const;
  float value_ = 0;
};

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle, Selectable, "UI.Toggle")
 public:
  bool isOn = true;
  Event<bool> onValueChanged;
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  void OnPointerClick(const PointerEventData& event) override;
};

class Dropdown : public Selectable {
  ENGINE_COMPONENT(Dropdown, Selectable, "UI.Dropdown")
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options; raises the change event when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void RefreshShownValue();
  void Awake() override;

 private:
  int ClampIndex(int index) const;
  int value_ = 0;
};

class InputField : public Selectable {
  ENGINE_COMPONENT(InputField, Selectable, "UI.InputField")
 public:
  int characterLimit = 0;  // 0: no limit
  Ref<Text> textComponent;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);       // as typed: raises onValueChanged
  void EndEdit();                               // the player leaves the field
  void SetTextWithoutNotify(const std::string& value);

 private:
  std::string text_;
};

// Pointer events bound in scene data to public operations.
class EventTrigger : public Component {
  ENGINE_COMPONENT(EventTrigger, Component, "UI.EventTrigger")
 public:
  Event<> onPointerDown;
  Event<> onPointerUp;
  Event<> onPointerClick;
  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
};

// The on-screen joystick: two axes in -1..1, zero when released.
class Joystick : public Component {
  ENGINE_COMPONENT(Joystick, Component, "UI.Joystick")
 public:
  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  Vector2 Direction() const { return {horizontal_, vertical_}; }
  void SetAxes(float horizontal, float vertical);  // a drag; kept within the unit circle
  void OnPointerUp(const PointerEventData&) override { SetAxes(0, 0); }

 private:
  float horizontal_ = 0;
  float vertical_ = 0;
};

// Plays an element's animation; the game only ever replays it.
class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component, "Animation.Animator")
 public:
  int rebinds = 0;  // how often the animation was restarted
  void Rebind() { ++rebinds; }
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, float>> floats_;
};

namespace ui {
// A touch on an element: delivered to every enabled component of the
// object, if the object is active in the hierarchy. Returns false when it
// was not (inactive object, or no element there).
bool PointerDown(GameObject* element);
bool PointerUp(GameObject* element);
bool PointerClick(GameObject* element);
// Down, up and click, as a tap.
bool Tap(GameObject* element);
}  // namespace ui

}  // namespace engine
