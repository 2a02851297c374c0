/*
 * Places an icon over a point of the world, or hides it when that point is too far away. The
 * registry passes in its camera on each pass, while the overload without arguments looks the
 * camera up first. Click components ask IconGone before they act.
 */
#include "driving/ui_3d_icon.h"

#include "driving/ui_3d_icons_manager.h"
#include "platform/data/reflect.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UI3DIcon) {
  t.Field("target", &UI3DIcon::target)
      .Field("showDistance", &UI3DIcon::showDistance)
      .Unit("m")
      .Field("thisIcon", &UI3DIcon::thisIcon);
}

void UI3DIcon::Start() { thisIcon = GetComponent<engine::RectTransform>(); }

void UI3DIcon::CalculateIcon() {
  UI3DIconsManager* manager = UI3DIconsManager::Instance.get();
  engine::Camera* camera = manager ? manager->mainCam.get() : nullptr;
  if (camera) CalculateIcon(*camera, camera->transform()->position());
}

void UI3DIcon::CalculateIcon(const engine::Camera& camera, engine::Vector3 cameraPosition) {
  if (!started()) return;
  engine::Transform* point = target.get();
  if (!point) return;
  const engine::Vector3 world = point->position();
  const float d = engine::Vector3::Distance(world, cameraPosition);
  engine::GameObject* object = gameObject();
  // The limit itself is outside: with showDistance 100, a target at 99.9 m shows and one at 100 m
  // is hidden.
  if (d < static_cast<float>(showDistance)) {
    const engine::Vector3 screen = camera.WorldToScreenPoint(world);
    // Behind the camera the projection would mirror the target onto the
    // screen; the icon waits off the lower left corner instead.
    transform()->SetPosition(screen.z >= 0 ? screen : engine::Vector3(-50, -50, 0));
    object->SetActive(true);
  } else {
    object->SetActive(false);
  }
}

// The target can vanish between two registry passes, before dropped_ is set, so each sign is
// tested on its own.
bool UI3DIcon::Gone() const { return dropped_ || !target || gameObject()->destroying(); }

bool IconGone(const engine::Component& click) {
  const UI3DIcon* icon = click.GetComponent<UI3DIcon>();
  return icon && icon->Gone();
}

}  // namespace Ostrevan::Kestrune
