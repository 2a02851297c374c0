#pragma once
// Switches the HUD's large groups when something interrupts driving: the
// derail panel, the wrecked-container panel, and the world icons and camera
// button while a loader or crane panel is open.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

class UI_ObjectManager : public engine::Component {
  ENGINE_COMPONENT(UI_ObjectManager, engine::Component, "UI_ObjectManager")
 public:
  static engine::Ref<UI_ObjectManager> instance;  // no unit: the scene's manager

  engine::Ref<engine::GameObject> obj_trainControlls;  // no unit: the driving controls group
  engine::Ref<engine::GameObject> obj_cameraButton;  // no unit: the camera button
  engine::Ref<engine::GameObject> obj_ui3DButtons;  // no unit: the world icons group
  engine::Ref<engine::GameObject> obj_trainDerailed;  // no unit: the derail panel
  engine::Ref<engine::Text> txt_derailReason;  // no unit: the derail panel's reason text
  engine::Ref<engine::GameObject> obj_containerDestroyed;  // no unit: the wrecked-container panel
  std::vector<engine::Ref<engine::GameObject>> destroyedContainers;  // no unit: emptied by CleanUpContainers

  void Awake() override;

  // A loader or crane panel opens (true) or closes (false).
  void CargoLoader_SetActive(bool _active);
  // The first derailment shows its reason; later ones change nothing while
  // the panel is up.
  void TrainDerailed(const std::string& _reason);
  void ContainerDestroyed(engine::GameObject* _container);
  void CleanUpContainers();

 private:
  bool DerailPanelShown() const;
};
