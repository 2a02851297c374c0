#include "driving/ui_train_info.h"

#include <climits>
#include <cstdint>

#include "depot/srv_paint_scheme.h"
#include "freight/freight_hooks.h"
#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/math/math.h"
#include "platform/text/format.h"
#include "platform/ui/ui_text.h"
#include "shell/unit_system.h"
#include "track/engine_id.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

engine::Ref<UITrainInfo> UITrainInfo::Instance;

ENGINE_REGISTER(UITrainInfo) {
  using U = UITrainInfo;
  t.Field("currentEngine", &U::currentEngine)
      .Field("txtSpeed", &U::txtSpeed)
      .Field("txtSpeedUnit", &U::txtSpeedUnit)
      .Field("txtSpeedLimit", &U::txtSpeedLimit)
      .Field("txtSlopeGrade", &U::txtSlopeGrade)
      .Field("speed", &U::speed)
      .Field("SpeedLimit", &U::SpeedLimit)
      .Field("txtCurrentEngineID", &U::txtCurrentEngineID)
      .Field("txtNumOfCars", &U::txtNumOfCars)
      .Field("imgTargetLocoIcon", &U::imgTargetLocoIcon)
      .Field("txtFuel", &U::txtFuel)
      .Field("imgFuel", &U::imgFuel)
      .Field("tl_prefab", &U::tl_prefab)
      .Field("tl_parent", &U::tl_parent)
      .Field("tl_parentContent", &U::tl_parentContent)
      .Field("txtMenu_trainInfo", &U::txtMenu_trainInfo)
      .Field("imgMenuCurrentEngine", &U::imgMenuCurrentEngine);
  t.Method("Setup", &U::Setup);
  t.Method("UpdateTrainList", &U::UpdateTrainList);
  t.Method("UpdateTrainListValues", &U::UpdateTrainListValues);
  t.Method("CalculateSpeedLimit", &U::CalculateSpeedLimit);
}

namespace {

// Labels and images are scene data; one left unset keeps the rest of the
// HUD working.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

void SetTexture(const engine::Ref<engine::RawImage>& image, const engine::AssetRef& texture) {
  if (engine::RawImage* i = image.get()) i->texture = texture;
}

bool IsRed(const engine::Color& c) {
  const float dr = c.r - 1, dg = c.g, db = c.b, da = c.a - 1;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void UITrainInfo::Awake() {
  Instance = this;
  TrackHooks::regroupedHud.Install(this, [this] { UpdateTrainList(); });
  FreightHooks::trainListValues.Install(this, [this] { UpdateTrainListValues(); });
  StartCoroutine(SpeedLimitColouring());
}

void UITrainInfo::Start() { SetText(txtSpeedUnit, UnitSystem::GetCurrentSpeedUnit()); }

void UITrainInfo::Update() {
  const SplineRailwayVehicle* loco = currentEngine.get();
  if (!loco) return;
  speed = engine::Mathf::Abs(loco->velocity * 3.6f);
  SetText(txtSpeed, UnitSystem::GetSpeed(speed, false, false));
  if (engine::Image* gauge = imgFuel.get()) gauge->SetFillAmount(loco->fuel);
  SetText(txtFuel, "<size=6>Fuel</size>\r\n" + engine::text::Format(loco->fuel * 100.0f, "00.00") + "%");
  SetText(txtSlopeGrade, engine::text::Format(-loco->slope, "00.0%"));
}

void UITrainInfo::Setup(SplineRailwayVehicle* _engine) {
  if (!_engine) return;
  currentEngine = _engine;
  const EngineID* number = _engine->EngineID.get();
  SetText(txtCurrentEngineID, number ? engine::ui::EscapeRichText(number->id) : std::string());
  // A locomotive without liveries shows no swatch rather than the last one's.
  const SRV_PaintScheme* livery = _engine->PaintScheme.get();
  const engine::AssetRef icon = livery ? livery->CurrentIcon() : engine::AssetRef{};
  SetTexture(imgTargetLocoIcon, icon);
  SetTexture(imgMenuCurrentEngine, icon);
  UpdateTrainList();
}

void UITrainInfo::UpdateTrainList() {
  const SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  const SplineRailwayVehicle* loco = currentEngine.get();
  currentTrain = manager && loco ? manager->GetTrain(loco) : nullptr;

  for (const auto& row : spawnedUISRVList)
    if (UITrainListSRV* r = row.get()) engine::Engine::Get().Destroy(r->gameObject());
  spawnedUISRVList.clear();

  if (!currentTrain) return;
  // A locomotive handed over by a spawner is granted its number only at its
  // own start, after the hand-over: show the number it holds now.
  {
    const EngineID* number = loco->EngineID.get();
    SetText(txtCurrentEngineID, number ? engine::ui::EscapeRichText(number->id) : std::string());
  }
  BuildRows();
  UpdateTrainListValues();
  if (engine::RectTransform* content = tl_parentContent.get())
    content->sizeDelta.y = kRowHeight * static_cast<float>(currentTrain->Vehicles.size());
}

void UITrainInfo::BuildRows() {
  // Without a row template (or a parent to hold the rows) the list stays
  // empty; the summary texts still show.
  engine::RectTransform* parent = tl_parent.get();
  if (!tl_prefab || !parent) return;
  for (const auto& ref : currentTrain->Vehicles) {
    SplineRailwayVehicle* vehicle = ref.get();
    if (!vehicle) continue;
    UITrainListSRV* row = engine::Instantiate(tl_prefab, parent->transform());
    if (!row) continue;
    row->Setup(vehicle);
    spawnedUISRVList.emplace_back(row);
  }
}

void UITrainInfo::UpdateTrainListValues() {
  if (!currentTrain) return;
  int engines = 0;
  int railCars = 0;
  float weight = 0;
  float length = 0;
  int64_t horsePower = 0;
  for (const auto& ref : currentTrain->Vehicles) {
    const SplineRailwayVehicle* v = ref.get();
    if (!v) continue;  // destroyed since the last regrouping
    if (v->motor) {
      ++engines;
      horsePower += v->info_horsePower;
    } else {
      ++railCars;
    }
    weight += v->weight;
    length += v->CouplersDistance;
  }

  // Every change of a railcar's load comes here, each frame while a loader
  // works: the texts are rewritten in place, and the numbers are short
  // enough to need no allocation of their own.
  namespace text = engine::text;
  if (engine::Text* label = txtNumOfCars.get()) {
    std::string& s = label->text;
    s.clear();
    s += text::General(railCars);
    s += " W:";
    s += text::Format(weight, "00");
    s += " MT";
  }
  if (engine::Text* label = txtMenu_trainInfo.get()) {
    std::string& s = label->text;
    s.clear();
    s += "Engines: ";
    s += text::General(engines);
    s += " | RailCars: ";
    s += text::General(railCars);
    s += " | Total: ";
    s += text::General(engines + railCars);
    s += "\nLength: ";
    s += UnitSystem::GetDistanceMeters(length, false);
    s += UnitSystem::DistanceMetersUnit();
    s += "\nTotal Weight: ";
    s += UnitSystem::GetWeight(weight, false, false);
    s += UnitSystem::WeightUnit();
    s += "\nCombined Horse Power: ";
    s += text::Format(horsePower, "N");
    s += " HP";
  }

  // A load change reaches the rows too.
  for (const auto& row : spawnedUISRVList)
    if (UITrainListSRV* r = row.get()) r->UpdateValues();
}

void UITrainInfo::CalculateSpeedLimit() {
  const SplineTrainsManager* manager = SplineTrainsManager::instance.get();
  const SplineRailwayVehicle* loco = currentEngine.get();
  if (!manager || !loco) return;
  std::shared_ptr<SplineTrainsManager::Train> train = manager->GetTrain(loco);
  if (!train) return;

  float lowest = 5000;  // m/s: no section under the train is slower
  for (const auto& ref : train->Vehicles) {
    const SplineRailwayVehicle* v = ref.get();
    const SplineBogie* front = v ? v->bogieF.get() : nullptr;
    const SplineReference* section = front ? front->attachedSpline.get() : nullptr;
    if (section && section->speedLimit < lowest) lowest = section->speedLimit;
  }
  // Shown with a 30 % margin, to the nearest 5 km/h.
  const float fifths = lowest * 3.6f * 1.3f / 5.0f;
  // A section limit set absurdly low in the scene must not overflow the
  // multiplication below.
  const int whole = engine::Mathf::Max(engine::Mathf::RoundToInt(fifths), INT_MIN / 5);
  SpeedLimit = whole * 5;
  SetText(txtSpeedLimit, UnitSystem::GetSpeed(static_cast<float>(SpeedLimit), false, true));
}

void UITrainInfo::ColourSpeed() {
  engine::Text* label = txtSpeed.get();
  if (!label) return;
  const float limit = static_cast<float>(SpeedLimit);
  if (speed > limit)
    label->color = IsRed(label->color) ? kWhite : kRed;  // blinks above the limit
  else if (speed > limit * 0.8f)
    label->color = kYellow;
  else
    label->color = kWhite;
}

engine::Routine UITrainInfo::SpeedLimitColouring() {
  for (;;) {
    co_await engine::WaitForSeconds{0.5f};
    if (!currentEngine) continue;
    CalculateSpeedLimit();
    ColourSpeed();
  }
}

}  // namespace Ostrevan::Kestrune
