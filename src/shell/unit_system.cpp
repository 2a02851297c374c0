/*
 * Formats metric quantities as text, converting them first when one static flag selects imperial
 * units. The formatters share a path: convert if the flag is set, format the number, then let
 * WithUnit append the unit on request. Since they read the flag on each call, a change shows only
 * in texts built afterwards.
 */
#include "shell/unit_system.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/text/format.h"

namespace {

// The conversion factors, applied in single precision as the game always has.
constexpr float kMilesPerKilometre = 0.621371f;
// Per metric ton of 1000 kg, not per short or long ton.
constexpr float kPoundsPerTon = 2204.62f;
constexpr float kFeetPerMetre = 3.28084f;
// For the US gallon, about 3.785 litres.
constexpr float kGallonsPerLitre = 0.264172f;

// Adds no blank itself, so a unit passed in must begin with one.
std::string WithUnit(std::string number, bool includeUnit, const char* unit) {
  if (includeUnit) number += unit;
  return number;
}

}  // namespace

bool UnitSystem::useImperialSystem = false;

// The static initialiser runs on the first call only, so the reset handler is added once however
// often the setting changes. A run that never gets here needs no handler, as the flag starts out
// false.
void UnitSystem::SetUseImperialSystem(bool useImperial) {
  // A new run (Engine::Reset) shows metric until its applier decides again.
  static const bool hooked = [] {
    engine::Engine::Get().AddResetHandler([] { useImperialSystem = false; });
    return true;
  }();
  (void)hooked;
  useImperialSystem = useImperial;
}

bool UnitSystem::UseImperialSystem() { return useImperialSystem; }

// Has no leading blank, unlike the units the formatters append.
std::string UnitSystem::GetCurrentSpeedUnit() { return useImperialSystem ? "mph" : "km/h"; }

// The conversion comes before the rounding: 100 km/h becomes 62.1371, shown as "62 mph" when
// rounded and "62.14 mph" otherwise.
std::string UnitSystem::GetSpeed(float speedMetric, bool includeUnit, bool _round) {
  float speed = useImperialSystem ? speedMetric * kMilesPerKilometre : speedMetric;
  std::string number = _round ? engine::text::Format(engine::Mathf::Round(speed), "N0")
                              : engine::text::Format(speed, "F2");
  return WithUnit(std::move(number), includeUnit, useImperialSystem ? " mph" : " km/h");
}

// The round argument matters only for pounds. 50 tons are 110231 lbs, divided to 110.231, rounded
// to 110 and scaled back to 110000. A load below about 500 lbs therefore rounds to 0.
std::string UnitSystem::GetWeight(float weightMetricTons, bool includeUnit, bool round) {
  float weight = weightMetricTons;
  if (useImperialSystem) {
    weight *= kPoundsPerTon;
    // Pounds are shown to the nearest thousand; metric tons are whole
    // already, as "N0" shows no decimals.
    if (round) weight = engine::Mathf::Round(weight / 1000.0f) * 1000.0f;
  }
  return WithUnit(engine::text::Format(weight, "N0"), includeUnit, WeightUnit());
}

const char* UnitSystem::WeightUnit() { return useImperialSystem ? " lbs" : " metric tons"; }

std::string UnitSystem::GetDistance(float distanceMetric, bool includeUnit) {
  float distance = useImperialSystem ? distanceMetric * kMilesPerKilometre : distanceMetric;
  return WithUnit(engine::text::Format(distance, "F2"), includeUnit, useImperialSystem ? " miles" : " km");
}

// Takes metres and stays in the small unit, feet rather than miles: 100 gives 328.08 feet.
// GetDistance is the counterpart for kilometres.
std::string UnitSystem::GetDistanceMeters(float distanceMetric, bool includeUnit) {
  float distance = useImperialSystem ? distanceMetric * kFeetPerMetre : distanceMetric;
  return WithUnit(engine::text::Format(distance, "F2"), includeUnit, DistanceMetersUnit());
}

const char* UnitSystem::DistanceMetersUnit() { return useImperialSystem ? " feet" : " meters"; }

std::string UnitSystem::GetFuelConsumption(float fuelConsumptionMetric, bool includeUnit) {
  float rate = useImperialSystem ? fuelConsumptionMetric * kGallonsPerLitre : fuelConsumptionMetric;
  return WithUnit(engine::text::Format(rate, "F2"), includeUnit,
                  useImperialSystem ? " gallons/hour" : " liters/hour");
}

std::string UnitSystem::GetTemperature(float temperatureCelsius, bool includeUnit) {
  // Scale first, then shift: 20 gives 36 + 32 = 68. This suits temperature readings, not
  // differences, which must not get the 32 added.
  float temperature = useImperialSystem ? temperatureCelsius * 9.0f / 5.0f + 32.0f : temperatureCelsius;
  return WithUnit(engine::text::Format(temperature, "F2"), includeUnit,
                  useImperialSystem ? " \u00B0F" : " \u00B0C");
}

std::string UnitSystem::GetFuelTankCapacity(float fuelTankCapacityMetric, bool includeUnit) {
  float capacity = useImperialSystem ? fuelTankCapacityMetric * kGallonsPerLitre : fuelTankCapacityMetric;
  return WithUnit(engine::text::Format(capacity, "F2"), includeUnit, useImperialSystem ? " gallons" : " liters");
}
