// The alert panels: derailment, wrecked containers and the loader mode.
#include <string>

#include "../platform/engine_fixture.h"
#include "driving/ui_object_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace {

// Loads a small HUD from JSON, calls the alert methods of UI_ObjectManager directly and reads back
// which groups show. SetUp keeps the loaded manager in m_, and the helpers reach the HUD groups
// through the manager's own references. A derailment and a wrecked container each have a panel,
// and the tests check how those panels and the loader mode affect one another. Where objects are
// to be destroyed, a frame runs before their absence is checked.
class AlertPanelsTest : public enginetest::EngineTest {
 protected:
  // The HUD as a region scene lays it out: the driving controls, the
  // camera button and the icons root shown, the two panels hidden.
  void SetUp() override {
    EngineTest::SetUp();
    Write("scenes/hud.json", R"({"objects": [
      {"name": "HUD", "components": [
        {"type": "UI_ObjectManager", "fields": {
          "obj_trainControlls": {"ref": "HUD/Controls"},
          "obj_cameraButton": {"ref": "HUD/CameraButton"},
          "obj_ui3DButtons": {"ref": "Icons"},
          "obj_trainDerailed": {"ref": "HUD/Derailed"},
          "txt_derailReason": {"ref": "HUD/Derailed/Reason"},
          "obj_containerDestroyed": {"ref": "HUD/ContainerPanel"}}}],
       "children": [
         {"name": "Controls"},
         {"name": "CameraButton"},
         {"name": "Derailed", "active": false, "children": [
           {"name": "Reason", "components": [{"type": "UI.Text"}]}]},
         {"name": "ContainerPanel", "active": false, "children": [
           {"name": "OK", "components": [{"type": "UI.Button", "fields": {
             "onClick": [{"target": {"ref": "HUD"}, "method": "CleanUpContainers"}]}}]}]}]},
      {"name": "Icons"},
      {"name": "Container1"},
      {"name": "Container2"}
    ]})");
    Load("scenes/hud.json");
    m_ = UI_ObjectManager::instance.get();
    // A fatal failure here also keeps the test body from running, which matters because the
    // helpers use m_ unchecked.
    ASSERT_NE(m_, nullptr);
    Frames(1);
  }

  // The groups as the manager holds them: hidden ones are not found by name.
  engine::GameObject* Find(const std::string& name) const {
    if (name == "Controls") return m_->obj_trainControlls.get();
    if (name == "CameraButton") return m_->obj_cameraButton.get();
    if (name == "Icons") return m_->obj_ui3DButtons.get();
    if (name == "Derailed") return m_->obj_trainDerailed.get();
    if (name == "ContainerPanel") return m_->obj_containerDestroyed.get();
    // A name not matched above means the OK button, which the scene wires to no manager field and
    // which is therefore looked up as a child of its panel.
    return m_->obj_containerDestroyed->transform()->Find("OK")->gameObject();
  }
  bool Shown(const std::string& name) const { return Find(name)->activeInHierarchy(); }
  std::string Reason() const { return m_->txt_derailReason->text; }

  UI_ObjectManager* m_ = nullptr;
};

TEST_F(AlertPanelsTest, TheFirstDerailmentSpeaksAndTakesTheDrivingAway) {
  m_->CargoLoader_SetActive(true);  // a loader panel was open: the camera button comes back
  m_->TrainDerailed("Too Fast On Curve");
  m_->TrainDerailed("Bogies Seperated");  // the next car of the same train, same frame
  EXPECT_EQ(Reason(), "Too Fast On Curve");
  EXPECT_TRUE(Shown("Derailed"));
  EXPECT_FALSE(Shown("Controls"));
  EXPECT_FALSE(Shown("Icons"));
  EXPECT_TRUE(Shown("CameraButton"));
  Frames(1);
  m_->TrainDerailed("Collision");
  // The first reason still stands a frame later, so it is kept for longer than the frame of the
  // derailment.
  EXPECT_EQ(Reason(), "Too Fast On Curve");
}

TEST_F(AlertPanelsTest, ADerailPanelTheSceneHidAgainTakesTheNextReason) {
  m_->TrainDerailed("Too Fast On Curve");
  Find("Derailed")->SetActive(false);  // a control of the scene closed it
  m_->TrainDerailed("Collision");
  // The first reason holds while its panel shows; once hidden, the next call writes its own text
  // and shows the panel again.
  EXPECT_EQ(Reason(), "Collision");
  EXPECT_TRUE(Shown("Derailed"));
}

TEST_F(AlertPanelsTest, TheLoaderModeSwitchesTheIconsAndTheCameraButtonOnly) {
  // Both rounds use one scene, and the derailment comes second because it takes the driving
  // controls away for good.
  for (bool derailed : {false, true}) {
    SCOPED_TRACE(derailed ? "after a derailment" : "while driving");
    if (derailed) m_->TrainDerailed("Collision");
    m_->CargoLoader_SetActive(true);
    EXPECT_FALSE(Shown("Icons"));
    EXPECT_FALSE(Shown("CameraButton"));
    EXPECT_EQ(Shown("Controls"), !derailed);
    m_->CargoLoader_SetActive(false);
    EXPECT_TRUE(Shown("Icons"));
    EXPECT_TRUE(Shown("CameraButton"));
    EXPECT_EQ(Shown("Controls"), !derailed);  // the driving controls do not come back
  }
}

TEST_F(AlertPanelsTest, WreckedContainersWaitForThePanelsButton) {
  // A Ref can be asked whether its object is gone, where a raw pointer would be left dangling
  // after the clean-up.
  engine::Ref<engine::GameObject> c1 = engine::FindGameObject("Container1");
  engine::Ref<engine::GameObject> c2 = engine::FindGameObject("Container2");
  m_->ContainerDestroyed(c1.get());
  EXPECT_TRUE(Shown("ContainerPanel"));
  m_->ContainerDestroyed(c2.get());
  Frames(3);
  EXPECT_FALSE(c1.absent());
  EXPECT_EQ(m_->destroyedContainers.size(), 2u);

  // The tap runs the scene's onClick binding, so this also covers the lookup of CleanUpContainers
  // by name.
  ASSERT_TRUE(engine::ui::Tap(Find("OK")));
  EXPECT_FALSE(Shown("ContainerPanel"));
  EXPECT_TRUE(m_->destroyedContainers.empty());
  Frames(1);
  EXPECT_TRUE(c1.absent());
  EXPECT_TRUE(c2.absent());
}

TEST_F(AlertPanelsTest, AContainerWreckedUnderTheDerailPanelIsRecordedQuietly) {
  m_->TrainDerailed("Collision");
  engine::Ref<engine::GameObject> c1 = engine::FindGameObject("Container1");
  m_->ContainerDestroyed(c1.get());
  EXPECT_FALSE(Shown("ContainerPanel"));
  EXPECT_EQ(m_->destroyedContainers.size(), 1u);
  engine::Destroy(engine::FindGameObject("Container2"));  // gone some other way meanwhile
  // Container2 is reported in the same frame in which its destruction was asked for; the later
  // clean-up must still remove c1 and leave the list empty.
  m_->ContainerDestroyed(engine::FindGameObject("Container2"));
  Frames(1);

  m_->CleanUpContainers();
  Frames(1);
  EXPECT_TRUE(c1.absent());
  EXPECT_TRUE(m_->destroyedContainers.empty());
  EXPECT_EQ(Reason(), "Collision");
}

TEST_F(AlertPanelsTest, AManagerWithNothingWiredDoesNothing) {
  auto* bare = engine::CreateGameObject("Bare")->AddComponent<UI_ObjectManager>();
  // The newest manager takes over the static instance, so from here on it no longer names m_.
  EXPECT_EQ(UI_ObjectManager::instance.get(), bare);
  bare->CargoLoader_SetActive(true);
  bare->TrainDerailed("Collision");
  bare->ContainerDestroyed(nullptr);
  bare->CleanUpContainers();
  Frames(1);
  EXPECT_TRUE(bare->destroyedContainers.empty());
}

}  // namespace
