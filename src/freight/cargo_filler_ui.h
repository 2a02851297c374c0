#pragma once
// The loader panel: the screen through which the player works one bulk
// loader. Opening it activates the loader; it shows the industry, the
// cargo, the car under the loader and its fill, and offers the hold
// button, the automatic toggle and the pipe button.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class CargoFiller;

class CargoFillerUI : public engine::Component {
  ENGINE_COMPONENT(CargoFillerUI, engine::Component, "Ostrevan.Kestrune.CargoFillerUI")
 public:
  static engine::Ref<CargoFillerUI> Instance;  // no unit: the scene's panel

  engine::Ref<CargoFiller> targetFiller;  // no unit: the loader worked; the panel is open exactly while set
  engine::Ref<engine::GameObject> objUI;  // no unit: the panel's root
  engine::Ref<engine::Image> fill;  // no unit: the fill bar
  engine::Ref<engine::Text> txtName;  // no unit: the industry's name
  engine::Ref<engine::Text> txtCargoType;  // no unit: the cargo type, then the fill percentage
  engine::Ref<engine::RawImage> imgCargoType;  // no unit: the cargo's icon
  engine::Ref<engine::RawImage> imgCanFill;  // no unit: not used by any operation
  engine::Ref<engine::Text> txt_Button;  // no unit: the hold button's caption
  engine::Ref<engine::GameObject> objUIJobDone;  // no unit: shown when the car is done
  engine::Ref<engine::RawImage> imgCarIcon;  // no unit: the picture of the car under the loader
  engine::Ref<engine::GameObject> objLoadButton;  // no unit: the hold button
  engine::Ref<engine::GameObject> objHasPipes;  // no unit: the pipe controls
  engine::Ref<engine::GameObject> objConnectPipesButton;  // no unit: the pipe button
  engine::Ref<engine::Text> txtConnectPipeText;  // no unit: the pipe button's caption
  engine::Ref<engine::Toggle> tglAuto;  // no unit: the automatic mode

  void Awake() override;
  void Update() override;

  void SetTargetFiller(CargoFiller* _targetFiller);
  void ExitFiller();
  void SetFilling(bool _enable);
  void ConnectPipes();
  // Every railcar of the driven locomotive's train is full (empty); with
  // `_exit`, a success closes the panel. Any failure on the way is false.
  bool CheckIfTrainIsFull(bool _exit);
  bool CheckIfTrainIsEmpty(bool _exit);

 private:
  bool CheckTrain(bool _exit, bool full);
  bool AutoOn() const;
  bool warnedNoIcons = false;  // no unit
};

}  // namespace Ostrevan::Kestrune
