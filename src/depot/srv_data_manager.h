#pragma once
// A vehicle's custom-data store: named ints, floats and texts that no
// behaviour of the game reads or writes, kept on the vehicle and never
// stored.
#include <map>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

class SRVDataManager : public engine::Component {
  ENGINE_COMPONENT(SRVDataManager, engine::Component, "SRVDataManager")
 public:
  std::map<std::string, int> customIntData;  // no unit
  std::map<std::string, float> customFloatData;  // no unit
  std::map<std::string, std::string> customStringData;  // no unit
  engine::Event<> onRequestDataUpdate;  // no unit
  engine::Event<> onDataUpdated;  // no unit

  // A missing key logs a warning and gives 0 (no text for a string).
  int GetIntData(const std::string& key) const;
  float GetFloatData(const std::string& key) const;
  std::optional<std::string> GetStringData(const std::string& key) const;
  // A missing key gives the default, silently.
  int GetIntData(const std::string& key, int defaultValue) const;
  float GetFloatData(const std::string& key, float defaultValue) const;
  std::string GetStringData(const std::string& key, const std::string& defaultValue) const;

  void SetIntData(const std::string& key, int value);
  void SetFloatData(const std::string& key, float value);
  void SetStringData(const std::string& key, const std::string& value);

  void RequestUpdateAllData();
  void AllDataUpdated();
};
