#pragma once
// The registry of clickable 3-D world icons: each registration creates an
// icon that follows its owner's point in the world, and every frame the
// registry projects each icon onto the screen with its camera and hides
// those beyond their show distance.
#include <vector>

#include "driving/ui_3d_icon.h"
#include "platform/core/component.h"
#include "platform/data/template_ref.h"

namespace engine {
class Camera;
}

namespace Ostrevan::Kestrune {

class CargoFiller;
class IntermodalCrane;
class SplineCoupler;
class SplineRailSwitch;
class SplineRailwayVehicle;
class SplineReference;
class UI3DC_Decoupler;
class UI3DC_IndustryControll;

class UI3DIconsManager : public engine::Component {
  ENGINE_COMPONENT(UI3DIconsManager, engine::Component, "Ostrevan.Kestrune.UI3DIconsManager")
 public:
  static engine::Ref<UI3DIconsManager> Instance;  // no unit: the scene's registry, set when it wakes

  engine::Ref<engine::Camera> mainCam;  // no unit: projects the icons; distances are measured from it
  engine::Ref<engine::Transform> ui_parent;  // no unit: parent of the created icons (screen pixels)
  engine::Template<UI3DIcon> prefab_switch;  // no unit: switch icon template
  engine::Template<UI3DIcon> prefab_decoupler;  // no unit: uncoupling icon template
  engine::Template<UI3DIcon> prefab_loco;  // no unit: locomotive icon template
  engine::Template<UI3DIcon> prefab_trainBuilder;  // no unit: builder icon template
  engine::Template<UI3DIcon> prefab_industryButton;  // no unit: industry icon template
  std::vector<engine::Ref<UI3DIcon>> allIcons;  // no unit: every live icon, in order of registration

  void Awake() override;
  // Drops the icons that have gone and positions every other one.
  void Update() override;

  void Register_RailRoadSwitch(SplineRailSwitch* _switch, engine::Transform* _iconPos);
  // The icon of a coupled pair, targeting the coupler that registers it.
  UI3DC_Decoupler* Register_Decoupler(SplineCoupler* _coupler);
  void RegisterLocoIcon(SplineRailwayVehicle* _loco);
  // At `_pos` metres along `_rail`; a rail of no length gets no icon.
  void RegisterTrainBuilderButton(SplineReference* _rail, float _pos);
  void RegisterIndustryButton(engine::Transform* _pos, engine::GameObject* _virCam, CargoFiller* _cargoFiller);
  void RegisterIndustryButton(engine::Transform* _pos, engine::GameObject* _virCam, IntermodalCrane* _crane);

 private:
  UI3DIcon* CreateIcon(const engine::Template<UI3DIcon>& prefab, const char* name, engine::Transform* target);
  // An industry icon at `_pos` showing `_virCam`, whose panel the caller names.
  UI3DC_IndustryControll* IndustryIcon(engine::Transform* _pos, engine::GameObject* _virCam);
};

}  // namespace Ostrevan::Kestrune
