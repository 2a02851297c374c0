#pragma once
// An industry's button on the mini-map: it stays over the industry's place
// on the map, shows the industry's name and cargo, and a tap flies the map
// there.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

class FactoryInfo;

class MiniMapUIButton : public engine::Component {
  ENGINE_COMPONENT(MiniMapUIButton, engine::Component, "MiniMapUIButton")
 public:
  engine::Ref<FactoryInfo> factoryInfo;  // no unit: the industry shown
  engine::Ref<engine::Text> txtName;  // no unit: the industry's name
  engine::Ref<engine::RawImage> imgImport;  // no unit: the intake cargo's icon, shown only with an intake
  engine::Ref<engine::RawImage> imgExport;  // no unit: the output cargo's icon, shown only with an output

  void SetFactory(FactoryInfo* factory);
  // Over the industry as the map camera sees it.
  void CalculateIcon();
  void LateUpdate() override { CalculateIcon(); }
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};
