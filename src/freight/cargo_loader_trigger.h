#pragma once
// The loader trigger: a box zone on the track in front of an industry, tied
// to a bulk loader or a container crane. A rail vehicle entering it brings
// up the prompt (CargoLoaderTriggerUI), which names the industry and opens
// the loader or crane panel; the zone's camera takes over the view.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class CargoFiller;
class IntermodalCrane;

class CargoLoaderTrigger : public engine::Component {
  ENGINE_COMPONENT(CargoLoaderTrigger, engine::Component, "Ostrevan.Kestrune.CargoLoaderTrigger")
 public:
  bool isActive = false;  // no unit: the zone reacts to vehicles; its marker shows exactly while set
  engine::Ref<engine::GameObject> virCam;  // no unit: the zone's camera, optional
  engine::Ref<CargoFiller> targetCargoFiller;  // no unit: takes precedence over the crane
  engine::Ref<IntermodalCrane> targetIntermodalCrane;  // no unit
  engine::Ref<engine::BoxCollider> boxCollider;  // no unit: the zone's own collider

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // Re-arms the disarmed zone once no train stands in it.
  void CheckForTrain();
  std::string GetDescription() const;
  void Activate();
  void SetActive(bool active);

 private:
  engine::Routine RecheckLater();
  engine::Ref<engine::MeshRenderer> renderer;  // no unit: the zone's marker
};

// The prompt a zone brings up.
class CargoLoaderTriggerUI : public engine::Component {
  ENGINE_COMPONENT(CargoLoaderTriggerUI, engine::Component, "Ostrevan.Kestrune.CargoLoaderTriggerUI")
 public:
  static engine::Ref<CargoLoaderTriggerUI> instance;  // no unit: the scene's prompt

  engine::Ref<CargoLoaderTrigger> targetTrigger;  // no unit: the zone that last prompted; kept after closing
  engine::Ref<engine::GameObject> objUI;  // no unit: the prompt
  bool isLoading = false;  // no unit: a panel opened from the prompt is open
  engine::Ref<engine::Text> txtInfo;  // no unit: the prompt's text

  void Awake() override;
  void ShowUI(CargoLoaderTrigger* _trigger);
  void BtnActivate();
  void DeactivateTriggerCam();
  void Exit();
  void SetTriggerActive(bool active);
};

}  // namespace Ostrevan::Kestrune
