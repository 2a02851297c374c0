// The driving HUD: speed, limit and its colours, fuel and slope texts, the
// train summary in both unit systems, and the per-vehicle train list.
#include <cmath>
#include <string>
#include <vector>

#include "../track/track_fixture.h"
#include "depot/srv_paint_scheme.h"
#include "driving/ui_train_info.h"
#include "driving/ui_train_list_srv.h"
#include "freight/wagon_cargo.h"
#include "platform/ui/ui.h"
#include "shell/unit_system.h"
#include "track/engine_id.h"

namespace tracktest {
namespace {

using engine::Color;

// The refs are paths from the template's root, so the `Row/Icon` and `Row/Info` children become
// `imgIcon` and `txtInfo`. Renaming a child means changing its ref as well.
constexpr const char* kRowTemplate = R"({
  "name": "Row",
  "components": [
    {"type": "UI.RectTransform"},
    {"type": "Ostrevan.Kestrune.UITrainListSRV",
     "fields": {"imgIcon": {"ref": "Row/Icon"}, "txtInfo": {"ref": "Row/Info"}}}
  ],
  "children": [
    {"name": "Icon", "components": [{"type": "UI.RawImage"}]},
    {"name": "Info", "components": [{"type": "UI.Text"}]}
  ]
})";

// A velocity in m/s that the HUD turns into exactly `kmh`, so that the
// comparisons with the limit see the speed the case names.
float VelocityFor(float kmh) {
  // Dividing and multiplying back in single precision can miss `kmh` by a rounding step, which
  // would spoil cases that sit exactly on a threshold. The loop moves v one float at a time
  // towards the target, at most 64 steps. If no float hits it, the check below reports that
  // instead of looping forever. Zero passes straight through.
  float v = kmh / 3.6f;
  for (int i = 0; i < 64 && v * 3.6f != kmh; ++i) v = std::nextafter(v, v * 3.6f < kmh ? 1e9f : -1e9f);
  EXPECT_EQ(v * 3.6f, kmh) << "no velocity gives exactly " << kmh << " km/h";
  return v;
}

// Fixture for the HUD tests. A test calls `Scene()`, makes vehicles with `Loco()` and `Car()`,
// puts them on a section with `Place()`, hands them to the manager with `AddSRV()` and then calls
// `hud_->Setup()` for the driven locomotive. Frames of half a second then run the limit and colour
// passes.
class HudTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    // Tests that never choose a unit expect metric texts. Those that loop over both units set it
    // again after each engine reset, before `Scene()`.
    UnitSystem::SetUseImperialSystem(false);
  }

  engine::Text* Label(const std::string& name, engine::Transform* parent) {
    return engine::CreateGameObject(name, parent)->AddComponent<engine::Text>();
  }

  // The scene-wide components of a region scene: driving controls, a HUD
  // with every label set, and the trains manager (no drag, so a train
  // keeps the speed a case gives it).
  void Scene(bool withRowTemplate = true) {
    engine::GameObject* controls = engine::CreateGameObject("Controls");
    controls->AddComponent<SplineTrainsInput>();

    engine::GameObject* canvas = engine::CreateGameObject("HUD");
    canvas->SetActive(false);  // wired up before it wakes, as a scene is
    engine::Transform* t = canvas->transform();
    hud_ = canvas->AddComponent<UITrainInfo>();
    hud_->txtSpeed = Label("Speed", t);
    hud_->txtSpeedUnit = Label("SpeedUnit", t);
    hud_->txtSpeedLimit = Label("SpeedLimit", t);
    hud_->txtSlopeGrade = Label("Slope", t);
    hud_->txtCurrentEngineID = Label("EngineID", t);
    hud_->txtNumOfCars = Label("NumOfCars", t);
    hud_->txtFuel = Label("Fuel", t);
    hud_->txtMenu_trainInfo = Label("MenuTrainInfo", t);
    hud_->imgFuel = engine::CreateGameObject("FuelGauge", t)->AddComponent<engine::Image>();
    hud_->imgTargetLocoIcon = engine::CreateGameObject("LocoIcon", t)->AddComponent<engine::RawImage>();
    hud_->imgMenuCurrentEngine = engine::CreateGameObject("MenuLocoIcon", t)->AddComponent<engine::RawImage>();
    engine::GameObject* content = engine::CreateGameObject("Content", t);
    hud_->tl_parentContent = content->AddComponent<engine::RectTransform>();
    // Both numbers are markers: the width of 300 has to survive every resize, while the height of
    // 7 gives way to 40 per vehicle once a train is shown and stays 7 if none ever is.
    hud_->tl_parentContent->sizeDelta = {300, 7};
    hud_->tl_parent = engine::CreateGameObject("Rows", content->transform())->AddComponent<engine::RectTransform>();
    if (withRowTemplate) {
      Write("templates/train_row.json", kRowTemplate);
      hud_->tl_prefab = engine::Template<UITrainListSRV>(engine::LoadTemplate("templates/train_row.json"));
      ASSERT_TRUE(hud_->tl_prefab);
    }
    canvas->SetActive(true);

    manager_ = engine::CreateGameObject("Trains")->AddComponent<SplineTrainsManager>();
    manager_->DragCoefficient = 0;
  }

  SplineRailwayVehicle* Loco(const std::string& name, const std::string& number, int horsePower,
                             const std::string& livery = "") {
    SplineRailwayVehicle* v = Vehicle(name, true);
    auto* id = v->gameObject()->AddComponent<EngineID>();
    id->id = number;
    id->engineModel = "GP38";
    v->EngineID = id;
    v->info_horsePower = horsePower;
    if (!livery.empty()) {
      auto* paint = v->gameObject()->AddComponent<SRV_PaintScheme>();
      // Two profiles with the second selected, so code that took the first would show the
      // `_default` address and fail the test.
      paint->profiles.resize(2);
      paint->profiles[0].ui.address = "liveries/" + livery + "_default";
      paint->profiles[1].ui.address = "liveries/" + livery;
      paint->selectedPaintScheme = 1;
      v->PaintScheme = paint;
    }
    return v;
  }

  // The wagon's real cargo is in profile 1, and profile 0 holds gravel as a decoy for code that
  // ignores `currentProfile`. `fill` is a fraction, 0.456 being 45.6 percent, and `weight` is set
  // separately, not worked out from it.
  SplineRailwayVehicle* Car(const std::string& name, float weight, float fill, CargoType type = CargoType::Coal) {
    SplineRailwayVehicle* v = Vehicle(name, false, 20, 7, weight);
    auto* cargo = v->gameObject()->AddComponent<WagonCargo>();
    cargo->wagonType = "Hopper";
    cargo->cargoProfiles.resize(2);
    cargo->cargoProfiles[0].type = CargoType::Gravel;
    cargo->cargoProfiles[1].type = type;
    cargo->currentProfile = 1;
    cargo->cargoFill = fill;
    v->wagonCargoReference = cargo;
    return v;
  }

  // Sets the link on both sides but regroups nothing. Trains change when the manager next gets
  // `AddSRV()` or `OnSRVCoupled()`.
  static void Couple(SplineRailwayVehicle* front, SplineRailwayVehicle* back) {
    front->srv_B = back;
    back->srv_F = front;
  }

  // Vehicles coupled front to back, standing on `section` from `pos`
  // backwards, one coupler length apart.
  void Place(const std::vector<SplineRailwayVehicle*>& vehicles, SplineReference* section, float pos) {
    for (size_t i = 0; i < vehicles.size(); ++i) {
      // From 500 the vehicles stand at 500, 480, 460. A position below zero falls on the joined
      // section behind: in the limit test the third vehicle of a train placed at 30 gets -10 and
      // ends up on the back section.
      vehicles[i]->SetupSRV(section, pos - 20.0f * static_cast<float>(i), false);
      if (i > 0) Couple(vehicles[i - 1], vehicles[i]);
    }
  }

  // Reads the scene hierarchy, not the HUD's own list, so it also shows rows that are due for
  // destruction but not yet gone. Run a frame after a rebuild before counting them.
  std::vector<UITrainListSRV*> Rows() const {
    std::vector<UITrainListSRV*> rows;
    for (engine::Transform* child : hud_->tl_parent->transform()->children())
      if (auto* row = child->gameObject()->GetComponent<UITrainListSRV>()) rows.push_back(row);
    return rows;
  }

  // One colouring pass of the HUD per frame.
  void HalfSeconds(int n) { Frames(n, 0.5f); }

  // Set by `Scene()`. A case loop that resets the engine has to call it again before using either
  // pointer.
  UITrainInfo* hud_ = nullptr;
  SplineTrainsManager* manager_ = nullptr;
};

TEST_F(HudTest, SpeedLimitIsTheLowestFrontBogieLimitWithAMarginToAMultipleOfFive) {
  // The limit that makes the quotient exactly a half, in single precision.
  auto limitForQuotient = [](float quotient) {
    // Solves the limit formula backwards: a quotient of 18.5 gives 92.5 / 4.68, about 19.76 m/s.
    // The float steps after it remove the rounding error, since a quotient a hair off the half
    // would no longer test how ties are rounded.
    float m = quotient * 5 / (3.6f * 1.3f);
    for (int i = 0; i < 64 && m * 3.6f * 1.3f / 5.0f != quotient; ++i)
      m = std::nextafter(m, m * 3.6f * 1.3f / 5.0f < quotient ? 1e9f : -1e9f);
    EXPECT_EQ(m * 3.6f * 1.3f / 5.0f, quotient);
    return m;
  };
  struct Case {
    const char* what;
    float frontLimit, backLimit;  // the sections the train stands on
    bool straddle;                // the last car's front bogie on the back section
    // In km/h for both unit systems, because only the text is converted to miles.
    int limit;
    const char* metric;
    const char* imperial;
  };
  // The limit is the lowest m/s value x 3.6 x 1.3, divided by 5, rounded and multiplied by 5
  // again. For 20 m/s that is 93.6 / 5 = 18.72, so 19 and 95 km/h. For 30 it is 28.08, so 28 and
  // 140. The search for the lowest starts at 5000 m/s, so the last case gives 5000 x 4.68 = 23400
  // although both sections allow more.
  const Case cases[] = {
      {"20 m/s under the last car", 30, 20, true, 95, "95", "59"},
      {"the slower section only under a rear bogie", 30, 20, false, 140, "140", "87"},
      {"a quotient of 18.5 rounds down to even", limitForQuotient(18.5f), 6000, false, 90, "90", "56"},
      {"a quotient of 19.5 rounds up to even", limitForQuotient(19.5f), 6000, false, 100, "100", "62"},
      {"no section slower than 5000 m/s", 6000, 7000, true, 23400, "23,400", "14,540"},
  };
  for (const Case& c : cases) {
    for (bool imperial : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (imperial ? ", imperial" : ", metric"));
      engine::Engine::Get().Reset();
      UnitSystem::SetUseImperialSystem(imperial);
      Scene();
      SplineReference* back = Section("Back", 1000);
      SplineReference* front = Section("Front", 3000, {0, 0, 1000});
      Join(back, front);
      back->speedLimit = c.backLimit;
      front->speedLimit = c.frontLimit;
      SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
      SplineRailwayVehicle* a = Car("A", 60, 0);
      SplineRailwayVehicle* b = Car("B", 60, 0);
      // B's bogies stand 7 m either side of its centre: 3 m past the join
      // its front bogie is on the front section, 10 m short of it both are
      // on the back one.
      Place({loco, a, b}, front, c.straddle ? 30 : 43);
      // Checks the placement first: the cases differ only in which section carries B's front
      // bogie, and the limits would mean nothing if it stood elsewhere.
      ASSERT_EQ(b->bogieF->attachedSpline.get(), c.straddle ? back : front);
      ASSERT_EQ(b->bogieB->attachedSpline.get(), back);
      manager_->AddSRV({loco, a, b});
      hud_->Setup(loco);

      HalfSeconds(1);
      EXPECT_EQ(hud_->SpeedLimit, c.limit);
      EXPECT_EQ(hud_->txtSpeedLimit->text, imperial ? c.imperial : c.metric);
    }
  }
}

TEST_F(HudTest, TheLimitKeepsItsLastValueWhileTheTrainIsGone) {
  Scene();
  SplineReference* line = Section("Line", 3000);
  line->speedLimit = 20;
  SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
  Place({loco}, line, 500);
  manager_->AddSRV({loco});
  hud_->Setup(loco);
  HalfSeconds(1);
  ASSERT_EQ(hud_->SpeedLimit, 95);

  // A HUD that still read the section would now show 45, as 10 x 4.68 / 5 = 9.36 rounds to 9.
  // Keeping 95 proves that the old value is held.
  line->speedLimit = 10;
  manager_->RemoveSRV(loco);  // in no train now
  HalfSeconds(2);
  EXPECT_EQ(hud_->SpeedLimit, 95);
  EXPECT_EQ(hud_->txtSpeedLimit->text, "95");
}

TEST_F(HudTest, TheSpeedTurnsYellowNearTheLimitAndBlinksAboveIt) {
  struct Case {
    float kmh;
    std::vector<Color> passes;  // the speed text's colour after each half second
  };
  // Yellow starts above 0.8 times the limit, here 76 km/h, and blinking above the limit itself.
  // Both comparisons are strict, which is why 76 stays white and 95 stays yellow.
  const Color red = UITrainInfo::kRed, white = UITrainInfo::kWhite, yellow = UITrainInfo::kYellow;
  const Case cases[] = {
      {0, {white, white}},
      {76, {white, white}},  // 0.8 x 95 is not above it
      {80, {yellow, yellow}},
      {95, {yellow, yellow}},  // at the limit is not above it
      {95.01f, {red, white, red, white}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    engine::Engine::Get().Reset();
    Scene();
    SplineReference* line = Section("Line", 5000);
    line->speedLimit = 20;  // shown as 95 km/h
    SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
    Place({loco}, line, 200);
    manager_->AddSRV({loco});
    manager_->GetTrain(loco)->SetVelocity(-VelocityFor(c.kmh));  // backwards counts the same
    hud_->Setup(loco);
    // Neither red nor white, so the cases also show that the first pass replaces the scene's
    // colour and that the blink begins with red.
    hud_->txtSpeed->color = Color{0.2f, 0.3f, 0.4f, 1};  // the scene's own colour

    for (size_t i = 0; i < c.passes.size(); ++i) {
      HalfSeconds(1);
      // The limit has to be worked out before the colour within the same pass. Were it still 0 on
      // the first one, 76 km/h would count as speeding.
      ASSERT_EQ(hud_->SpeedLimit, 95);
      ASSERT_EQ(hud_->speed, c.kmh);
      const Color got = hud_->txtSpeed->color;
      const Color& want = c.passes[i];
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
          << "pass " << i << ": " << got.r << "," << got.g << "," << got.b << "," << got.a;
    }
  }
}

TEST_F(HudTest, SpeedFuelAndSlopeTexts) {
  struct Case {
    float velocity, fuel, slope;
    const char* speedMetric;
    const char* speedImperial;
    const char* fuelText;
    const char* slopeText;
  };
  // The speed is shown without its sign. The slope changes sign and is turned into percent, so
  // -0.012 reads 01.2%. Fuel and slope pad the whole part to two digits, as in 05.00%, but the
  // speed does not, as in 0.00.
  const Case cases[] = {
      {20, 0.5f, -0.012f, "72.00", "44.74", "<size=6>Fuel</size>\r\n50.00%", "01.2%"},
      {-20, 0.05f, 0.012f, "72.00", "44.74", "<size=6>Fuel</size>\r\n05.00%", "-01.2%"},
      {0, 1, 0, "0.00", "0.00", "<size=6>Fuel</size>\r\n100.00%", "00.0%"},
      {41.6f, 0.1234f, 0.25f, "149.76", "93.06", "<size=6>Fuel</size>\r\n12.34%", "-25.0%"},
  };
  for (const Case& c : cases) {
    for (bool imperial : {false, true}) {
      SCOPED_TRACE(std::string(c.speedMetric) + (imperial ? " imperial" : " metric"));
      engine::Engine::Get().Reset();
      UnitSystem::SetUseImperialSystem(imperial);
      Scene();
      SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
      hud_->Setup(loco);
      Frames(1);  // the start hook writes the unit
      EXPECT_EQ(hud_->txtSpeedUnit->text, imperial ? "mph" : "km/h");

      // The locomotive is in no train here, so these values have to come from the vehicle itself.
      // `Update()` is called directly to read them with no frame in between.
      loco->velocity = c.velocity;
      loco->fuel = c.fuel;
      loco->slope = c.slope;
      hud_->Update();
      EXPECT_EQ(hud_->txtSpeed->text, imperial ? c.speedImperial : c.speedMetric);
      EXPECT_GE(hud_->speed, 0);
      EXPECT_EQ(hud_->txtFuel->text, c.fuelText);
      EXPECT_EQ(hud_->imgFuel->fillAmount, c.fuel);
      EXPECT_EQ(hud_->txtSlopeGrade->text, c.slopeText);
    }
  }
}

TEST_F(HudTest, SetupShowsTheNumberAndLiveryAndSummarisesTheTrain) {
  for (bool imperial : {false, true}) {
    SCOPED_TRACE(imperial ? "imperial" : "metric");
    engine::Engine::Get().Reset();
    UnitSystem::SetUseImperialSystem(imperial);
    Scene();
    SplineReference* line = Section("Line", 3000);
    SplineRailwayVehicle* lead = Loco("Lead", "4021", 3000, "blue");
    SplineRailwayVehicle* helper = Loco("Helper", "4022", 1500);
    SplineRailwayVehicle* car = Car("Car", 70.5f, 0.456f);
    // Gives a total of 40 + 40 + 70.5 = 150.5, exactly on a half, to show which way the tie goes.
    lead->weight = 40;
    helper->weight = 40;
    // Differs from the 20 m of the others, so the expected length of 21.25 + 20 + 20 = 61.25 m
    // holds only if each vehicle's own length is added.
    lead->CouplersDistance = 21.25f;
    Place({lead, helper, car}, line, 500);
    manager_->AddSRV({lead, helper, car});

    hud_->Setup(nullptr);  // changes nothing
    EXPECT_TRUE(hud_->currentEngine.absent());
    EXPECT_EQ(hud_->txtMenu_trainInfo->text, "");

    hud_->Setup(lead);
    EXPECT_EQ(hud_->currentEngine.get(), lead);
    EXPECT_EQ(hud_->txtCurrentEngineID->text, "4021");
    EXPECT_EQ(hud_->imgTargetLocoIcon->texture.address, "liveries/blue");
    EXPECT_EQ(hud_->imgMenuCurrentEngine->texture.address, "liveries/blue");
    EXPECT_EQ(hud_->txtNumOfCars->text, "1 W:150 MT");  // 150.5 rounds to even, always tons
    // Pounds come from the unrounded 150.5 tons; from the rounded 150 they would be about 1,100
    // lower. The horsepower is 3000 + 1500.
    EXPECT_EQ(hud_->txtMenu_trainInfo->text,
              imperial ? "Engines: 2 | RailCars: 1 | Total: 3\nLength: 200.95 feet\n"
                         "Total Weight: 331,795 lbs\nCombined Horse Power: 4,500.00 HP"
                       : "Engines: 2 | RailCars: 1 | Total: 3\nLength: 61.25 meters\n"
                         "Total Weight: 150 metric tons\nCombined Horse Power: 4,500.00 HP");
    EXPECT_EQ(hud_->tl_parentContent->sizeDelta.x, 300);
    // The height counts locomotives as well as cars.
    EXPECT_EQ(hud_->tl_parentContent->sizeDelta.y, 3 * 40);

    // A locomotive without liveries or number shows none, not the last one's.
    SplineRailwayVehicle* bare = Vehicle("Bare", true);
    Place({bare}, line, 1500);
    manager_->AddSRV({bare});
    hud_->Setup(bare);
    EXPECT_EQ(hud_->txtCurrentEngineID->text, "");
    EXPECT_TRUE(hud_->imgTargetLocoIcon->texture.empty());
    EXPECT_TRUE(hud_->imgMenuCurrentEngine->texture.empty());
  }
}

TEST_F(HudTest, RowsAreRebuiltAtEveryRegrouping) {
  Scene();
  SplineReference* line = Section("Line", 3000);
  SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000, "red");
  SplineRailwayVehicle* a = Car("A", 65.6f, 0.456f);
  SplineRailwayVehicle* b = Car("B", 20, 0, CargoType::Grains);
  Place({loco, a}, line, 500);
  // Stands 20 m behind A, just where a coupled car would be, but has no links. `AddSRV()`
  // therefore puts it in a train of its own and the first list leaves it out.
  b->SetupSRV(line, 460, false);
  manager_->AddSRV({loco, a, b});
  hud_->Setup(loco);

  // Reads the HUD's own list, which is already new right after a regrouping. A destroyed row gives
  // `<gone>`, so a stale entry shows up as a failed comparison, not a crash.
  auto rowTexts = [&] {
    std::vector<std::string> texts;
    for (const auto& row : hud_->spawnedUISRVList) texts.push_back(row ? row->txtInfo->text : "<gone>");
    return texts;
  };
  const std::string locoRow = "GP38 - Designated: 4021 \n Power: 200000 HP";
  // The percentage is cut, not rounded: 0.456 reads 45%. A fill of zero reads Empty.
  const std::string aRow = "Hopper - Cargo: Coal 45% \n Weight: 65.6 Tons";
  const std::string bRow = "Hopper - Cargo: Grains Empty \n Weight: 20.0 Tons";
  EXPECT_EQ(rowTexts(), (std::vector<std::string>{locoRow, aRow}));
  EXPECT_EQ(hud_->spawnedUISRVList[0]->imgIcon->texture.address, "liveries/red");
  EXPECT_TRUE(hud_->spawnedUISRVList[1]->imgIcon->texture.empty());
  Frames(1);
  EXPECT_EQ(Rows().size(), 2u);

  // Coupling B makes a new train: the old rows go at the end of the frame.
  Couple(a, b);
  // Setting the links alone changes no train. This call regroups, and the HUD follows within it,
  // without another `Setup()`.
  manager_->OnSRVCoupled();
  EXPECT_EQ(rowTexts(), (std::vector<std::string>{locoRow, aRow, bRow}));
  EXPECT_EQ(hud_->tl_parentContent->sizeDelta.y, 3 * 40);
  Frames(1);
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows()[2]->srv.get(), b);
  EXPECT_EQ(hud_->txtNumOfCars->text, "2 W:136 MT");

  // A load change refreshes the rows and the summary.
  b->wagonCargoReference->cargoFill = 1.2f;  // stored as loaders set it
  b->weight = 140;
  // Rewrites the texts of the existing rows and the summary; no regrouping is needed.
  hud_->UpdateTrainListValues();
  EXPECT_EQ(hud_->spawnedUISRVList[2]->txtInfo->text, "Hopper - Cargo: Grains 120% \n Weight: 140.0 Tons");
  EXPECT_EQ(hud_->txtNumOfCars->text, "2 W:256 MT");

  // Uncoupling clears both links, and the same manager call then splits the train.
  a->srv_B = nullptr;
  b->srv_F = nullptr;
  manager_->OnSRVCoupled();
  Frames(1);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(rowTexts(), (std::vector<std::string>{locoRow, aRow}));
  EXPECT_EQ(hud_->tl_parentContent->sizeDelta.y, 2 * 40);
}

TEST_F(HudTest, WithoutARowTemplateTheSummaryStillShows) {
  Scene(false);
  SplineReference* line = Section("Line", 3000);
  SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
  SplineRailwayVehicle* car = Car("A", 60, 0);
  Place({loco, car}, line, 500);
  manager_->AddSRV({loco, car});
  hud_->Setup(loco);
  Frames(1);
  EXPECT_TRUE(hud_->spawnedUISRVList.empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(hud_->txtNumOfCars->text, "1 W:110 MT");
  // The content is sized by the vehicles in the train, not by the rows made, so it grows even with
  // no rows.
  EXPECT_EQ(hud_->tl_parentContent->sizeDelta.y, 2 * 40);
}

TEST_F(HudTest, WithoutACurrentTrainTheRefreshDoesNothing) {
  Scene();
  SplineReference* line = Section("Line", 3000);
  SplineRailwayVehicle* other = Loco("Other", "1", 3000);
  Place({other}, line, 500);
  manager_->AddSRV({other});  // a regrouping while nothing is driven

  // Marker texts: any write by the refresh or the passes would replace them.
  for (engine::Text* label : {hud_->txtNumOfCars.get(), hud_->txtMenu_trainInfo.get(), hud_->txtSpeed.get()})
    label->text = "scene";
  hud_->UpdateTrainList();
  hud_->UpdateTrainListValues();  // a wagon's load changed
  HalfSeconds(2);
  EXPECT_EQ(hud_->currentTrain, nullptr);
  EXPECT_EQ(hud_->txtNumOfCars->text, "scene");
  EXPECT_EQ(hud_->txtMenu_trainInfo->text, "scene");
  EXPECT_EQ(hud_->txtSpeed->text, "scene");
  EXPECT_EQ(hud_->SpeedLimit, 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(hud_->tl_parentContent->sizeDelta.y, 7);
}

TEST_F(HudTest, ADerailedLocomotiveLeavesTheSummaryAsItWas) {
  Scene();
  SplineReference* line = Section("Line", 3000);
  line->speedLimit = 20;
  SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
  SplineRailwayVehicle* car = Car("Car", 60, 0);
  // Shortened so that the derailer is armed within the two half-second frames below.
  loco->TrainDerailer->activateDelay = 0.1f;
  Place({loco, car}, line, 500);
  manager_->AddSRV({loco, car});
  hud_->Setup(loco);
  HalfSeconds(2);  // the derailer arms
  ASSERT_TRUE(loco->TrainDerailer->isActive);
  const std::string summary = hud_->txtMenu_trainInfo->text;

  loco->TrainDerailer->Derail("Collision", {});
  ASSERT_FALSE(loco->enabled());
  // Derailing takes the locomotive out of its train, but it remains the driven engine. The speed
  // is therefore still updated, while the summary and limit keep their last values and the rows
  // go.
  EXPECT_EQ(hud_->currentTrain, nullptr);
  HalfSeconds(2);
  EXPECT_EQ(hud_->currentEngine.get(), loco);
  EXPECT_EQ(hud_->txtMenu_trainInfo->text, summary);
  EXPECT_EQ(hud_->SpeedLimit, 95);
  EXPECT_EQ(hud_->txtSpeed->text, "0.00");  // the wreck stands still
  EXPECT_TRUE(Rows().empty());
}

TEST_F(HudTest, ADestroyedLocomotiveFreezesTheHud) {
  Scene();
  SplineReference* line = Section("Line", 3000);
  line->speedLimit = 20;
  SplineRailwayVehicle* loco = Loco("Loco", "4021", 3000);
  SplineRailwayVehicle* car = Car("Car", 60, 0);
  Place({loco, car}, line, 500);
  manager_->AddSRV({loco, car});
  manager_->GetTrain(loco)->SetVelocity(VelocityFor(108));  // blinking above 95
  hud_->Setup(loco);
  HalfSeconds(1);
  ASSERT_EQ(hud_->txtSpeed->text, "108.00");
  const std::string summary = hud_->txtMenu_trainInfo->text;

  engine::Engine::Get().Destroy(loco->gameObject());
  HalfSeconds(1);  // gone at the end of this frame
  ASSERT_TRUE(hud_->currentEngine.absent());
  const Color colour = hud_->txtSpeed->color;
  // The remaining car regroups and moves on its own; the HUD keeps what it
  // showed.
  hud_->UpdateTrainList();
  hud_->UpdateTrainListValues();
  // If the HUD took over the car's train, the speed would turn to 3.6 km/h.
  if (auto train = manager_->GetTrain(car)) train->SetVelocity(1);
  // An odd number of passes matters: a blink that was still running would end on the other colour,
  // while after an even number it would be back where it began and go unnoticed.
  HalfSeconds(3);
  EXPECT_EQ(hud_->txtSpeed->text, "108.00");
  EXPECT_EQ(hud_->speed, 108);
  EXPECT_EQ(hud_->SpeedLimit, 95);
  EXPECT_EQ(hud_->txtMenu_trainInfo->text, summary);
  const Color now = hud_->txtSpeed->color;
  EXPECT_TRUE(now.r == colour.r && now.g == colour.g && now.b == colour.b && now.a == colour.a);
  EXPECT_EQ(hud_->currentTrain, nullptr);
}

TEST_F(HudTest, RowOfARailcarWithBadCargoDataStillShows) {
  Scene();
  SplineRailwayVehicle* car = Car("Flat", 30, 0.5f);
  // Built by hand with only the text set, so the row also has to work without an icon.
  auto* row = engine::CreateGameObject("Row")->AddComponent<UITrainListSRV>();
  row->txtInfo = Label("Info", row->transform());
  row->Setup(car);

  struct Case {
    int profile;
    bool withCargo;
    const char* text;
  };
  // There are two profiles, so 2 and -1 are out of range. The cargo name is then left blank, hence
  // the double space, while wagon type and fill still show. Without cargo the object's name takes
  // the place of the wagon type.
  const Case cases[] = {
      {1, true, "Hopper - Cargo: Coal 50% \n Weight: 30.0 Tons"},
      {2, true, "Hopper - Cargo:  50% \n Weight: 30.0 Tons"},
      {-1, true, "Hopper - Cargo:  50% \n Weight: 30.0 Tons"},
      {1, false, "Flat \n Weight: 30.0 Tons"},
  };
  // Kept aside because the last case clears the vehicle's reference.
  WagonCargo* cargo = car->wagonCargoReference.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cargo->currentProfile = c.profile;
    car->wagonCargoReference = c.withCargo ? cargo : nullptr;
    row->UpdateValues();
    EXPECT_EQ(row->txtInfo->text, c.text);
  }
}

}  // namespace
}  // namespace tracktest
