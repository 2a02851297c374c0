#pragma once
// Turns metric quantities into the texts the player reads, in metric or
// imperial units.
#include <string>

class UnitSystem {
 public:
  static void SetUseImperialSystem(bool useImperial);
  static bool UseImperialSystem();
  static std::string GetCurrentSpeedUnit();
  static std::string GetSpeed(float speedMetric, bool includeUnit, bool _round);
  static std::string GetWeight(float weightMetricTons, bool includeUnit, bool round);
  // The unit GetWeight appends (with its leading blank).
  static const char* WeightUnit();
  static std::string GetDistance(float distanceMetric, bool includeUnit);
  static std::string GetDistanceMeters(float distanceMetric, bool includeUnit);
  // The unit GetDistanceMeters appends (with its leading blank).
  static const char* DistanceMetersUnit();
  static std::string GetFuelConsumption(float fuelConsumptionMetric, bool includeUnit);
  static std::string GetTemperature(float temperatureCelsius, bool includeUnit);
  static std::string GetFuelTankCapacity(float fuelTankCapacityMetric, bool includeUnit);

 private:
  static bool useImperialSystem;  // no unit: formatters convert to imperial units
};
