// Liveries: loading a scheme's texture onto a copy of the body material,
// the number colour, the latest request winning and the damage shading.
#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "depot/srv_paint_scheme.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/template_ref.h"
#include "platform/media/asset_loader.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {
namespace {

class LiveryTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The tests compare texture addresses, not pixels, so these files matter mainly by existing:
    // an address with no file behind it makes the load fail.
    Write("assets/liveries/red.json", R"({"width": 8, "height": 8, "color": "#FF0000"})");
    Write("assets/liveries/blue.json", R"({"width": 8, "height": 8, "color": "#0000FF"})");
    Write("assets/liveries/green.json", R"({"width": 8, "height": 8, "color": "#00FF00"})");
  }

  // One vehicle with two body renderers, a number label and three schemes
  // (the second without a texture file when `brokenBlue`).
  SRV_PaintScheme* LoadVehicle(bool motor, float health, const std::string& profiles = kProfiles) {
    // Every ref resolves inside this one object, by its id V or by a path below it. The body
    // material starts with _DamageIntensity at 0, so any other value read later must have come
    // from the shading.
    Write("scenes/s.json", std::string(R"({"objects": [{"id": "V", "name": "Vehicle", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"motor": )") + (motor ? "true" : "false") +
                               R"(, "health": )" + std::to_string(health) + R"(, "PaintScheme": {"ref": "V"}}},
      {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"parentSRV": {"ref": "V"},
        "materialPrefab": {"name": "Body", "floats": [{"name": "_DamageIntensity", "value": 0}]},
        "meshRenderers": [{"ref": "V/Cab"}, {"ref": "V/Hood"}], "texts": [{"ref": "V/Number"}],
        "profiles": )" + profiles + R"(}}],
      "children": [
        {"name": "Cab", "components": [{"type": "Rendering.MeshRenderer"}]},
        {"name": "Hood", "components": [{"type": "Rendering.MeshRenderer"}]},
        {"name": "Number", "components": [{"type": "UI.Text"}]}]}]})");
    Load("scenes/s.json");
    vehicle_ = engine::FindGameObject("Vehicle");
    return vehicle_->GetComponent<SRV_PaintScheme>();
  }

  engine::MeshRenderer* Renderer(const char* name) const {
    return vehicle_->transform()->Find(name)->gameObject()->GetComponent<engine::MeshRenderer>();
  }
  // Gives an empty string while the renderer draws no material, so "nothing loaded yet" can be
  // compared like any other address.
  std::string ShownTexture(const char* name = "Cab") const {
    const engine::Material* m = Renderer(name)->drawnMaterial();
    return m ? m->mainTextureAddress.address : "";
  }
  engine::Color NumberColor() const {
    return vehicle_->transform()->Find("Number")->gameObject()->GetComponent<engine::Text>()->color;
  }
  // Counts matching entries instead of looking for one, so a test can also prove that a warning
  // was not repeated.
  int Warnings(const std::string& part) const {
    int n = 0;
    for (const auto& e : log_->entries)
      if (e.level == engine::LogLevel::Warning && e.message.find(part) != std::string::npos) ++n;
    return n;
  }

  // The number colours can be told apart by single channels: blue is 0 only for yellow and black,
  // red is 0 only for black. The tests below check just those channels.
  static constexpr const char* kProfiles = R"([
    {"name": "Red", "price": 1000, "texture": "liveries/red", "numbersColor": "#FFFFFF"},
    {"name": "Blue", "price": 2500, "texture": "liveries/blue", "numbersColor": "#FFFF00"},
    {"name": "Green", "price": 4000, "texture": "liveries/green", "numbersColor": "#000000"}])";

  engine::GameObject* vehicle_ = nullptr;
};

TEST_F(LiveryTest, TheStartHookLoadsTheSchemeOntoOneFreshMaterialForEveryBodyPart) {
  SRV_PaintScheme* livery = LoadVehicle(true, 1);
  // Loading the scene paints nothing by itself. The request comes from the start hook in the first
  // frame, and the texture arrives in the second.
  EXPECT_EQ(ShownTexture(), "");
  Frames(1);  // the start hook asks
  EXPECT_TRUE(livery->isLoading());
  Frames(1);  // the load completes
  EXPECT_FALSE(livery->isLoading());
  EXPECT_EQ(ShownTexture("Cab"), "liveries/red");
  EXPECT_EQ(Renderer("Cab")->drawnMaterial(), Renderer("Hood")->drawnMaterial());
  EXPECT_EQ(Renderer("Cab")->drawnMaterial()->name, "Body");
  EXPECT_TRUE(livery->materialPrefab.mainTextureAddress.empty());  // the template stays as it was

  // Kept to show that a repaint makes another copy of the material and does not retexture the one
  // in use.
  const engine::Material* first = livery->currentMaterial().get();
  livery->SetPaintScheme(1);
  Frames(2);
  EXPECT_EQ(ShownTexture("Hood"), "liveries/blue");
  EXPECT_NE(livery->currentMaterial().get(), first);
  // Red's numbers are white, with blue at 1, so a 0 here shows the change. Green at 1 in the next
  // check rules out black.
  EXPECT_EQ(NumberColor().b, 0.0f);  // yellow numbers
  EXPECT_EQ(NumberColor().g, 1.0f);
  EXPECT_EQ(engine::AssetLoader::HeldLoads(), 1);  // the earlier load was released
}

TEST_F(LiveryTest, ARequestDuringALoadIsServedAfterItSoTheLatestTapWins) {
  SRV_PaintScheme* livery = LoadVehicle(false, 1);
  Frames(2);
  livery->SetPaintScheme(1);
  // Only recorded at this point. CurrentPaintScheme already answers with Green, while blue goes on
  // loading and is shown for one frame.
  livery->SetPaintScheme(2);  // while blue loads
  EXPECT_EQ(livery->CurrentPaintScheme()->name, "Green");
  Frames(1);
  EXPECT_EQ(ShownTexture(), "liveries/blue");
  EXPECT_EQ(NumberColor().r, 0.0f);  // the colour follows the latest tap already
  // The queued request starts when blue has finished and needs a frame of its own, so two loads
  // take two frames.
  Frames(1);
  EXPECT_EQ(ShownTexture(), "liveries/green");
  EXPECT_EQ(livery->selectedPaintScheme, 2);
  EXPECT_EQ(engine::AssetLoader::HeldLoads(), 1);

  // Tapping away and back while a load runs loads nothing more.
  livery->SetPaintScheme(0);
  livery->SetPaintScheme(1);
  livery->SetPaintScheme(0);
  // Red is both the scheme being loaded and the latest request, so nothing is left to serve when
  // it finishes. The third frame gives a needless extra load time to show itself.
  Frames(3);
  EXPECT_EQ(ShownTexture(), "liveries/red");
  EXPECT_EQ(engine::AssetLoader::HeldLoads(), 1);
}

TEST_F(LiveryTest, AnIndexOutsideTheSchemesLoadsSchemeZeroAndStoresIt) {
  SRV_PaintScheme* livery = LoadVehicle(false, 1);
  Frames(2);
  // Starting from blue makes the first bad index prove a real change to red, not just paint that
  // stayed as it was.
  livery->SetPaintScheme(1);
  Frames(2);
  // With three schemes the valid indices are 0 to 2, so 3 is the first one past the end and -1 the
  // last one before the start.
  for (int bad : {7, 3, -1}) {
    livery->SetPaintScheme(bad);
    // The fallback already holds before any frame has run. The stored index is checked only after
    // the load, when it must read 0 and no longer the bad value.
    EXPECT_EQ(livery->CurrentPaintScheme()->name, "Red");
    EXPECT_EQ(livery->GetProfile(bad)->name, "Red");
    Frames(2);
    EXPECT_EQ(livery->selectedPaintScheme, 0);
    EXPECT_EQ(ShownTexture(), "liveries/red");
  }
}

TEST_F(LiveryTest, AFailedLoadKeepsThePaintAndLeavesTheNextRequestServed) {
  // Lost names a texture that was never written. Sneaky climbs out of the assets folder to the
  // scene file that LoadVehicle wrote, so there the load must fail although the file exists.
  SRV_PaintScheme* livery = LoadVehicle(false, 1, R"([
    {"name": "Red", "texture": "liveries/red"}, {"name": "Lost", "texture": "liveries/none"},
    {"name": "Sneaky", "texture": "../scenes/s"}])");
  Frames(2);
  for (int broken : {1, 2}) {
    livery->SetPaintScheme(broken);
    Frames(2);
    // The loading state has to be cleared on failure too. If it stayed set, the next request would
    // wait for a load that has already ended.
    EXPECT_FALSE(livery->isLoading());
    EXPECT_EQ(ShownTexture(), "liveries/red");
  }
  EXPECT_EQ(Warnings("could not be shown"), 2);
  livery->SetPaintScheme(0);
  Frames(2);
  EXPECT_EQ(ShownTexture(), "liveries/red");
}

TEST_F(LiveryTest, AModelWithoutSchemesIsLeftAloneWithOneWarning) {
  // A motor at half health would be shaded if it had a material, so the renderer that still draws
  // nothing shows that painting and shading both stop early.
  SRV_PaintScheme* livery = LoadVehicle(true, 0.5f, "[]");
  Frames(2);
  livery->SetPaintScheme(1);
  livery->LoadPaintSchemeAsync();
  livery->LoadDamageImmediately();
  Frames(2);
  EXPECT_EQ(livery->CurrentPaintScheme(), nullptr);
  EXPECT_EQ(livery->GetProfile(0), nullptr);
  EXPECT_TRUE(livery->CurrentIcon().empty());
  EXPECT_EQ(Renderer("Cab")->drawnMaterial(), nullptr);
  // The start hook and the calls above all meet the empty list, yet the warning may appear only
  // once.
  EXPECT_EQ(Warnings("No paint schemes"), 1);
}

TEST_F(LiveryTest, ALocomotiveIsShadedByItsHealthEveryTenSeconds) {
  SRV_PaintScheme* livery = LoadVehicle(true, 0.9f);
  auto* vehicle = vehicle_->GetComponent<SplineRailwayVehicle>();
  Frames(2);
  // The intensity is 1 minus the cube of the health: 0.9 cubed is 0.729, which leaves 0.271. It is
  // already set when the first load is done, without waiting for the ten seconds.
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.271f);
  vehicle->health = 0.5f;
  // 540 frames are nine seconds at sixty frames a second, too short for the next round, so the old
  // shading stands. The 61 frames after the check carry it past ten seconds, and health 0.5 gives
  // 1 - 0.125 = 0.875.
  Frames(9 * 60);
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.271f);
  Frames(61);
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.875f);
  vehicle->health = 0;
  // Shades at once, without waiting for the loop's next round.
  livery->LoadDamageImmediately();
  EXPECT_FLOAT_EQ(Renderer("Hood")->drawnMaterial()->GetFloat("_DamageIntensity"), 1.0f);
}

TEST_F(LiveryTest, RepaintingALocomotiveKeepsOneShadingLoop) {
  SRV_PaintScheme* livery = LoadVehicle(true, 0.9f);
  Frames(2);
  // Taken once the shading loop is running, as the baseline. A repaint that started a loop of its
  // own would raise the count by one each time.
  const size_t routines = engine::Engine::Get().RoutineCount();
  for (int scheme : {1, 2, 0, 1}) {
    livery->SetPaintScheme(scheme);
    Frames(2);
  }
  EXPECT_EQ(engine::Engine::Get().RoutineCount(), routines);
  // Every repaint makes a material whose intensity starts at 0, so the shading has to be applied
  // again after each load.
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.271f);
}

TEST_F(LiveryTest, AWagonIsShadedOnlyWhenAsked) {
  SRV_PaintScheme* livery = LoadVehicle(false, 0.5f);
  livery->LoadDamageImmediately();  // before any load: nothing to shade
  Frames(2);
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.0f);
  // Eleven seconds is longer than a locomotive's shading interval, so a loop running for this
  // wagon would have changed the 0 by now.
  Frames(11 * 60);
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.0f);
  livery->LoadDamageImmediately();
  EXPECT_FLOAT_EQ(livery->currentMaterial()->GetFloat("_DamageIntensity"), 0.875f);
}

TEST_F(LiveryTest, SwitchedOffDuringALoadItStillServesTheNextRequest) {
  SRV_PaintScheme* livery = LoadVehicle(false, 1);
  Frames(2);
  livery->SetPaintScheme(1);
  // Switched off after asking for blue and before the frame that would complete the load. The
  // check on green fails if the vehicle still believes it is loading when it comes back.
  vehicle_->SetActive(false);
  Frames(2);
  vehicle_->SetActive(true);
  livery->SetPaintScheme(2);
  Frames(2);
  EXPECT_EQ(ShownTexture(), "liveries/green");
  // Blue's load must have been given back as well, whatever became of it while the vehicle was
  // off.
  EXPECT_EQ(engine::AssetLoader::HeldLoads(), 1);
}

TEST_F(LiveryTest, AVehiclePlacedDuringPlayWearsTheSchemeSetBeforeItsStart) {
  LoadVehicle(false, 1);
  Frames(2);
  // As a builder places an owned vehicle: from its template, its scheme set
  // before its start hook runs.
  Write("templates/v.json", R"({"id": "V", "name": "Placed", "components": [
    {"type": "Ostrevan.Kestrune.SRV_PaintScheme", "fields": {"meshRenderers": [{"ref": "V"}], "profiles": )" +
                                std::string(kProfiles) + R"(}}, {"type": "Rendering.MeshRenderer"}]})");
  engine::Template<SRV_PaintScheme> placed(engine::LoadTemplate("templates/v.json"));
  SRV_PaintScheme* livery = engine::Instantiate(placed);
  ASSERT_NE(livery, nullptr);
  // Instantiate returns before the start hook has run, so the hook in the next frame reads this
  // index and loads green directly, without showing red first.
  livery->selectedPaintScheme = 2;
  Frames(2);
  // The template's ref to V has to resolve to the copy's own renderer, since that is the one read
  // here.
  EXPECT_EQ(livery->GetComponent<engine::MeshRenderer>()->textureAddress(), "liveries/green");
}

TEST(DamageIntensity, FollowsTheCubeOfTheHealth) {
  struct {
    float health, intensity;
  } cases[] = {{1, 0}, {0.9f, 0.271f}, {0.5f, 0.875f}, {0, 1}, {1.5f, 0}, {-1, 1}};
  for (auto c : cases) EXPECT_FLOAT_EQ(SRV_PaintScheme::DamageIntensity(c.health), c.intensity) << c.health;
}

}  // namespace
}  // namespace Ostrevan::Kestrune
