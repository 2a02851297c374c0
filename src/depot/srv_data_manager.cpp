/*
 * Keeps a vehicle's custom values in three separate maps, one per type, so the same key can hold
 * an unrelated value in each. Reads go through two lookup helpers, one silent and one that logs a
 * missing key, and the getters turn an absent value into their fallback. Setters change the maps
 * without raising an event; a caller that wants listeners to know calls RequestUpdateAllData or
 * AllDataUpdated itself.
 */
#include "depot/srv_data_manager.h"

#include "platform/core/log.h"
#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

namespace {

template <class V>
std::optional<V> Find(const std::map<std::string, V>& values, const std::string& key) {
  // A lookup with find leaves the map as it is, where operator[] would insert an empty entry for
  // each key asked about.
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// The warning depends on presence, not on the value: a stored 0 or empty text is returned without
// one.
template <class V>
std::optional<V> FindOrWarn(const std::map<std::string, V>& values, const std::string& key, const char* name,
                            const SRVDataManager* owner) {
  std::optional<V> value = Find(values, key);
  if (!value) engine::Log::Warning("Key " + key + " not found in " + name + ".", owner);
  return value;
}

}  // namespace

ENGINE_REGISTER(SRVDataManager) {
  t.Field("onRequestDataUpdate", &SRVDataManager::onRequestDataUpdate)
      .Field("onDataUpdated", &SRVDataManager::onDataUpdated);
  t.Method("RequestUpdateAllData", &SRVDataManager::RequestUpdateAllData)
      .Method("AllDataUpdated", &SRVDataManager::AllDataUpdated);
}
// The constant exists for its initialiser, which makes the ProvideUpperRef call during static
// initialisation.
static const bool kVehiclesReachDataManagers = Ostrevan::Kestrune::ProvideUpperRef<SRVDataManager>();

int SRVDataManager::GetIntData(const std::string& key) const {
  return FindOrWarn(customIntData, key, "customIntData", this).value_or(0);
}
float SRVDataManager::GetFloatData(const std::string& key) const {
  return FindOrWarn(customFloatData, key, "customFloatData", this).value_or(0.0f);
}
std::optional<std::string> SRVDataManager::GetStringData(const std::string& key) const {
  return FindOrWarn(customStringData, key, "customStringData", this);
}

int SRVDataManager::GetIntData(const std::string& key, int defaultValue) const {
  return Find(customIntData, key).value_or(defaultValue);
}
float SRVDataManager::GetFloatData(const std::string& key, float defaultValue) const {
  return Find(customFloatData, key).value_or(defaultValue);
}
std::string SRVDataManager::GetStringData(const std::string& key, const std::string& defaultValue) const {
  return Find(customStringData, key).value_or(defaultValue);
}

// Assignment through operator[] adds a new key or overwrites the old value.
void SRVDataManager::SetIntData(const std::string& key, int value) { customIntData[key] = value; }
void SRVDataManager::SetFloatData(const std::string& key, float value) { customFloatData[key] = value; }
void SRVDataManager::SetStringData(const std::string& key, const std::string& value) { customStringData[key] = value; }

void SRVDataManager::RequestUpdateAllData() { onRequestDataUpdate.Invoke(); }
void SRVDataManager::AllDataUpdated() { onDataUpdated.Invoke(); }
