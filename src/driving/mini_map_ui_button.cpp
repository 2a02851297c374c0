/*
 * Keeps an industry's button over its place on the map and passes taps on to the map. SetFactory
 * fills in the name and icons once, while CalculateIcon runs in each LateUpdate, so the button
 * follows pans and zooms. The map camera comes from MiniMapUIButtonsManager, and a tap ends in
 * MiniMap::FocusOnFactory.
 */
#include "driving/mini_map_ui_button.h"

#include "driving/mini_map.h"
#include "driving/mini_map_ui_buttons_manager.h"
#include "economy/cargo_types_icons.h"
#include "economy/factory_info.h"
#include "platform/data/reflect.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"

using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::CargoTypesIcons;

ENGINE_REGISTER(MiniMapUIButton) {
  t.Field("factoryInfo", &MiniMapUIButton::factoryInfo)
      .Field("txtName", &MiniMapUIButton::txtName)
      .Field("imgImport", &MiniMapUIButton::imgImport)
      .Field("imgExport", &MiniMapUIButton::imgExport);
  t.Method("Click", &MiniMapUIButton::Click);
}

// Shows the cargo's icon on `image` when the industry has that flow, and
// hides the image otherwise.
static void ShowCargo(engine::RawImage* image, bool flows, CargoType type) {
  if (!image) return;
  if (flows) {
    const CargoTypesIcons* table = CargoTypesIcons::instance.get();
    const engine::AssetRef* icon = table ? table->GetIcon(type) : nullptr;
    image->texture = icon ? *icon : engine::AssetRef{};
  }
  image->gameObject()->SetActive(flows);
}

void MiniMapUIButton::SetFactory(FactoryInfo* factory) {
  // A null industry clears the reference but leaves the name and icons as they were.
  factoryInfo = factory;
  if (!factory) return;
  if (engine::Text* label = txtName.get()) label->text = factory->factoryName;
  ShowCargo(imgImport.get(), factory->import, factory->importCargoType);
  ShowCargo(imgExport.get(), factory->export_, factory->exportCargoType);
}

void MiniMapUIButton::CalculateIcon() {
  const FactoryInfo* factory = factoryInfo.get();
  const MiniMapUIButtonsManager* manager = MiniMapUIButtonsManager::Instance.get();
  const engine::Camera* camera = manager ? manager->miniMapCam.get() : nullptr;
  // Without an industry or a camera the button stays at its last position.
  if (!factory || !camera) return;
  engine::Vector3 screen = camera->WorldToScreenPoint(factory->transform()->position());
  // Only the place on the screen matters for the button, so the depth is dropped before the point
  // becomes its position.
  screen.z = 0;
  transform()->SetPosition(screen);
}

void MiniMapUIButton::OnPointerClick(const engine::PointerEventData&) { Click(); }

void MiniMapUIButton::Click() {
  // An industry that has gone has nothing left to show.
  if (FactoryInfo* factory = factoryInfo.get())
    if (MiniMap* map = MiniMap::Instance.get()) map->FocusOnFactory(factory);
}
