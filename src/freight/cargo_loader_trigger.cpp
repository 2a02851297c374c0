/*
 * Leads a rail vehicle from entering a zone to an open loader or crane panel, and gets the zone
 * ready again afterwards. An armed zone calls ShowUI, which remembers the zone; BtnActivate has it
 * open its panel and switches its object off. When the loader panel closes, it calls Exit and then
 * SetTriggerActive(false), which leaves the zone present but disarmed. A vehicle leaving the zone
 * starts a delayed recheck, which can arm it again.
 */
#include "freight/cargo_loader_trigger.h"

#include "economy/factory_info.h"
#include "freight/cargo_filler.h"
#include "freight/cargo_filler_ui.h"
#include "freight/freight_hooks.h"
#include "freight/intermodal_crane.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

engine::Ref<CargoLoaderTriggerUI> CargoLoaderTriggerUI::instance;

ENGINE_REGISTER(CargoLoaderTrigger) {
  using T = CargoLoaderTrigger;
  t.Field("isActive", &T::isActive)
      .Field("virCam", &T::virCam)
      .Field("targetCargoFiller", &T::targetCargoFiller)
      .Field("targetIntermodalCrane", &T::targetIntermodalCrane)
      .Field("boxCollider", &T::boxCollider);
  t.Method("CheckForTrain", &T::CheckForTrain);
  t.Method("Activate", &T::Activate);
  t.Method("SetActive", &T::SetActive);
}

ENGINE_REGISTER(CargoLoaderTriggerUI) {
  using P = CargoLoaderTriggerUI;
  t.Field("targetTrigger", &P::targetTrigger)
      .Field("objUI", &P::objUI)
      .Field("isLoading", &P::isLoading)
      .Field("txtInfo", &P::txtInfo);
  t.Method("ShowUI", &P::ShowUI);
  t.Method("BtnActivate", &P::BtnActivate);
  t.Method("DeactivateTriggerCam", &P::DeactivateTriggerCam);
  t.Method("Exit", &P::Exit);
  t.Method("SetTriggerActive", &P::SetTriggerActive);
}

void CargoLoaderTrigger::Start() {
  isActive = true;
  boxCollider = GetComponent<engine::BoxCollider>();
  renderer = GetComponent<engine::MeshRenderer>();
}

void CargoLoaderTrigger::OnTriggerEnter(engine::Collider* other) {
  // Entry goes by the vehicle component, while CheckForTrain goes by the "Train" tag; a vehicle's
  // collider object needs both to be noticed by both.
  if (!isActive || !other || !other->gameObject()->GetComponent<SplineRailwayVehicle>()) return;
  CargoLoaderTriggerUI* prompt = CargoLoaderTriggerUI::instance.get();
  if (prompt) prompt->ShowUI(this);
  // While a panel is open, ShowUI has already refused this zone, and the view must not jump to its
  // camera either. Without any prompt in the scene the camera still switches.
  if (prompt && prompt->isLoading) return;
  if (virCam && FreightHooks::setCustomCamera) FreightHooks::setCustomCamera(virCam.get());
}

void CargoLoaderTrigger::OnTriggerExit(engine::Collider* /*other*/) { StartCoroutine(RecheckLater()); }

engine::Routine CargoLoaderTrigger::RecheckLater() {
  // Each collider that leaves starts its own wait. The first recheck to arm the zone makes the
  // later ones return at once, as CheckForTrain does nothing on an armed zone.
  co_await engine::WaitForSeconds{3};
  CheckForTrain();
}

void CargoLoaderTrigger::CheckForTrain() {
  if (isActive) return;
  const engine::BoxCollider* zone = boxCollider.get();
  if (!zone) return;
  const engine::Bounds box = zone->bounds();
  const std::vector<engine::Collider*> inside =
      engine::Physics::OverlapBox(box.center, box.extents, transform()->rotation(), engine::Physics::kAllLayers, true);
  for (const engine::Collider* c : inside)
    if (c->gameObject()->CompareTag("Train")) {
      SetActive(false);
      return;
    }
  // Arming takes a query that found something, none of it tagged as a train; an empty result
  // leaves the zone disarmed.
  if (!inside.empty()) SetActive(true);
}

std::string CargoLoaderTrigger::GetDescription() const {
  // A loader without an industry gives an empty text; the crane is not tried in its place.
  if (const CargoFiller* loader = targetCargoFiller.get())
    return loader->factoryInfo ? loader->factoryInfo->factoryName : std::string();
  if (const IntermodalCrane* crane = targetIntermodalCrane.get())
    return crane->factoryInfo ? crane->factoryInfo->factoryName : std::string();
  return "";
}

void CargoLoaderTrigger::Activate() {
  if (CargoFiller* loader = targetCargoFiller.get()) {
    if (CargoFillerUI* panel = CargoFillerUI::Instance.get()) panel->SetTargetFiller(loader);
  } else if (IntermodalCrane* crane = targetIntermodalCrane.get()) {
    if (FreightHooks::openCranePanel) FreightHooks::openCranePanel(crane);
  }
}

// Arms or disarms the zone and shows or hides its marker to match. The object itself stays on,
// unlike with the gameObject()->SetActive calls the prompt makes.
void CargoLoaderTrigger::SetActive(bool active) {
  isActive = active;
  if (engine::MeshRenderer* marker = renderer.get()) marker->SetEnabled(active);
}

// The prompt.

void CargoLoaderTriggerUI::Awake() { instance = this; }

void CargoLoaderTriggerUI::ShowUI(CargoLoaderTrigger* _trigger) {
  // Refusing other zones while a panel is open keeps `targetTrigger` on the zone whose object
  // BtnActivate switched off, which Exit has to switch back on.
  if (isLoading || !_trigger) return;
  if (engine::Text* label = txtInfo.get()) label->text = _trigger->GetDescription();
  if (engine::GameObject* prompt = objUI.get()) prompt->SetActive(true);
  targetTrigger = _trigger;
}

void CargoLoaderTriggerUI::BtnActivate() {
  CargoLoaderTrigger* zone = targetTrigger.get();
  if (!zone) return;
  isLoading = true;
  if (engine::GameObject* prompt = objUI.get()) prompt->SetActive(false);
  zone->Activate();
  zone->gameObject()->SetActive(false);
}

void CargoLoaderTriggerUI::Exit() {
  CargoLoaderTrigger* zone = targetTrigger.get();
  if (!zone) return;
  isLoading = false;
  if (engine::GameObject* prompt = objUI.get()) prompt->SetActive(false);
  zone->gameObject()->SetActive(true);
}

void CargoLoaderTriggerUI::SetTriggerActive(bool active) {
  if (CargoLoaderTrigger* zone = targetTrigger.get()) zone->SetActive(active);
}

void CargoLoaderTriggerUI::DeactivateTriggerCam() {
  const CargoLoaderTrigger* zone = targetTrigger.get();
  if (engine::GameObject* camera = zone ? zone->virCam.get() : nullptr) camera->SetActive(false);
}

}  // namespace Ostrevan::Kestrune
