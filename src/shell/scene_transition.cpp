/*
 * Start registers this screen in the static instance and begins at t = 0; Update then advances t
 * and samples one of two curve sets, chosen by end. Load requests reach the current screen through
 * FadeOutForLoad, which switches it to the end curves. The tip index passes between scenes in the
 * preference store: a screen whose end is already set at Start draws and stores it, the others
 * read it.
 */
#include "shell/scene_transition.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "platform/media/audio.h"
#include "platform/store/prefs.h"

engine::Ref<SceneTransition> SceneTransition::instance;

ENGINE_REGISTER(SceneTransition) {
  t.Field("isActive", &SceneTransition::isActive)
      .Field("lerpValue", &SceneTransition::lerpValue)
      .Field("speed", &SceneTransition::speed)
      .Unit("1/s")
      .Field("start_masterAudio", &SceneTransition::start_masterAudio)
      .Field("start_backgroundFade", &SceneTransition::start_backgroundFade)
      .Field("start_loadingBar", &SceneTransition::start_loadingBar)
      .Field("end_masterAudio", &SceneTransition::end_masterAudio)
      .Field("end_backgroundFade", &SceneTransition::end_backgroundFade)
      .Field("end_loadingBar", &SceneTransition::end_loadingBar)
      .Field("imgBackground", &SceneTransition::imgBackground)
      .Field("loadingBar", &SceneTransition::loadingBar)
      .Field("end", &SceneTransition::end)
      .Field("txtTip", &SceneTransition::txtTip)
      .Field("tips", &SceneTransition::tips);
  t.Method("StartEndTransition", &SceneTransition::StartEndTransition);
}

void SceneTransition::Start() {
  instance = this;
  lerpValue = 0;
  ShowBackground(true);
  if (!end) {
    ShowTip(engine::PlayerPrefs::GetInt(kTipKey, 0));
    return;
  }
  // A screen that starts going out picks the tip the next scenes show.
  // The draw's upper bound is excluded, so it runs to the number of tips:
  // every tip can come up, the last one included.
  if (tips.empty()) {
    // -1 empties the label, and the stored index stays as it was.
    ShowTip(-1);
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(tips.size()));
  engine::PlayerPrefs::SetInt(kTipKey, index);
  engine::PlayerPrefs::Save();
  ShowTip(index);
}

void SceneTransition::Update() {
  if (!isActive) return;
  // At speed 0.5 a frame of 0.02 s adds 0.01, so t reaches 1 after about 2 s.
  const float t = lerpValue + engine::Time::deltaTime() * speed;
  lerpValue = t;
  const engine::AnimationCurve& audio = end ? end_masterAudio : start_masterAudio;
  const engine::AnimationCurve& fade = end ? end_backgroundFade : start_backgroundFade;
  const engine::AnimationCurve& bar = end ? end_loadingBar : start_loadingBar;
  engine::AudioListener::SetVolume(audio.Evaluate(t));
  if (engine::CanvasGroup* background = imgBackground.get()) background->alpha = fade.Evaluate(t);
  if (engine::Slider* slider = loadingBar.get()) slider->SetValue(bar.Evaluate(t));
  // The end fade never stops by itself: the scene load replaces it.
  if (!end && t >= 1) {
    // Comes after the curves were sampled at this t, so the last volume is set before the picture
    // goes and stays in force afterwards.
    ShowBackground(false);
    isActive = false;
  }
}

void SceneTransition::OnDestroy() {
  // A newer screen may already have taken over instance; clearing it then would leave
  // FadeOutForLoad without a screen.
  if (instance.get() == this) instance = nullptr;
}

void SceneTransition::StartEndTransition() {
  end = true;
  // A finished start fade has cleared this flag and hidden the background, so both are set again
  // here.
  isActive = true;
  lerpValue = 0;
  ShowBackground(true);
}

void SceneTransition::FadeOutForLoad(const engine::Component* requester) {
  if (SceneTransition* screen = instance.get()) {
    screen->StartEndTransition();
    return;
  }
  engine::Log::Warning("No loading screen in this scene: the next scene comes without a fade", requester);
}

void SceneTransition::ShowBackground(bool shown) {
  if (engine::CanvasGroup* background = imgBackground.get()) background->gameObject()->SetActive(shown);
}

void SceneTransition::ShowTip(int index) {
  engine::Text* label = txtTip.get();
  if (!label) return;
  // A stored index can exceed this scene's list: index 7 with 5 tips gives an empty label.
  label->text = index >= 0 && static_cast<size_t>(index) < tips.size() ? tips[static_cast<size_t>(index)] : std::string();
}
