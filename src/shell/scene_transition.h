#pragma once
// The loading screen: a full-screen background with a loading bar and a tip
// that fades a scene in when it starts and out before it is replaced. Its
// curves drive the background's opacity, the loading bar and the game's
// master volume, so sound fades with the picture.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/curve.h"
#include "platform/ui/ui.h"

class SceneTransition : public engine::Component {
  ENGINE_COMPONENT(SceneTransition, engine::Component, "SceneTransition")
 public:
  // The key of the tip to show; absent reads as the first tip.
  static constexpr const char* kTipKey = "PrevTipOnLoadingScreen";  // no unit: preference key

  static engine::Ref<SceneTransition> instance;  // no unit: the current scene's screen, set when it starts

  bool isActive = true;  // no unit: the fade advances while set
  float lerpValue = 0;  // no unit: the fade's progress t, 0..1 over one fade
  float speed = 0.5f;  // progress per second of scaled time: a fade lasts 1 / speed s
  // Master volume (fraction 0..1), background opacity (fraction 0..1) and
  // loading-bar value (the bar's unit) as functions of t, while the scene
  // comes in (start_) and while it goes out (end_).
  engine::AnimationCurve start_masterAudio;
  engine::AnimationCurve start_backgroundFade;
  engine::AnimationCurve start_loadingBar;
  engine::AnimationCurve end_masterAudio;
  engine::AnimationCurve end_backgroundFade;
  engine::AnimationCurve end_loadingBar;
  engine::Ref<engine::CanvasGroup> imgBackground;  // no unit: the background; its object is shown and hidden
  engine::Ref<engine::Slider> loadingBar;  // no unit
  bool end = false;  // no unit: the fade runs the end curves; a scene may preset it
  engine::Ref<engine::Text> txtTip;  // no unit: shows one tip
  std::vector<std::string> tips;  // no unit: set in the scene

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The scene goes out: the end fade runs from t = 0 with the background
  // shown; the tip stays as it is.
  void StartEndTransition();

  // What every load request does after starting its delayed load: the
  // current screen's end fade, or, in a scene without a loading screen, one
  // warning naming `requester`, and the load still comes without a fade.
  static void FadeOutForLoad(const engine::Component* requester);

 private:
  void ShowBackground(bool shown);
  // The tip at `index`, or none (an empty label) when the list has no such
  // tip.
  void ShowTip(int index);
};
