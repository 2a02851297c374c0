#pragma once
// Makes the mini-map's button of every industry as the industry starts.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/template_ref.h"

namespace engine {
class Camera;
}

class FactoryInfo;
class MiniMapUIButton;

class MiniMapUIButtonsManager : public engine::Component {
  ENGINE_COMPONENT(MiniMapUIButtonsManager, engine::Component, "MiniMapUIButtonsManager")
 public:
  static engine::Ref<MiniMapUIButtonsManager> Instance;  // no unit: the scene's maker, set when it wakes

  engine::Ref<engine::Camera> miniMapCam;  // no unit: the map camera the buttons are placed by
  engine::Ref<engine::Transform> buttonsParent;  // no unit: the element the buttons are made under
  engine::Template<MiniMapUIButton> btnFactoryPrefab;  // no unit: the button template

  void Awake() override;
  // The industry's button; null without a template.
  MiniMapUIButton* Register_BtnFactory(FactoryInfo* factory);
};
