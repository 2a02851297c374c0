#pragma once
// The industry icon: a click shows the industry's camera and opens the
// panel of its loader or, without one, of its crane.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Ostrevan::Kestrune {

class CargoFiller;
class IntermodalCrane;

class UI3DC_IndustryControll : public engine::Component {
  ENGINE_COMPONENT(UI3DC_IndustryControll, engine::Component, "Ostrevan.Kestrune.UI3DC_IndustryControll")
 public:
  engine::Ref<engine::GameObject> virCam;  // no unit: the industry's camera, may be empty
  engine::Ref<CargoFiller> targetCargoFiller;  // no unit: the loader whose panel opens, or none
  engine::Ref<IntermodalCrane> targetIntermodalCrane;  // no unit: the crane whose panel opens without a loader
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};

}  // namespace Ostrevan::Kestrune
