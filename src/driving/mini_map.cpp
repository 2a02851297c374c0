/*
 * Moves the map camera from player input and fills the industry panel. Update first turns mouse or
 * touch input into changes of zoomAmount and of the pivot's position, then sizes the camera, and
 * last lets following or a flight move the pivot. Following the locomotive takes precedence over a
 * flight. FocusOnFactory records where a flight starts and ends; Update advances it until the
 * player pans or zooms, which goes through CancelFactoryFocus.
 */
#include "driving/mini_map.h"

#include <string_view>

#include "driving/spline_trains_input.h"
#include "economy/cargo_types_icons.h"
#include "economy/factory_info.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/media/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "track/spline_railway_vehicle.h"

using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::CargoTypeName;
using Ostrevan::Kestrune::CargoTypesIcons;
using Ostrevan::Kestrune::SplineTrainsInput;

engine::Ref<MiniMap> MiniMap::Instance;

ENGINE_REGISTER(MiniMap) {
  using M = MiniMap;
  // Unit describes the Field named just before it, so nothing may be inserted between the two.
  t.Field("isActive", &M::isActive)
      .Field("zoomAmount", &M::zoomAmount)
      .Field("zoomSpeed", &M::zoomSpeed)
      .Field("moveSpeed", &M::moveSpeed)
      .Field("touchMultipier", &M::touchMultipier)
      .Field("cameraPivot", &M::cameraPivot)
      .Field("minimapCamera", &M::minimapCamera)
      .Field("cameraZoomMin", &M::cameraZoomMin)
      .Unit("m")
      .Field("cameraZoomMax", &M::cameraZoomMax)
      .Unit("m")
      .Field("isFocused", &M::isFocused)
      .Field("renderTexture", &M::renderTexture)
      .Field("mainCam", &M::mainCam)
      .Field("miniMapCam", &M::miniMapCam)
      .Field("factory_ZoomAmount", &M::factory_ZoomAmount)
      .Field("factoryViewOffset", &M::factoryViewOffset)
      .Unit("m")
      .Field("factoryZoomSmoothTime", &M::factoryZoomSmoothTime)
      .Unit("s")
      .Field("objFactoryInfoUI", &M::objFactoryInfoUI)
      .Field("txt_FactoryName", &M::txt_FactoryName)
      .Field("txt_FactoryDescription", &M::txt_FactoryDescription)
      .Field("obj_FactoryIn", &M::obj_FactoryIn)
      .Field("txt_Factory_InName", &M::txt_Factory_InName)
      .Field("img_Factory_InIcon", &M::img_Factory_InIcon)
      .Field("txt_ImportText", &M::txt_ImportText)
      .Field("obj_FactoryOut", &M::obj_FactoryOut)
      .Field("txt_Factory_OutName", &M::txt_Factory_OutName)
      .Field("img_Factory_OutIcon", &M::img_Factory_OutIcon)
      .Field("txt_ExportText", &M::txt_ExportText);
  t.Method("SetMiniMapCameraActive", &M::SetMiniMapCameraActive);
  t.Method("ToggleFocus", &M::ToggleFocus);
}

void MiniMap::Start() {
  Instance = this;
  // Sized once: a later change of window size is not followed.
  if (engine::RenderTexture* texture = renderTexture.get()) texture->MatchScreen();
}

void MiniMap::SetMiniMapCameraActive(bool active) {
  isActive = active;
  if (engine::GameObject* map = miniMapCam.get()) map->SetActive(active);
  if (engine::GameObject* world = mainCam.get()) world->SetActive(!active);
}

void MiniMap::ToggleFocus() { isFocused = !isFocused; }

void MiniMap::Update() {
  if (!isActive) return;
  const float dt = engine::Time::deltaTime();
  engine::Camera* camera = minimapCamera.get();
  // Taken before this frame's zoom is applied, so a pan is scaled by the view size the player is
  // looking at.
  const float size = camera ? camera->orthographicSize : cameraZoomMin;
  switch (engine::Device().platform) {
    case engine::PlatformKind::Editor:
    case engine::PlatformKind::DesktopPlayer:
      MouseInput(dt, size);
      break;
    case engine::PlatformKind::Android:
    case engine::PlatformKind::IPhone:
      TouchInput(dt, size);
      break;
  }

  // With the default limits, zoomAmount 0.5 gives 50 + 0.5 * (1000 - 50) = 525 m. The clamp also
  // covers a flight that ends at a factory_ZoomAmount outside 0..1.
  if (camera)
    camera->orthographicSize = cameraZoomMin + engine::Mathf::Clamp01(zoomAmount) * (cameraZoomMax - cameraZoomMin);

  engine::Transform* pivot = cameraPivot.get();
  // Tested after the input because Pan clears isFocused: a drag frees the map in the same frame
  // instead of being overwritten by the locomotive's position.
  if (isFocused) {
    const SplineTrainsInput* controls = SplineTrainsInput::Instance.get();
    const Ostrevan::Kestrune::SplineRailwayVehicle* loco = controls ? controls->targetLocomotive.get() : nullptr;
    if (pivot && loco) pivot->SetPosition(loco->transform()->position());
    return;
  }
  // Stays true after arrival, so pivot and zoom are held at the industry until CancelFactoryFocus.
  if (focusingOnFactory) {
    factory_lerpValue =
        engine::Mathf::SmoothDamp(factory_lerpValue, 1, factoryZoomSmoothRef, factoryZoomSmoothTime, dt);
    // Keeps the blend between start and target even if the smoothed value leaves 0..1.
    const float t = engine::Mathf::Clamp01(factory_lerpValue);
    if (pivot) pivot->SetPosition(factoryZoom_StartPos + (factoryFocusPos - factoryZoom_StartPos) * t);
    // Flying from zoom 0.5 to 0, t = 0.25 gives 0.5 + (0 - 0.5) * 0.25 = 0.375. The camera was
    // already sized above, so it shows this zoom on the next frame.
    zoomAmount = factoryZoom_StartZoom + (factory_ZoomAmount - factoryZoom_StartZoom) * t;
  }
}

void MiniMap::CancelFactoryFocus() {
  focusingOnFactory = false;
  if (engine::GameObject* panel = objFactoryInfoUI.get()) panel->SetActive(false);
}

// Screen x and y become the pivot's own x and z, negated so that the ground moves with the
// pointer. A drag of 10 to the right at factor 0.5 moves the pivot 5 m to its own left.
void MiniMap::Pan(engine::Vector2 pixels, float factor) {
  if (engine::Transform* pivot = cameraPivot.get())
    pivot->Translate(engine::Vector3(-pixels.x, 0, -pixels.y) * factor, engine::Space::Self);
  isFocused = false;
}

void MiniMap::MouseInput(float dt, float size) {
  const float wheel = engine::Input::mouseScrollDelta().y;
  if (wheel != 0) {
    zoomAmount = engine::Mathf::Clamp01(zoomAmount - wheel * zoomSpeed * dt);
    // Without this, a flight in progress would overwrite the new zoom later in the same Update.
    CancelFactoryFocus();
  }
  if (engine::Input::GetMouseButton(0)) {
    const engine::Vector2 axes(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"));
    if (axes.x != 0 || axes.y != 0) Pan(axes, moveSpeed * dt * size);
    CancelFactoryFocus();
  }
}

void MiniMap::TouchInput(float dt, float size) {
  const int count = engine::Input::touchCount();
  if (count >= 2) {
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    // The previous finger distance is rebuilt from the deltas, so no state is kept between frames.
    // Fingers going from 100 to 120 pixels apart give 100 - 120 = -20, which lowers zoomAmount
    // towards the closest view.
    const float before = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = engine::Vector2::Distance(a.position, b.position);
    // Spreading the fingers zooms in.
    zoomAmount = engine::Mathf::Clamp01(zoomAmount + (before - now) * zoomSpeed * dt * touchMultipier);
    CancelFactoryFocus();
  } else if (count == 1) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    // A finger that has not moved leaves the flight and the panel alone, so a plain tap does not
    // cancel them.
    if (touch.phase != engine::TouchPhase::Moved) return;
    if (touch.deltaPosition.x == 0 && touch.deltaPosition.y == 0) return;
    Pan(touch.deltaPosition, moveSpeed * dt * size * touchMultipier);
    CancelFactoryFocus();
  }
}

// Fills one cargo row of the industry panel, or hides it when the industry
// has no such flow.
static void ShowRow(engine::GameObject* row, bool flows, CargoType type, engine::Text* name, engine::RawImage* icon,
                    engine::Text* caption, std::string_view passengerCaption, std::string_view freightCaption) {
  if (row) row->SetActive(flows);
  if (!flows) return;
  if (name) name->text = CargoTypeName(type);
  if (icon) {
    const CargoTypesIcons* table = CargoTypesIcons::instance.get();
    const engine::AssetRef* texture = table ? table->GetIcon(type) : nullptr;
    // A missing icon clears the texture; otherwise the row would keep the icon of the industry
    // shown before.
    icon->texture = texture ? *texture : engine::AssetRef{};
  }
  if (caption) caption->text = type == CargoType::Passenger ? passengerCaption : freightCaption;
}

void MiniMap::FocusOnFactory(FactoryInfo* factory) {
  if (!factory) return;
  factory_lerpValue = 0;
  factoryFocusPos = factory->transform()->position() + factoryViewOffset;
  // Starting from the current pivot and zoom lets a tap in mid-flight carry on from where the map
  // is, without a jump.
  factoryZoom_StartPos = cameraPivot ? cameraPivot->position() : engine::Vector3();
  factoryZoom_StartZoom = zoomAmount;
  focusingOnFactory = true;

  if (engine::Text* label = txt_FactoryName.get()) label->text = factory->factoryName;
  if (engine::Text* label = txt_FactoryDescription.get()) label->text = factory->factoryDescription;
  ShowRow(obj_FactoryIn.get(), factory->import, factory->importCargoType, txt_Factory_InName.get(),
          img_Factory_InIcon.get(), txt_ImportText.get(), "Get In", "Import/Need");
  ShowRow(obj_FactoryOut.get(), factory->export_, factory->exportCargoType, txt_Factory_OutName.get(),
          img_Factory_OutIcon.get(), txt_ExportText.get(), "Get Out", "Export/Produce");
  if (engine::GameObject* panel = objFactoryInfoUI.get()) panel->SetActive(true);
}
