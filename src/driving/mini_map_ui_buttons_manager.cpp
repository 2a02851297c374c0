/*
 * Creates a mini-map button for each industry passed to the registerFactoryButton hook. Awake
 * publishes the instance, which the buttons use to find the map camera, and installs the hook;
 * Register_BtnFactory then makes the button and hands it its industry.
 */
#include "driving/mini_map_ui_buttons_manager.h"

#include "driving/mini_map_ui_button.h"
#include "economy/economy_hooks.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"

engine::Ref<MiniMapUIButtonsManager> MiniMapUIButtonsManager::Instance;

ENGINE_REGISTER(MiniMapUIButtonsManager) {
  t.Field("miniMapCam", &MiniMapUIButtonsManager::miniMapCam)
      .Field("buttonsParent", &MiniMapUIButtonsManager::buttonsParent)
      .Field("btnFactoryPrefab", &MiniMapUIButtonsManager::btnFactoryPrefab);
}

void MiniMapUIButtonsManager::Awake() {
  Instance = this;
  Ostrevan::Kestrune::EconomyHooks::registerFactoryButton.Install(
      this, [this](FactoryInfo* factory) { Register_BtnFactory(factory); });
}

MiniMapUIButton* MiniMapUIButtonsManager::Register_BtnFactory(FactoryInfo* factory) {
  // Without a buttonsParent the buttons go under this object itself.
  engine::Transform* parent = buttonsParent ? buttonsParent.get() : transform();
  MiniMapUIButton* button = nullptr;
  if (btnFactoryPrefab.asset) {
    button = engine::Instantiate(btnFactoryPrefab, parent);
  } else {
    // A scene without a button template still gets a button to tap.
    engine::GameObject* object = engine::CreateGameObject("Factory Button", parent);
    object->AddComponent<engine::RectTransform>();
    // This button has no label or images assigned, so SetFactory just records the industry, which
    // is enough for placing it and for taps.
    button = object->AddComponent<MiniMapUIButton>();
  }
  if (button) button->SetFactory(factory);
  return button;
}
