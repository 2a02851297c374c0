/*
 * Lists the horns of the vehicle on show in the depot as buttons and keeps a tick on the chosen
 * one. Setuo finds the horn and has BuildUI make the buttons. A click goes through SelectHorn to
 * the horn itself, and LateUpdate reads the choice back from there, so the panel stores no
 * selection of its own. A button's place in spawnedUI equals its horn's place in hornList, and the
 * tick relies on that.
 */
#include "driving/loco_horn_ui.h"

#include "depot/inventory_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(LocoHornUI) {
  t.Field("targetLoco", &LocoHornUI::targetLoco)
      .Field("uiButtonPrefab", &LocoHornUI::uiButtonPrefab)
      .Field("uiButtonParent", &LocoHornUI::uiButtonParent)
      .Field("uiTick", &LocoHornUI::uiTick);
  t.Method("Setuo", &LocoHornUI::Setuo)
      .Method("BuildUI", &LocoHornUI::BuildUI)
      .Method("SelectHorn", &LocoHornUI::SelectHorn)
      .Method("SetHonkTest", &LocoHornUI::SetHonkTest);
}

void LocoHornUI::Setuo() {
  const InventoryManager* depot = InventoryManager::Instance.get();
  const SRVObject* selected = depot ? depot->CurrentSRVObject() : nullptr;
  const engine::GameObject* preview = selected ? selected->objInScene.get() : nullptr;
  // Each link may be missing, and a null is passed down the chain to end as an empty target.
  const SplineRailwayVehicle* vehicle = preview ? preview->GetComponent<SplineRailwayVehicle>() : nullptr;
  targetLoco = vehicle ? vehicle->trainHorn.get() : nullptr;
  if (!targetLoco)
    engine::Log::Warning(vehicle ? "The selected vehicle has no horn to choose: the horn panel lists none"
                                 : "The horn panel has no selected vehicle on show: it lists no horn",
                         this);
  // Runs without a target too, which clears the buttons of the vehicle shown before.
  BuildUI();
}

void LocoHornUI::BuildUI() {
  for (const auto& button : spawnedUI)
    if (engine::Button* b = button.get()) engine::Destroy(b->gameObject());
  spawnedUI.clear();

  const ::TrainHorn* horn = targetLoco.get();
  if (!horn) return;
  engine::RectTransform* parent = uiButtonParent.get();
  for (size_t i = 0; i < horn->hornList.size(); ++i) {
    engine::Button* button = engine::Instantiate(uiButtonPrefab, parent ? parent->transform() : nullptr);
    if (!button) break;  // no button template: nothing to list
    const int id = static_cast<int>(i);
    // The handler holds its own copy of the index, because the loop's variables are gone by the
    // time of a click.
    button->onClick.AddListener(button->gameObject(), [this, id] { SelectHorn(id); });
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
      label->text = horn->hornList[i].name;
    spawnedUI.emplace_back(button);
  }
}

void LocoHornUI::SelectHorn(int _id) {
  if (::TrainHorn* horn = targetLoco.get()) horn->SetHorn(_id);
}

void LocoHornUI::SetHonkTest(bool _enabled) {
  if (::TrainHorn* horn = targetLoco.get()) horn->On = _enabled;
}

void LocoHornUI::LateUpdate() {
  engine::RectTransform* tick = uiTick.get();
  // While the panel is hidden the tick is not placed; the first call that finds it active again
  // works from the current choice.
  if (!tick || !tick->gameObject()->activeInHierarchy()) return;
  const ::TrainHorn* horn = targetLoco.get();
  if (!horn) return;
  // A stored choice that names no button leaves the tick where it is.
  const int chosen = horn->SelectedHorn();
  if (chosen < 0 || static_cast<size_t>(chosen) >= spawnedUI.size()) return;
  if (const engine::Button* button = spawnedUI[static_cast<size_t>(chosen)].get())
    tick->transform()->SetPosition(button->transform()->position());
}

}  // namespace Ostrevan::Kestrune
