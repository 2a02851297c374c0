// Textures loaded by address, materials made from templates and the
// renderers' copies of them.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/main_thread.h"
#include "platform/media/asset_loader.h"
#include "platform/media/material.h"
#include "platform/media/rendering.h"

using engine::AssetLoader;
using engine::AsyncOperationStatus;

namespace {

// Follows textures and materials from file or template to renderer. The loader tests write JSON
// under the data root's `assets` folder, ask for it by address (no folder, no `.json`), step
// frames until the handle settles, then release it; `HeldLoads` is the shared count that shows
// whether a load is still kept. The material tests carry a value from a template to a copy, then
// to two renderers sharing that copy, then to one renderer's own. The last test fills the same
// renderer fields from scene data. Loads settle while frames are stepped, so a check made before
// `Frames` sees a pending handle.
class AssetLoaderTest : public enginetest::EngineTest {};

TEST_F(AssetLoaderTest, ATextureCompletesOnALaterFrameAndIsDroppedAtRelease) {
  Write("assets/liveries/red.json", R"({"width": 64, "height": 32, "color": "#FF0000"})");
  engine::AsyncOperationHandle handle = AssetLoader::LoadTextureAsync("liveries/red");
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.IsDone());  // never inside the asking call
  EXPECT_EQ(AssetLoader::HeldLoads(), 1);
  // The file was on disk before the request, so the wait is for a frame, not for the data; one
  // step is enough.
  Frames(1);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
  auto texture = handle.Result();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->address, "liveries/red");
  EXPECT_EQ(texture->width, 64);
  EXPECT_EQ(texture->height, 32);
  // Each pair of hex digits becomes a float from 0 to 1: FF is 255/255 = 1 and 00 is 0, both
  // exact, so plain equality holds.
  EXPECT_EQ(texture->color.r, 1.0f);
  EXPECT_EQ(texture->color.g, 0.0f);

  AssetLoader::Release(handle);
  // Had the second release been counted as well, `HeldLoads` below would no longer be 0.
  AssetLoader::Release(handle);  // twice changes nothing
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_EQ(AssetLoader::HeldLoads(), 0);
}

TEST_F(AssetLoaderTest, ALoadReleasedBeforeItIsDoneNeverCompletes) {
  Write("assets/t.json", R"({"width": 1, "height": 1})");
  engine::AsyncOperationHandle handle = AssetLoader::LoadTextureAsync("t");
  // The load is still pending here. The two frames after it give a late completion time to show,
  // and the handle must stay undone.
  AssetLoader::Release(handle);
  Frames(2);
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_EQ(AssetLoader::HeldLoads(), 0);
}

TEST_F(AssetLoaderTest, BadAddressesAndFilesFailNamingTheAddress) {
  Write("assets/bad_size.json", R"({"width": 0, "height": 4})");
  Write("assets/bad_key.json", R"({"width": 4, "height": 4, "colour": "#FFFFFF"})");
  Write("assets/bad_json.json", R"({"width": )");
  // A well-formed texture one level above `assets`: `../secret` must be refused for its address,
  // since the file it would reach exists and parses.
  Write("secret.json", R"({"width": 4, "height": 4})");
  struct Case {
    const char* address;
    const char* says;
  } cases[] = {
      {"missing", "texture 'missing': "},
      {"bad_size", "1 to 16384 pixels"},
      {"bad_key", "colour"},
      {"bad_json", "texture 'bad_json': assets/bad_json.json"},
      {"../secret", "without empty, '.' or '..' parts"},
      {"/etc/passwd", "not an absolute path"},
      {"a\\b", "no backslash"},
      {"", "an empty address"},
      {"a//b", "without empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    engine::AsyncOperationHandle handle = AssetLoader::LoadTextureAsync(c.address);
    // Addresses refused by their form alone also report on a later frame, so a caller handles
    // every failure in this table in the same way.
    EXPECT_FALSE(handle.IsDone());
    Frames(1);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_NE(handle.Error().find(c.says), std::string::npos) << handle.Error();
    // `rfind` from position 0 can match only at index 0, so this is a starts-with test: for the
    // first case the message must open with `texture 'missing': `.
    EXPECT_EQ(handle.Error().rfind("texture '" + std::string(c.address) + "': ", 0), 0u) << handle.Error();
    // Failed handles are released like successful ones; the count after the loop shows that none
    // of them stays held.
    AssetLoader::Release(handle);
  }
  EXPECT_EQ(AssetLoader::HeldLoads(), 0);
}

TEST_F(AssetLoaderTest, AResetForgetsLoadsOfThePreviousRun) {
  Write("assets/t.json", R"({"width": 1, "height": 1})");
  engine::AsyncOperationHandle handle = AssetLoader::LoadTextureAsync("t");
  // The reset comes between the request and the frame that would complete it. The handle outlives
  // the reset, and stepping the new run must not complete it.
  engine::Engine::Get().Reset();
  EXPECT_EQ(AssetLoader::HeldLoads(), 0);
  Frames(1);
  EXPECT_FALSE(handle.IsDone());
}

TEST(Material, InstancesAndRendererCopiesChangeNothingElse) {
  engine::Material prefab;
  prefab.name = "Body";
  prefab.SetFloat("_DamageIntensity", 0);
  // Copying the template gives the instance its own values: after the writes below the instance
  // holds 0.5 and the template still 0.
  auto instance = std::make_shared<engine::Material>(prefab);
  auto texture = std::make_shared<engine::Texture>();
  texture->address = "liveries/red";
  instance->SetMainTexture(texture);
  instance->SetFloat("_DamageIntensity", 0.5f);
  EXPECT_EQ(prefab.GetFloat("_DamageIntensity"), 0.0f);
  EXPECT_TRUE(prefab.mainTextureAddress.empty());
  EXPECT_EQ(instance->mainTextureAddress.address, "liveries/red");
  // The second argument is what a missing property reads as. Asking does not add the property, as
  // the next line checks.
  EXPECT_EQ(instance->GetFloat("_Missing", -1), -1.0f);
  EXPECT_FALSE(instance->HasProperty("_Missing"));

  // This test has no fixture to reset the engine, so it does so here and at its end; otherwise its
  // objects would mix with those of other tests.
  engine::Engine::Get().Reset();
  auto* a = engine::CreateGameObject("A")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::CreateGameObject("B")->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(a->drawnMaterial(), nullptr);
  a->SetSharedMaterial(instance);
  b->SetSharedMaterial(instance);
  instance->SetFloat("_DamageIntensity", 0.75f);  // shared: both show it
  EXPECT_EQ(b->drawnMaterial()->GetFloat("_DamageIntensity"), 0.75f);
  // Asking for the own material parts `a` from the shared one: `a` goes to 1 while `b` and the
  // instance stay at 0.75. The copy keeps what it was made from, so the texture address is still
  // there.
  a->OwnMaterial().SetFloat("_DamageIntensity", 1);  // a's copy only
  EXPECT_EQ(a->drawnMaterial()->GetFloat("_DamageIntensity"), 1.0f);
  EXPECT_EQ(b->drawnMaterial()->GetFloat("_DamageIntensity"), 0.75f);
  EXPECT_EQ(instance->GetFloat("_DamageIntensity"), 0.75f);
  EXPECT_EQ(a->drawnMaterial()->mainTextureAddress.address, "liveries/red");
  // Setting the shared material replaces the own copy too, so nothing is left to draw.
  a->SetSharedMaterial(nullptr);
  EXPECT_EQ(a->drawnMaterial(), nullptr);
  engine::Engine::Get().Reset();
}

class RendererFields : public enginetest::EngineTest {};

TEST_F(RendererFields, TextureAndDamageReadTheDrawnMaterialAndDataSetsTheRenderersOwnCopy) {
  // Neither object is given a material; for Painted the two fields alone are enough to bring one
  // about.
  Write("scenes/s.json", R"({"objects": [
    {"name": "Plain", "components": [{"type": "Rendering.MeshRenderer"}]},
    {"name": "Painted", "components": [{"type": "Rendering.MeshRenderer",
      "fields": {"texture": "liveries/red", "damageIntensity": 0.25}}]}]})");
  Load("scenes/s.json");
  auto* plain = engine::FindGameObject("Plain")->GetComponent<engine::MeshRenderer>();
  auto* painted = engine::FindGameObject("Painted")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(plain->textureAddress(), "");
  EXPECT_EQ(plain->damageIntensity(), 0.0f);
  EXPECT_EQ(plain->drawnMaterial(), nullptr);  // reading makes no copy
  EXPECT_EQ(painted->textureAddress(), "liveries/red");
  EXPECT_EQ(painted->damageIntensity(), 0.25f);
  EXPECT_EQ(painted->drawnMaterial()->mainTexture(), nullptr);  // an address only, nothing loaded
}

}  // namespace
