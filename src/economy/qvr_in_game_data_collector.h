#pragma once
// One region statistic that deliveries count towards: the tons (or heads)
// delivered, stored under "QVR_" + region name + "_" + statistic id, which
// the lobby's region buttons read to unlock regions.
#include <string>

#include "platform/core/component.h"

class QVR_InGameDataCollector : public engine::Component {
  ENGINE_COMPONENT(QVR_InGameDataCollector, engine::Component, "QVR_InGameDataCollector")
 public:
  std::string regionName;  // no unit: as the region's lobby button names it; letters, digits, blanks, underscores
  std::string prefID;  // no unit: the statistic's id within the region

  // "QVR_<regionName>_<prefID>".
  std::string Key() const;
  // Adds `_tons` (t, or heads) to the statistic, held at the 32-bit limits,
  // and flushes the preference store: every value set since the last flush
  // (the delivery's balance and totals among them) reaches the disk in the
  // same transaction.
  void CargoTransported(int _tons);

 private:
  std::string prefPrefix = "QVR";  // no unit: first part of the key
};
