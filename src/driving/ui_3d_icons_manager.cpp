/*
 * Creates the clickable world icons and moves them every frame. Awake publishes the registry and
 * installs the hooks through which track and freight code ask for icons. Each registration goes
 * through CreateIcon, which adds the icon to allIcons, and then tells the icon's click component
 * what to act on. Update walks that list, places the icons whose target still exists and destroys
 * the others.
 */
#include "driving/ui_3d_icons_manager.h"

#include <cmath>

#include "driving/ui3dc_decoupler.h"
#include "driving/ui3dc_industry_controll.h"
#include "driving/ui3dc_select_loco.h"
#include "driving/ui3dc_switch.h"
#include "driving/ui3dc_train_builder.h"
#include "freight/cargo_filler.h"
#include "freight/freight_hooks.h"
#include "freight/intermodal_crane.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"
#include "track/spline_coupler.h"
#include "track/spline_rail_switch.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<UI3DIconsManager> UI3DIconsManager::Instance;

ENGINE_REGISTER(UI3DIconsManager) {
  t.Field("mainCam", &UI3DIconsManager::mainCam)
      .Field("ui_parent", &UI3DIconsManager::ui_parent)
      .Field("prefab_switch", &UI3DIconsManager::prefab_switch)
      .Field("prefab_decoupler", &UI3DIconsManager::prefab_decoupler)
      .Field("prefab_loco", &UI3DIconsManager::prefab_loco)
      .Field("prefab_trainBuilder", &UI3DIconsManager::prefab_trainBuilder)
      .Field("prefab_industryButton", &UI3DIconsManager::prefab_industryButton)
      .Field("allIcons", &UI3DIconsManager::allIcons);
}

void UI3DIconsManager::Awake() {
  Instance = this;
  TrackHooks::registerSwitchIcon.Install(
      this, [this](SplineRailSwitch* s, engine::Transform* iconPos) { Register_RailRoadSwitch(s, iconPos); });
  TrackHooks::registerDecouplerIcon.Install(
      this, [this](SplineCoupler* c) -> engine::Component* { return Register_Decoupler(c); });
  TrackHooks::registerLocoIcon.Install(this, [this](SplineRailwayVehicle* loco) { RegisterLocoIcon(loco); });
  TrackHooks::registerTrainBuilderIcon.Install(
      this, [this](SplineReference* rail, float pos) { RegisterTrainBuilderButton(rail, pos); });
  // The loader's type selects the CargoFiller overload of RegisterIndustryButton; the crane
  // overload gets no hook here.
  FreightHooks::registerIndustryButton.Install(
      this, [this](engine::Transform* pos, engine::GameObject* cam, CargoFiller* loader) {
        RegisterIndustryButton(pos, cam, loader);
      });
}

void UI3DIconsManager::Update() {
  engine::Camera* camera = mainCam.get();
  // Read once for the whole pass. Without a camera the zero vector is never used, but icons
  // without a target are still cleared.
  const engine::Vector3 cameraPosition = camera ? camera->transform()->position() : engine::Vector3();
  // One pass that keeps the order: the icons that stay slide down over the
  // ones that went, so the list never allocates.
  size_t kept = 0;
  for (size_t i = 0; i < allIcons.size(); ++i) {
    UI3DIcon* icon = allIcons[i].get();
    // An icon destroyed elsewhere leaves kept as it is, so a later icon takes its slot or the
    // final resize cuts it off.
    if (!icon) continue;
    if (!icon->target) {
      // Its target went (a destroyed locomotive, coupler or rail): the icon
      // goes with it rather than stand where the target last was.
      icon->Drop();
      // Destroy only takes effect at the end of the frame, so the icon is hidden now, and Drop has
      // already made clicks on it do nothing.
      icon->gameObject()->SetActive(false);
      engine::Destroy(icon->gameObject());
      continue;
    }
    // With A, B and C listed and B gone, kept is 1 when i is 2, so C moves to slot 1 and the list
    // ends with size 2. The test keeps an entry from being moved onto itself.
    if (kept != i) allIcons[kept] = std::move(allIcons[i]);
    ++kept;
    if (camera) icon->CalculateIcon(*camera, cameraPosition);
  }
  allIcons.resize(kept);
}

UI3DIcon* UI3DIconsManager::CreateIcon(const engine::Template<UI3DIcon>& prefab, const char* name,
                                       engine::Transform* target) {
  engine::Transform* parent = ui_parent ? ui_parent.get() : transform();
  UI3DIcon* icon = nullptr;
  if (prefab.asset) {
    icon = engine::Instantiate(prefab, parent);
  } else {
    // A scene without icon templates still gets working icons: a picture
    // to tap on a rectangle of the interface.
    engine::GameObject* object = engine::CreateGameObject(name, parent);
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::RawImage>();
    icon = object->AddComponent<UI3DIcon>();
  }
  // Nothing has been listed at this point, so a failed creation leaves allIcons unchanged; callers
  // have to expect null.
  if (!icon) return nullptr;
  // The target must be set before the next Update, which destroys any listed icon without one.
  // Registering with a null target therefore gives an icon that lasts only until that pass.
  icon->target = target;
  allIcons.emplace_back(icon);
  return icon;
}

template <class T>
static T* ClickComponent(UI3DIcon* icon) {
  // A click component that came with the template is reused along with its settings. Adding a
  // second one would make a single click act twice.
  T* c = icon->GetComponent<T>();
  return c ? c : icon->gameObject()->AddComponent<T>();
}

void UI3DIconsManager::Register_RailRoadSwitch(SplineRailSwitch* _switch, engine::Transform* _iconPos) {
  if (UI3DIcon* icon = CreateIcon(prefab_switch, "Switch Icon", _iconPos)) {
    auto* click = ClickComponent<UI3DC_Switch>(icon);
    click->railSwitch = _switch;
    // A picture assigned in the template is kept; otherwise the one on the icon's own object is
    // used, as with an icon built without a template.
    if (!click->imgIcon) click->imgIcon = icon->GetComponent<engine::RawImage>();
  }
}

UI3DC_Decoupler* UI3DIconsManager::Register_Decoupler(SplineCoupler* _coupler) {
  // The icon follows the coupler's own transform, so it goes when the coupler does. The coupler
  // must exist, since it is read at once.
  UI3DIcon* icon = CreateIcon(prefab_decoupler, "Decoupler Icon", _coupler->transform());
  if (!icon) return nullptr;
  auto* click = ClickComponent<UI3DC_Decoupler>(icon);
  click->coupler = _coupler;
  return click;
}

void UI3DIconsManager::RegisterLocoIcon(SplineRailwayVehicle* _loco) {
  if (UI3DIcon* icon = CreateIcon(prefab_loco, "Loco Icon", _loco->transform()))
    ClickComponent<UI3DC_SelectLoco>(icon)->loco = _loco;
}

void UI3DIconsManager::RegisterTrainBuilderButton(SplineReference* _rail, float _pos) {
  const float length = _rail->Length;
  // The anchor sits at the fraction _pos / length of the rail; a rail that
  // measured no length has no such point.
  if (!(length > 0) || !std::isfinite(length)) {
    // Zero, negative, NaN and infinite lengths all end here, before anything is divided by the
    // length or an anchor is created.
    engine::Log::Warning("Train builder position on a rail of length 0: no train builder icon", _rail);
    return;
  }
  // The icon needs a transform to follow, and a position along a rail has none. As a child of the
  // rail the anchor goes with it, which lets Update clear the icon.
  engine::GameObject* anchor = engine::CreateGameObject("Train Builder Anchor", _rail->transform());
  // GetPositionOnSpline is given a fraction, not metres: 50 m along a 200 m rail is 0.25.
  anchor->transform()->SetPosition(_rail->GetPositionOnSpline(_pos / length));
  if (UI3DIcon* icon = CreateIcon(prefab_trainBuilder, "Train Builder Icon", anchor->transform())) {
    auto* click = ClickComponent<UI3DC_TrainBuilder>(icon);
    click->rail = _rail;
    click->pos = _pos;
  }
}

UI3DC_IndustryControll* UI3DIconsManager::IndustryIcon(engine::Transform* _pos, engine::GameObject* _virCam) {
  UI3DIcon* icon = CreateIcon(prefab_industryButton, "Industry Icon", _pos);
  if (!icon) return nullptr;
  auto* click = ClickComponent<UI3DC_IndustryControll>(icon);
  click->virCam = _virCam;
  return click;
}

void UI3DIconsManager::RegisterIndustryButton(engine::Transform* _pos, engine::GameObject* _virCam,
                                              CargoFiller* _cargoFiller) {
  if (UI3DC_IndustryControll* click = IndustryIcon(_pos, _virCam)) click->targetCargoFiller = _cargoFiller;
}

void UI3DIconsManager::RegisterIndustryButton(engine::Transform* _pos, engine::GameObject* _virCam,
                                              IntermodalCrane* _crane) {
  // Leaves targetCargoFiller as it is, because a click opens the crane's panel only while that
  // field is empty.
  if (UI3DC_IndustryControll* click = IndustryIcon(_pos, _virCam)) click->targetIntermodalCrane = _crane;
}

}  // namespace Ostrevan::Kestrune
