/*
 * Runs the panel for one bulk loader from opening to closing. SetTargetFiller stores the loader,
 * activates it and fills in the labels; Update then refreshes buttons, bar and car picture from
 * the loader's state, and does nothing while no loader is set. ExitFiller undoes the opening and
 * clears `targetFiller` as its last step. Input from SetFilling, ConnectPipes and the automatic
 * toggle goes to the current loader and is dropped when there is none. CheckTrain judges the whole
 * driven train, not the car under the loader.
 */
#include "freight/cargo_filler_ui.h"

#include <charconv>
#include <cmath>

#include "economy/cargo_types_icons.h"
#include "economy/factory_info.h"
#include "freight/cargo_filler.h"
#include "freight/cargo_loader_trigger.h"
#include "freight/freight_hooks.h"
#include "freight/wagon_cargo.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_trains_manager.h"

namespace Ostrevan::Kestrune {

engine::Ref<CargoFillerUI> CargoFillerUI::Instance;

ENGINE_REGISTER(CargoFillerUI) {
  using U = CargoFillerUI;
  t.Field("targetFiller", &U::targetFiller)
      .Field("objUI", &U::objUI)
      .Field("fill", &U::fill)
      .Field("txtName", &U::txtName)
      .Field("txtCargoType", &U::txtCargoType)
      .Field("imgCargoType", &U::imgCargoType)
      .Field("imgCanFill", &U::imgCanFill)
      .Field("txt_Button", &U::txt_Button)
      .Field("objUIJobDone", &U::objUIJobDone)
      .Field("imgCarIcon", &U::imgCarIcon)
      .Field("objLoadButton", &U::objLoadButton)
      .Field("objHasPipes", &U::objHasPipes)
      .Field("objConnectPipesButton", &U::objConnectPipesButton)
      .Field("txtConnectPipeText", &U::txtConnectPipeText)
      .Field("tglAuto", &U::tglAuto);
  t.Method("SetTargetFiller", &U::SetTargetFiller);
  t.Method("ExitFiller", &U::ExitFiller);
  t.Method("SetFilling", &U::SetFilling);
  t.Method("ConnectPipes", &U::ConnectPipes);
  t.Method("CheckIfTrainIsFull", &U::CheckIfTrainIsFull);
  t.Method("CheckIfTrainIsEmpty", &U::CheckIfTrainIsEmpty);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* go = object.get()) go->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (engine::Text* t = label.get()) t->text.assign(text);
}

// "37%": the fill as a whole percentage, truncated, written into the label
// in place so that the per-frame refresh allocates nothing.
void SetPercent(const engine::Ref<engine::Text>& label, float fill) {
  engine::Text* t = label.get();
  if (!t) return;
  // Truncation keeps a nearly full car from reading 100%: 0.999 gives 99.9 and shows as 99%, in
  // step with the done mark, which needs a fill of 1.
  const float percent = std::trunc(fill * 100.0f);
  if (!(std::fabs(percent) < 1e9f)) {  // beyond any real fill, or not a number
    t->text = engine::text::Format(percent, "0") + "%";
    return;
  }
  // The longest value let through has nine digits, so with a minus and the percent sign it takes
  // 11 of the 16 bytes. to_chars gets one byte less than the buffer, which keeps room for the
  // percent sign.
  char buf[16];
  char* end = std::to_chars(buf, buf + sizeof buf - 1, static_cast<int>(percent)).ptr;
  *end++ = '%';
  t->text.assign(buf, static_cast<size_t>(end - buf));
}

}  // namespace

void CargoFillerUI::Awake() {
  Instance = this;
  if (engine::Toggle* toggle = tglAuto.get())
    toggle->onValueChanged.AddListener(this, [this](bool on) {
      // The loader is looked up when the toggle changes, not when the listener is added, so the
      // change reaches whichever loader is open. A change made with the panel closed is picked up
      // by SetTargetFiller through AutoOn.
      if (CargoFiller* loader = targetFiller.get()) loader->autoFill = on;
    });
}

bool CargoFillerUI::AutoOn() const {
  const engine::Toggle* toggle = tglAuto.get();
  return toggle && toggle->isOn;
}

void CargoFillerUI::SetTargetFiller(CargoFiller* _targetFiller) {
  if (!_targetFiller) return;
  // One loader at a time: the one the panel had is let go first.
  CargoFiller* previous = targetFiller.get();
  if (previous && previous != _targetFiller) previous->SetActive(false);

  targetFiller = _targetFiller;
  _targetFiller->SetActive(true);
  Show(objUI, true);
  if (engine::Image* bar = fill.get()) bar->SetFillAmount(0);
  _targetFiller->autoFill = AutoOn();

  const FactoryInfo* industry = _targetFiller->factoryInfo.get();
  SetText(txtName, industry ? std::string_view(industry->factoryName) : std::string_view());
  SetText(txtCargoType, CargoTypeName(_targetFiller->cargoType));
  if (engine::RawImage* icon = imgCargoType.get()) {
    const CargoTypesIcons* table = CargoTypesIcons::instance.get();
    const engine::AssetRef* texture = table ? table->GetIcon(_targetFiller->cargoType) : nullptr;
    // A missing table is warned about once per panel object; a table without an icon for this
    // cargo is passed over silently. Either way the picture is cleared, so the previous loader's
    // icon does not stay.
    if (!table && !warnedNoIcons) {
      warnedNoIcons = true;
      engine::Log::Warning("The scene has no cargo icons (CargoTypesIcons): the loader panel shows no cargo icon", this);
    }
    icon->texture = texture ? *texture : engine::AssetRef{};
  }
  SetText(txt_Button, _targetFiller->load ? "Hold To Load" : "Hold To Unload");
  Show(objHasPipes, static_cast<bool>(_targetFiller->pipeConnector));
  if (FreightHooks::cargoLoaderPanel) FreightHooks::cargoLoaderPanel(true);
}

void CargoFillerUI::ExitFiller() {
  CargoFiller* loader = targetFiller.get();
  if (!loader) return;
  Show(objUI, false);
  // Exit switches the zone's object back on and SetTriggerActive then disarms it, so a train still
  // standing there does not bring the prompt up again at once. The zone's own CheckForTrain
  // re-arms it later.
  if (CargoLoaderTriggerUI* prompt = CargoLoaderTriggerUI::instance.get()) {
    prompt->Exit();
    prompt->SetTriggerActive(false);
  }
  if (FreightHooks::activateNormalCameras) FreightHooks::activateNormalCameras();
  if (FreightHooks::cargoLoaderPanel) FreightHooks::cargoLoaderPanel(false);
  loader->SetActive(false);
  targetFiller.reset();
}

void CargoFillerUI::SetFilling(bool _enable) {
  if (CargoFiller* loader = targetFiller.get()) loader->SetFilling(_enable);
}

void CargoFillerUI::ConnectPipes() {
  CargoFiller* loader = targetFiller.get();
  CargoFiller_PipeConnector* pipes = loader ? loader->pipeConnector.get() : nullptr;
  if (!pipes) return;
  // The caption names what the next press will do, so it is the opposite of the action taken here.
  if (pipes->connected) {
    SetText(txtConnectPipeText, "Connect Pipes");
    pipes->DisconnectPipes();
  } else {
    SetText(txtConnectPipeText, "Disconnect Pipes");
    pipes->ConnectPipes();
  }
}

void CargoFillerUI::Update() {
  CargoFiller* loader = targetFiller.get();
  if (!loader) return;
  CargoFiller_PipeConnector* pipes = loader->pipeConnector.get();
  const WagonCargo* car = loader->targetWagon.get();
  const bool autoOn = AutoOn();

  if (!pipes) {
    if (!loader->canFill) Show(objLoadButton, false);
    else if (!autoOn) Show(objLoadButton, true);
  } else if (loader->canFill && pipes->WagonSpeed() < pipes->maxVelocity) {
    // Here the car is in place and slower than `maxVelocity`. Until the pipes are connected,
    // filling is held off and the hold button hidden; the pipe button is offered in both states.
    if (!pipes->connected) {
      Show(objLoadButton, false);
      loader->SetFilling(false);
    } else if (!autoOn) {
      Show(objLoadButton, true);
    }
    Show(objConnectPipesButton, true);
  } else {
    // The car is too fast or `canFill` is off, so filling stops. Connected pipes stay connected
    // while `canFill` holds; the next block drops them once it does not.
    Show(objLoadButton, false);
    Show(objConnectPipesButton, false);
    loader->SetFilling(false);
  }

  if (!loader->canFill) {
    if (pipes && pipes->connected) {
      SetText(txtConnectPipeText, "Connect Pipes");
      pipes->DisconnectPipes();
    }
    loader->SetFilling(false);
  }

  if (car) {
    if (engine::Image* bar = fill.get()) bar->SetFillAmount(car->cargoFill);
    if (engine::RawImage* picture = imgCarIcon.get()) {
      const SplineRailwayVehicle* vehicle = car->parentSRV.get();
      const engine::AssetRef* icon = vehicle && FreightHooks::liveryIcon ? FreightHooks::liveryIcon(*vehicle) : nullptr;
      if (!icon) {
        if (!picture->texture.empty()) picture->texture = {};
      } else if (picture->texture != *icon) {
        picture->texture = *icon;
      }
      picture->gameObject()->SetActive(true);
    }
    SetPercent(txtCargoType, car->cargoFill);
  } else {
    if (engine::Image* bar = fill.get()) bar->SetFillAmount(0);
    if (engine::RawImage* picture = imgCarIcon.get()) picture->gameObject()->SetActive(false);
    SetText(txtCargoType, " - ");
  }
  // With no car the mark is hidden. Loading needs a fill of 1 or more, unloading 0 or less, so a
  // half-full car is done for neither.
  Show(objUIJobDone, car && (loader->load ? car->cargoFill >= 1 : car->cargoFill <= 0));
}

// Motor vehicles are skipped, so a train made up of them alone counts as done both ways. Cars
// filled to 1, 1 and 0.4 are neither full nor empty: the 0.4 fails the first question, the others
// the second.
bool CargoFillerUI::CheckTrain(bool _exit, bool full) {
  SplineRailwayVehicle* loco = FreightHooks::drivenLocomotive ? FreightHooks::drivenLocomotive() : nullptr;
  const SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  if (!loco || !manager) return false;
  std::shared_ptr<SplineTrainsManager::Train> train = manager->GetTrain(loco);
  if (!train) return false;
  bool done = true;
  for (const auto& ref : train->Vehicles) {
    const SplineRailwayVehicle* vehicle = ref.get();
    if (!vehicle) return false;
    if (vehicle->motor) continue;
    const WagonCargo* cargo = vehicle->wagonCargoReference.get();
    if (!cargo) return false;  // a railcar that carries nothing is never done
    if (full ? cargo->cargoFill < 1 : cargo->cargoFill > 0) done = false;
  }
  if (_exit && done) ExitFiller();
  return done;
}

bool CargoFillerUI::CheckIfTrainIsFull(bool _exit) { return CheckTrain(_exit, true); }

bool CargoFillerUI::CheckIfTrainIsEmpty(bool _exit) { return CheckTrain(_exit, false); }

}  // namespace Ostrevan::Kestrune
