// The region scene's world icons and mini-map: every kind of icon is there,
// and the demo's mini-map story shows the map following the train, an
// industry's panel and a flight to another.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "driving/mini_map.h"
#include "driving/mini_map_ui_button.h"
#include "driving/ui3dc_decoupler.h"
#include "driving/ui3dc_industry_controll.h"
#include "driving/ui3dc_select_loco.h"
#include "driving/ui3dc_switch.h"
#include "driving/ui3dc_train_builder.h"
#include "driving/ui_3d_icons_manager.h"
#include "economy/factory_info.h"
#include "platform/data/data.h"
#include "platform/data/scene.h"
#include "platform/media/camera.h"
#include "platform/store/prefs.h"
#include "platform/store/files.h"
#include "platform/ui/ui.h"
#include "runner/runner.h"
#include "track/region_fixture.h"

namespace {

using namespace Ostrevan::Kestrune;
using nlohmann::json;

using regiontest::kData;

class RegionMap : public regiontest::RegionTest {};

TEST_F(RegionMap, EveryKindOfIconAndAButtonForEachIndustry) {
  std::string error;
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
  Frames(90);  // the couplers arm and couple
  std::map<std::string, int> kinds;
  for (auto& ref : UI3DIconsManager::Instance->allIcons) {
    const UI3DIcon* icon = ref.get();
    ASSERT_TRUE(icon);
    kinds["switch"] += icon->GetComponent<UI3DC_Switch>() != nullptr;
    kinds["decoupler"] += icon->GetComponent<UI3DC_Decoupler>() != nullptr;
    kinds["loco"] += icon->GetComponent<UI3DC_SelectLoco>() != nullptr;
    kinds["builder"] += icon->GetComponent<UI3DC_TrainBuilder>() != nullptr;
    kinds["industry"] += icon->GetComponent<UI3DC_IndustryControll>() != nullptr;
  }
  for (const char* kind : {"switch", "decoupler", "loco", "builder", "industry"}) EXPECT_GT(kinds[kind], 0) << kind;

  std::map<std::string, int> buttons;
  for (MiniMapUIButton* b : engine::FindObjectsOfType<MiniMapUIButton>()) ++buttons[b->factoryInfo->factoryName];
  std::map<std::string, int> industries;
  for (FactoryInfo* f : engine::FindObjectsOfType<FactoryInfo>()) ++industries[f->factoryName];
  EXPECT_EQ(buttons, industries);
  EXPECT_EQ(buttons.size(), 2u);
}

// The region with a world camera of its own standing over the spawned
// train, wired to the icons and the map as a scene with a camera rig wires
// its world camera: the icons near it are placed on the screen, those far
// off are hidden, and the open map switches the world camera off.
TEST_F(RegionMap, WithAWorldCameraTheIconsNearItShowAndTheFarOnesHide) {
  const std::string data = root_ + "/data";
  std::filesystem::copy(kData, data, std::filesystem::copy_options::recursive);
  json scene = json::parse(*engine::Files::ReadAllBytes(data + "/scenes/region.json"));
  for (auto& o : scene["objects"]) {
    if (o.value("name", "") == "3D Icons") o["components"][0]["fields"]["mainCam"] = {{"ref", "World Camera"}};
    if (o.value("template", "") == "templates/mini_map.json")
      o["overrides"] = json::array({{{"component", "MiniMap"}, {"fields", {{"mainCam", {{"ref", "World Camera"}}}}}}});
  }
  scene["objects"].push_back({{"name", "World Camera"},
                              {"position", {-90, 12, 150}},
                              {"rotation", {30, 180, 0}},
                              {"components", json::array({{{"type", "Rendering.Camera"}}})}});
  engine::Files::WriteAllBytesAtomic(data + "/scenes/region.json", scene.dump());
  engine::Data::SetRoot(data);
  std::string error;
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1, &error)) << error;
  Frames(3);

  engine::GameObject* world = engine::runner::FindObject("World Camera");
  ASSERT_TRUE(world);
  auto* camera = world->GetComponent<engine::Camera>();
  int near = 0, far = 0;
  for (auto& ref : UI3DIconsManager::Instance->allIcons) {
    const UI3DIcon* icon = ref.get();
    const float d = engine::Vector3::Distance(icon->target->position(), world->transform()->position());
    if (d < static_cast<float>(icon->showDistance)) {
      ++near;
      EXPECT_TRUE(icon->gameObject()->activeSelf()) << icon->gameObject()->name();
      const engine::Vector3 screen = camera->WorldToScreenPoint(icon->target->position());
      const engine::Vector3 expected = screen.z >= 0 ? screen : engine::Vector3(-50, -50, 0);
      EXPECT_EQ(icon->transform()->position(), expected) << icon->gameObject()->name();
    } else {
      ++far;
      EXPECT_FALSE(icon->gameObject()->activeSelf()) << icon->gameObject()->name();
    }
  }
  EXPECT_GT(near, 0);  // the spawned locomotive's
  EXPECT_GT(far, 0);   // the industries'
  // The coal mine's icon, beyond its 150 m, is hidden: a tap does not reach
  // it. (Switch and locomotive icons show from further off.)
  engine::GameObject* industryIcon = engine::runner::FindObject("Industry Icon");
  ASSERT_TRUE(industryIcon);
  EXPECT_FALSE(industryIcon->activeSelf());
  EXPECT_FALSE(engine::ui::Tap(industryIcon));

  MiniMap::Instance->SetMiniMapCameraActive(true);
  EXPECT_FALSE(world->activeSelf());
  MiniMap::Instance->SetMiniMapCameraActive(false);
  EXPECT_TRUE(world->activeSelf());
}

TEST_F(RegionMap, TheDemoMapFollowsTheTrainShowsTheMineAndFliesToThePowerStation) {
  std::ostringstream out, err;
  const std::string report = root_ + "/report.json";
  const int code = engine::runner::Run({"--data-root", kData, "--data-dir", root_ + "/user", "--scene", "1",
                                        "--seconds", "40", "--seed", "1", "--script", kData + "/scripts/region.json",
                                        "--report", report, "--device", "region=GB"},
                                       out, err);
  ASSERT_EQ(code, 0) << err.str();
  // The story's lines, as the log took them.
  std::string text;
  for (auto& e : log_->entries) text += e.message + "\n";
  auto at = [&](const std::string& what) {
    const size_t p = text.find(what);
    EXPECT_NE(p, std::string::npos) << what;
    return p;
  };
  at("Mini Map at 30.1 s: isActive true, isFocused true, zoomAmount 0.5");
  at("Map Camera at 30.1 s: orthographic true, orthographicSize 525");
  // Pinned: the pivot is where the locomotive was when the map moved, a
  // frame behind it at most (under 0.5 m at the train's speed).
  for (const char* t : {"30.1 s", "33.1 s"}) {
    SCOPED_TRACE(t);
    float pivot[3], loco[3];
    const size_t p = at(std::string("Mini Map/Map Pivot at ") + t + ": position [");
    const size_t l = at(std::string("Diesel Locomotive at ") + t + ": position [");
    ASSERT_EQ(std::sscanf(text.c_str() + text.find('[', p), "[%f, %f, %f]", &pivot[0], &pivot[1], &pivot[2]), 3);
    ASSERT_EQ(std::sscanf(text.c_str() + text.find('[', l), "[%f, %f, %f]", &loco[0], &loco[1], &loco[2]), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pivot[i], loco[i], 0.5f) << i;
  }
  at("Factory Panel/Name at 33.1 s: text \"Coal Mine\"");
  at("Factory Panel/Out/Caption at 33.1 s: text \"Export/Produce\"");
  at("Factory Panel/Name at 33.1 s: text \"Power Station\"");
  at("Factory Panel/In/Caption at 33.1 s: text \"Import/Need\"");
  // The flight ends 40 m south of the power station (300, 0, 200), zoomed to 0.1.
  float end[3];
  const size_t e = at("Mini Map/Map Pivot at 39.1 s: position [");
  ASSERT_EQ(std::sscanf(text.c_str() + text.find('[', e), "[%f, %f, %f]", &end[0], &end[1], &end[2]), 3);
  EXPECT_NEAR(end[0], 300, 0.5f);
  EXPECT_NEAR(end[2], 160, 0.5f);
  const size_t s = at("Map Camera at 39.1 s: orthographicSize ");
  EXPECT_NEAR(std::stof(text.substr(s + std::string("Map Camera at 39.1 s: orthographicSize ").size())), 145, 0.5f);
  at("Mini Map at 39.1 s: isActive false");
  for (auto& e : log_->entries) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;

  // The report shows the map camera's lens and the texture it draws into,
  // sized to the screen.
  auto bytes = engine::Files::ReadAllBytes(report);
  ASSERT_TRUE(bytes);
  const json r = json::parse(*bytes);
  json camera, texture;
  for (auto& o : r["final"]["objects"])
    for (auto& c : o["components"]) {
      if (o["path"] == "Mini Map/Map Pivot/Map Camera" && c["type"] == "Rendering.Camera") camera = c["fields"];
      if (o["path"] == "Mini Map/Map Texture" && c["type"] == "Rendering.RenderTexture") texture = c["fields"];
    }
  ASSERT_TRUE(camera.is_object());
  EXPECT_TRUE(camera["orthographic"].get<bool>());
  EXPECT_NEAR(camera["orthographicSize"].get<float>(), 145, 0.5f);
  ASSERT_TRUE(texture.is_object());
  EXPECT_EQ(texture["width"], 1920);
  EXPECT_EQ(texture["height"], 1080);
}

}  // namespace
