#include "economy/qvr_lobby_region_button.h"

#include <cmath>
#include <limits>

#include "economy/region_name.h"
#include "platform/data/reflect.h"
#include "platform/data/scene.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "shell/scene_transition.h"

void QVR_LobbyRegionButton::statObject::Reflect(engine::RecordBuilder<statObject>& r) {
  r.Field("prefID", &statObject::prefID)
      .Field("maxTon", &statObject::maxTon)
      .Check([](const engine::json& v) {
        return v.is_number() && v.get<double>() <= 0 ? std::string("a statistic's target must be positive")
                                                     : std::string();
      })
      .Field("sldValue", &statObject::sldValue)
      .Field("txtTonsTransported", &statObject::txtTonsTransported)
      .Field("passenger", &statObject::passenger);
}

ENGINE_REGISTER(QVR_LobbyRegionButton) {
  t.Field("regionName", &QVR_LobbyRegionButton::regionName)
      .Check(Ostrevan::Kestrune::RegionNameValueProblem)
      .Field("sceneID", &QVR_LobbyRegionButton::sceneID)
      .Field("sldOverall", &QVR_LobbyRegionButton::sldOverall)
      .Field("unlockNextRegionStat", &QVR_LobbyRegionButton::unlockNextRegionStat)
      .Field("statObjects", &QVR_LobbyRegionButton::statObjects)
      .Field("isLocked", &QVR_LobbyRegionButton::isLocked)
      .Field("objLock", &QVR_LobbyRegionButton::objLock)
      .Field("prevRegion", &QVR_LobbyRegionButton::prevRegion)
      .Field("txtOverall", &QVR_LobbyRegionButton::txtOverall);
  t.Method("LoadUI", &QVR_LobbyRegionButton::LoadUI);
  t.Method("ButtonClick", &QVR_LobbyRegionButton::ButtonClick);
  t.Method("LoadScene", &QVR_LobbyRegionButton::LoadScene);
}

void QVR_LobbyRegionButton::Start() { LoadUI(); }

void QVR_LobbyRegionButton::LoadUI() {
  float sum = 0;
  std::vector<std::pair<int, int>> amounts;
  amounts.reserve(statObjects.size());
  for (statObject& stat : statObjects) {
    const int a = engine::PlayerPrefs::GetInt(prefPrefix + "_" + regionName + "_" + stat.prefID, 0);
    const int counted = std::min(std::max(a, 0), stat.maxTon);
    sum += static_cast<float>(counted) / static_cast<float>(stat.maxTon);
    amounts.emplace_back(counted, stat.maxTon);
    if (engine::Slider* bar = stat.sldValue.get()) {
      bar->maxValue = static_cast<float>(stat.maxTon);
      bar->SetValue(static_cast<float>(a));
    }
    if (engine::Text* label = stat.txtTonsTransported.get())
      label->text = std::to_string(a) + " / " + std::to_string(stat.maxTon) +
                    (stat.passenger ? " Passengers" : " Metric Tons");
  }
  // The unlock is decided in single precision, strictly above the
  // threshold: a progress that is the threshold in float does not unlock.
  // Without statistics the mean is undefined (NaN), never above it; the bar
  // then shows 0.
  const float overall = sum / static_cast<float>(statObjects.size());
  if (engine::Slider* bar = sldOverall.get()) bar->SetValue(std::isnan(overall) ? 0.0f : overall);
  if (engine::Text* label = txtOverall.get()) label->text = std::to_string(OverallPercent(amounts)) + "%";
  nextRegionUnlocked_ = overall > unlockNextRegionStat;
  StartCoroutine(LockCheck());
  if (QVR_LobbyRegionButton* prev = prevRegion.get()) isLocked = !prev->NextRegionUnlocked();
}

// At the end of the frame, so that every button's start hook of this frame
// has worked out its progress first.
engine::Routine QVR_LobbyRegionButton::LockCheck() {
  co_await engine::WaitForEndOfFrame{};
  engine::GameObject* lock = objLock.get();
  QVR_LobbyRegionButton* prev = prevRegion.get();
  if (!lock || !prev) co_return;
  isLocked = !prev->NextRegionUnlocked();
  lock->SetActive(isLocked);
}

void QVR_LobbyRegionButton::ButtonClick() {
  engine::GameObject* lock = objLock.get();
  if (lock && lock->activeInHierarchy()) return;
  LoadScene(sceneID);
}

engine::Routine QVR_LobbyRegionButton::LoadAfterDelay(int sceneId) {
  co_await engine::WaitForSeconds{1};
  engine::SceneManager::LoadScene(sceneId);
}

void QVR_LobbyRegionButton::LoadScene(int sceneId) {
  StartCoroutine(LoadAfterDelay(sceneId));
  SceneTransition::FadeOutForLoad(this);
}

namespace {

using Wide = __int128;

Wide Gcd(Wide a, Wide b) {
  while (b != 0) {
    Wide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

int QVR_LobbyRegionButton::OverallPercent(const std::vector<std::pair<int, int>>& amounts) {
  if (amounts.empty()) return 0;
  // The sum of the fractions as one reduced fraction num / den. Each target
  // is below 2^31, so every step is exact while the denominator stays
  // below 2^62; only a list of many large, coprime targets goes past that,
  // and the rest of it is then summed in long double.
  Wide num = 0, den = 1;
  long double inexact = 0;
  bool exact = true;
  for (auto [amount, target] : amounts) {
    const Wide a = std::min(std::max(amount, 0), target), t = target;
    if (!exact) {
      inexact += static_cast<long double>(a) / static_cast<long double>(t);
      continue;
    }
    num = num * t + a * den;
    den *= t;
    const Wide g = Gcd(num, den);
    num /= g;
    den /= g;
    if (den > (Wide{1} << 62)) {
      exact = false;
      inexact = static_cast<long double>(num) / static_cast<long double>(den);
    }
  }
  const Wide n = static_cast<Wide>(amounts.size());
  if (exact) return static_cast<int>(num * 100 / (den * n));
  return static_cast<int>(std::floor(inexact * 100 / static_cast<long double>(amounts.size())));
}
