/*
 * Shows and hides groups of HUD objects when a train derails, a container is wrecked or a loader
 * panel opens. Awake publishes the manager through a static reference and installs the two hooks
 * that call back into it. The derail panel's own visibility is the state the handlers share: while
 * it is up, a further derailment is ignored and a wrecked container is recorded without its panel.
 */
#include "driving/ui_object_manager.h"

#include "freight/freight_hooks.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "track/track_hooks.h"

engine::Ref<UI_ObjectManager> UI_ObjectManager::instance;

ENGINE_REGISTER(UI_ObjectManager) {
  using M = UI_ObjectManager;
  t.Field("obj_trainControlls", &M::obj_trainControlls)
      .Field("obj_cameraButton", &M::obj_cameraButton)
      .Field("obj_ui3DButtons", &M::obj_ui3DButtons)
      .Field("obj_trainDerailed", &M::obj_trainDerailed)
      .Field("txt_derailReason", &M::txt_derailReason)
      .Field("obj_containerDestroyed", &M::obj_containerDestroyed)
      .Field("destroyedContainers", &M::destroyedContainers);
  t.Method("CargoLoader_SetActive", &M::CargoLoader_SetActive);
  t.Method("TrainDerailed", &M::TrainDerailed);
  t.Method("ContainerDestroyed", &M::ContainerDestroyed);
  t.Method("CleanUpContainers", &M::CleanUpContainers);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  // A group left unset in the scene is skipped, so callers need no check of their own.
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}
}  // namespace

void UI_ObjectManager::Awake() {
  instance = this;
  Ostrevan::Kestrune::TrackHooks::derailShown.Install(this, [this](const std::string& reason) { TrainDerailed(reason); });
  Ostrevan::Kestrune::FreightHooks::cargoLoaderPanel.Install(this, [this](bool open) { CargoLoader_SetActive(open); });
}

bool UI_ObjectManager::DerailPanelShown() const {
  const engine::GameObject* panel = obj_trainDerailed.get();
  return panel && panel->activeInHierarchy();
}

void UI_ObjectManager::CargoLoader_SetActive(bool _active) {
  SetActive(obj_ui3DButtons, !_active);
  SetActive(obj_cameraButton, !_active);
}

void UI_ObjectManager::TrainDerailed(const std::string& _reason) {
  if (DerailPanelShown()) return;
  SetActive(obj_ui3DButtons, false);
  // Switched on explicitly, since an open loader panel may have hidden it.
  SetActive(obj_cameraButton, true);
  SetActive(obj_trainControlls, false);
  SetActive(obj_trainDerailed, true);
  if (engine::Text* label = txt_derailReason.get()) label->text = _reason;
}

void UI_ObjectManager::ContainerDestroyed(engine::GameObject* _container) {
  // Recorded even while the derail panel is up, so that a later clean-up still removes this
  // container.
  destroyedContainers.emplace_back(_container);
  if (!DerailPanelShown()) SetActive(obj_containerDestroyed, true);
}

void UI_ObjectManager::CleanUpContainers() {
  // A container already gone by now gives null and is passed over.
  for (const auto& container : destroyedContainers)
    if (engine::GameObject* go = container.get()) engine::Destroy(go);
  destroyedContainers.clear();
  SetActive(obj_containerDestroyed, false);
}
