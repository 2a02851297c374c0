/*
 * Adds deliveries to a running total in the preference store, under a key made from region and
 * statistic.
 */
#include "economy/qvr_in_game_data_collector.h"

#include "economy/region_name.h"
#include "economy/saturating.h"
#include "platform/data/reflect.h"
#include "platform/store/prefs.h"

ENGINE_REGISTER(QVR_InGameDataCollector) {
  t.Field("regionName", &QVR_InGameDataCollector::regionName)
      .Check(Ostrevan::Kestrune::RegionNameValueProblem)
      .Field("prefID", &QVR_InGameDataCollector::prefID);
  t.Method("CargoTransported", &QVR_InGameDataCollector::CargoTransported);
}

// QVR_LobbyRegionButton::LoadUI joins the same three parts, so both must change together.
std::string QVR_InGameDataCollector::Key() const { return prefPrefix + "_" + regionName + "_" + prefID; }

void QVR_InGameDataCollector::CargoTransported(int _tons) {
  const std::string key = Key();
  // A missing key counts as 0. At 2147483600, adding 100 stores 2147483647.
  engine::PlayerPrefs::SetInt(key, Ostrevan::Kestrune::SaturatingAdd(engine::PlayerPrefs::GetInt(key, 0), _tons));
  engine::PlayerPrefs::Save();
}
