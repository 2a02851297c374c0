/*
 * Drives the target locomotive from the HUD sliders and shows whether it is in control of its
 * train. SetupLoco takes a locomotive and copies its state into the sliders; from then on Update
 * writes the sliders into the locomotive every frame, so a throttle or brake set elsewhere is
 * overwritten. Actions that may change the lead schedule CheckLeadEngine, which switches the
 * control panels after a short wait. The slider listeners just show feedback text. Awake installs
 * the hooks through which the track, freight and depot code reach this component.
 */
#include "driving/spline_trains_input.h"

#include <climits>
#include <cmath>

#include "depot/depot_hooks.h"
#include "driving/cameras_manager.h"
#include "driving/locomotive_lights_ui.h"
#include "driving/train_horn.h"
#include "driving/ui_train_info.h"
#include "freight/freight_hooks.h"
#include "freight/passenger_system.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
#include "platform/ui/ui_text.h"
#include "track/engine_id.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_trains_manager.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<SplineTrainsInput> SplineTrainsInput::Instance;

ENGINE_REGISTER(SplineTrainsInput) {
  using S = SplineTrainsInput;
  t.Field("targetLocomotive", &S::targetLocomotive)
      .Field("lightController", &S::lightController)
      .Field("sld_throttle", &S::sld_throttle)
      .Field("sld_reverser", &S::sld_reverser)
      .Field("sld_brake", &S::sld_brake)
      .Field("cfb_animator", &S::cfb_animator)
      .Field("cfb_text", &S::cfb_text)
      .Field("objHasTrain", &S::objHasTrain)
      .Field("objNotTrain", &S::objNotTrain)
      .Field("objControl", &S::objControl)
      .Field("objNotControl", &S::objNotControl)
      .Field("objTakeLeadButton", &S::objTakeLeadButton)
      .Field("txtConnectedLeadEngine", &S::txtConnectedLeadEngine);
  t.Method("SetupLoco", &S::SetupLoco);
  t.Method("CheckEngine", &S::CheckEngine);
  t.Method("ConfigureLeadEngine", &S::ConfigureLeadEngine);
  t.Method("DisconnectControl", &S::DisconnectControl);
  t.Method("CheckLeadEngine", &S::CheckLeadEngine);
  t.Method("SetHonk", &S::SetHonk);
  t.Method("ToggleBell", &S::ToggleBell);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void SetSlider(const engine::Ref<engine::Slider>& slider, float value) {
  if (engine::Slider* s = slider.get()) s->SetValue(value);
}

// The brake as a whole percentage, truncated; a slider range set wider than
// 0..1 in the scene must not overflow the conversion.
int BrakePercent(float v) {
  float percent = std::trunc(v * 100.0f);
  // Written as a negated comparison so that NaN, which fails every comparison, also returns here
  // instead of reaching the cast. In range, 0.5 gives 50 and 0.257 gives 25.
  if (!(percent < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<int>(percent);
}

}  // namespace

void SplineTrainsInput::Awake() {
  Instance = this;
  TrackHooks::regroupedControls.Install(this, [this] { CheckEngine(); });
  TrackHooks::handOverControls.Install(this, [this](SplineRailwayVehicle* loco) { SetupLoco(loco); });
  FreightHooks::drivenLocomotive.Install(this, [this] { return targetLocomotive.get(); });
  // The depot's preview on show is the target, idle, so the cab view shows it.
  DepotHooks::idleDrivingTarget.Install(this, [this](SplineRailwayVehicle* preview) {
    targetLocomotive = preview;
    // Disabled, the component no longer runs Update, which would write the slider positions into
    // the preview.
    SetEnabled(false);
  });
}

// These listeners produce feedback only; the values themselves reach the locomotive because Update
// polls the sliders.
void SplineTrainsInput::Start() {
  if (engine::Slider* s = sld_throttle.get())
    s->onValueChanged.AddListener(this, [this](float v) { OnThrottleChanged(v); });
  if (engine::Slider* s = sld_reverser.get())
    s->onValueChanged.AddListener(this, [this](float v) { OnReverserChanged(v); });
  if (engine::Slider* s = sld_brake.get())
    s->onValueChanged.AddListener(this, [this](float v) { OnBrakeChanged(v); });
}

void SplineTrainsInput::Update() {
  SplineRailwayVehicle* loco = targetLocomotive.get();
  if (!loco || !loco->enabled()) return;

  // A control missing from the scene leaves its value alone rather than
  // forcing the locomotive to neutral every frame.
  engine::Slider* notch = sld_throttle.get();
  engine::Slider* reverser = sld_reverser.get();
  // Both sliders are needed, since the notch gives the size of the throttle and the reverser its
  // sign.
  if (notch && reverser) {
    float n = notch->value();
    float r = reverser->value();
    // One notch is an eighth of full throttle: notch 4 gives 4 * 0.125 = 0.5, or -0.5 with the
    // reverser at -1. A reverser value other than 0 and -1 counts as forward.
    float throttle = 0;
    if (r == 0)
      throttle = 0;
    else if (r == -1)
      throttle = -(n * 0.125f);
    else
      throttle = n * 0.125f;
    loco->throttle = throttle;
  }
  if (engine::Slider* brake = sld_brake.get()) loco->brake = brake->value();
}

void SplineTrainsInput::SetupLoco(SplineRailwayVehicle* _locomotive) {
  // Null just swaps the panels; the target and the sliders keep their values.
  if (!_locomotive) {
    SetActive(objHasTrain, false);
    SetActive(objNotTrain, true);
    return;
  }
  SetActive(objHasTrain, true);
  SetActive(objNotTrain, false);
  targetLocomotive = _locomotive;

  // The sliders take the locomotive's state, so the next frame writes the
  // same throttle and brake back.
  SetSlider(sld_brake, _locomotive->brake);
  // This is the inverse of the conversion in Update, so the factor 8 must stay the reciprocal of
  // 0.125 there. A throttle of -0.375 sets the reverser to -1 and the notch to -0.375 * -8 = 3,
  // which Update turns back into -(3 * 0.125) = -0.375.
  float t = _locomotive->throttle;
  if (t < 0) {
    SetSlider(sld_reverser, -1);
    SetSlider(sld_throttle, t * -8.0f);
  } else if (t > 0) {
    SetSlider(sld_reverser, 1);
    SetSlider(sld_throttle, t * 8.0f);
  } else {
    // Zero, or a throttle that is not a number: neutral.
    SetSlider(sld_reverser, 0);
    SetSlider(sld_throttle, 0);
  }

  if (UITrainInfo* hud = UITrainInfo::Instance.get()) hud->Setup(_locomotive);
  if (CamerasManager* cameras = CamerasManager::Instance.get()) cameras->SetCamerasTarget(_locomotive->transform());
  StartLeadEngineCheck();
  if (::LocomotiveLightsUI* lights = lightController.get()) lights->target = _locomotive->locomotiveLights;
  if (PassengerSystem* passengers = PassengerSystem::Instance.get()) passengers->CheckTrain();
}

void SplineTrainsInput::CheckEngine() { StartLeadEngineCheck(); }

void SplineTrainsInput::ConfigureLeadEngine() {
  SplineRailwayVehicle* loco = targetLocomotive.get();
  if (!loco) return;
  if (SplineTrainsManager* manager = SplineTrainsManager::instance.get()) manager->ConfigureLeadEngine(loco);
  // The panels are checked again because the lead may just have changed.
  StartLeadEngineCheck();
}

void SplineTrainsInput::DisconnectControl() {
  SplineRailwayVehicle* loco = targetLocomotive.get();
  if (!loco) return;
  // With no lead engine the locomotive follows nobody, so the next check shows objControl. The
  // sliders are zeroed as well, because Update would otherwise go on applying their old positions.
  loco->leadEngine = nullptr;
  SetSlider(sld_brake, 0);
  SetSlider(sld_reverser, 0);
  SetSlider(sld_throttle, 0);
  StartLeadEngineCheck();
}

// Without a target, a manager or a train the panels stay as they are. A locomotive with a lead
// engine shows objNotControl and the lead's number; one without shows objControl, and the
// take-lead button depends on the rest of the train.
void SplineTrainsInput::CheckLeadEngine() {
  SplineRailwayVehicle* loco = targetLocomotive.get();
  if (!loco) return;
  SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  if (!manager) return;
  std::shared_ptr<SplineTrainsManager::Train> train = manager->GetTrain(loco);
  if (!train) return;

  if (SplineRailwayVehicle* lead = loco->leadEngine.get()) {
    SetActive(objControl, false);
    SetActive(objNotControl, true);
    if (engine::Text* label = txtConnectedLeadEngine.get()) {
      const EngineID* number = lead->EngineID.get();
      // The number is escaped so that markup characters in it appear as plain text. A lead without
      // an EngineID leaves the first line empty.
      label->text = (number ? engine::ui::EscapeRichText(number->id) : std::string()) + "\nControlls\nThis Engine";
    }
    return;
  }

  bool othersFollowNobody = false;
  for (const auto& ref : train->Vehicles) {
    const SplineRailwayVehicle* v = ref.get();
    // Looks for another motor vehicle that has no lead. If this locomotive leads B while C follows
    // nobody, C makes the button appear; once C has a lead too, the button goes.
    if (v && v->motor && v != loco && !v->leadEngine) {
      othersFollowNobody = true;
      break;
    }
  }
  SetActive(objControl, true);
  SetActive(objNotControl, false);
  SetActive(objTakeLeadButton, othersFollowNobody);
}

void SplineTrainsInput::SetHonk(bool _active) {
  SplineRailwayVehicle* loco = targetLocomotive.get();
  if (!loco) return;
  if (::TrainHorn* horn = loco->trainHorn.get()) horn->On = _active;
}

void SplineTrainsInput::ToggleBell() {
  SplineRailwayVehicle* loco = targetLocomotive.get();
  if (!loco) return;
  ::TrainHorn* horn = loco->trainHorn.get();
  if (!horn) return;
  engine::AudioSource* bell = horn->bellsfx.get();
  if (!bell) return;
  // Decided by whether the bell is sounding now, not by a stored flag, so a bell that has run out
  // starts again on the next press.
  if (bell->isPlaying())
    bell->Stop();
  else
    bell->Play();
}

// Real time, so the panels settle also while the game is paused.
engine::Routine SplineTrainsInput::CheckLeadEngineDelay() {
  co_await engine::WaitForSecondsRealtime{0.5f};
  // The target is read after the wait, so if the player has changed locomotive meanwhile, the new
  // one is checked.
  CheckLeadEngine();
}

// Each request gets its own routine: a check asked for just after another
// must not be swallowed by it.
void SplineTrainsInput::StartLeadEngineCheck() { StartCoroutine(CheckLeadEngineDelay()); }

void SplineTrainsInput::OnThrottleChanged(float v) {
  SetFeedback("Throttle: Notch " + engine::text::General(v));
  ReplayFeedback();
}

void SplineTrainsInput::OnReverserChanged(float v) {
  // A value between the three positions keeps the previous text, though the animation still
  // replays.
  if (v == 0)
    SetFeedback("Reverser: Neutral");
  else if (v == 1)
    SetFeedback("Reverser: Forward");
  else if (v == -1)
    SetFeedback("Reverser: Reverse");
  ReplayFeedback();
}

void SplineTrainsInput::OnBrakeChanged(float v) {
  // Zero and below count as released, so BrakePercent receives positive values or none at all.
  if (v > 0)
    SetFeedback("Brakes: " + std::to_string(BrakePercent(v)) + "%");
  else
    SetFeedback("Brakes: Released");
  ReplayFeedback();
}

void SplineTrainsInput::SetFeedback(const std::string& text) {
  if (engine::Text* label = cfb_text.get()) label->text = text;
}

void SplineTrainsInput::ReplayFeedback() {
  // Rebinding starts the animator afresh, so each slider change shows the message again even while
  // the last one is still playing.
  if (engine::Animator* animator = cfb_animator.get()) animator->Rebind();
}

}  // namespace Ostrevan::Kestrune
