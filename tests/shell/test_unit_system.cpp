// Display texts of metric quantities in metric and imperial units.
#include "shell/unit_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Checks the texts UnitSystem makes from metric input, such as km/h, metric tons and degrees
// Celsius, in both unit systems. A table pairs each call with its two expected texts, and one test
// runs every row twice, switching the static unit flag in between. That flag outlives a test, so
// TearDown sets it back to metric.
class Units : public ::testing::Test {
 protected:
  void TearDown() override { UnitSystem::SetUseImperialSystem(false); }
};

struct Case {
  const char* what;
  // Kept as a callable, not as a finished text, because the result depends on the unit flag at the
  // moment of the call.
  std::function<std::string()> format;
  const char* metric;
  const char* imperial;
};

const Case kCases[] = {
    {"speed with unit", [] { return UnitSystem::GetSpeed(45.678f, true, false); }, "45.68 km/h", "28.38 mph"},
    {"speed, two decimals, no grouping", [] { return UnitSystem::GetSpeed(1234.5f, false, false); }, "1234.50",
     "767.08"},
    // Rounded in single precision: 186 km/h are 115.574997 mph, not 115.575.
    {"speed converted in float", [] { return UnitSystem::GetSpeed(186, false, false); }, "186.00", "115.57"},
    {"rounded speed, tie to even below", [] { return UnitSystem::GetSpeed(2.5f, false, true); }, "2", "2"},
    {"rounded speed, tie to even above", [] { return UnitSystem::GetSpeed(3.5f, false, true); }, "4", "2"},
    {"rounded speed, grouped", [] { return UnitSystem::GetSpeed(1234.5f, true, true); }, "1,234 km/h",
     "767 mph"},
    {"negative speed keeps its sign", [] { return UnitSystem::GetSpeed(-45.678f, true, false); }, "-45.68 km/h",
     "-28.38 mph"},
    {"negative rounded speed", [] { return UnitSystem::GetSpeed(-80.6f, false, true); }, "-81", "-50"},
    {"weight", [] { return UnitSystem::GetWeight(25, true, false); }, "25 metric tons", "55,116 lbs"},
    {"weight rounded to thousands of pounds", [] { return UnitSystem::GetWeight(25, true, true); },
     "25 metric tons", "55,000 lbs"},
    // 1234.5 t are exactly 2721603.5 lbs in float: both texts are ties.
    {"weight grouped, tie to even", [] { return UnitSystem::GetWeight(1234.5f, false, false); }, "1,234",
     "2,721,604"},
    // Exactly 2500 lbs: the thousands tie goes to the even 2000.
    {"rounded weight, tie to even", [] { return UnitSystem::GetWeight(1.13398218f, true, true); },
     "1 metric tons", "2,000 lbs"},
    {"unrounded weight at the tie", [] { return UnitSystem::GetWeight(1.13398218f, false, false); }, "1",
     "2,500"},
    {"small weight rounded", [] { return UnitSystem::GetWeight(0.2f, true, true); }, "0 metric tons", "0 lbs"},
    {"distance", [] { return UnitSystem::GetDistance(10, true); }, "10.00 km", "6.21 miles"},
    {"distance in metres", [] { return UnitSystem::GetDistanceMeters(100, false); }, "100.00", "328.08"},
    {"distance in metres with unit", [] { return UnitSystem::GetDistanceMeters(125, true); }, "125.00 meters",
     "410.10 feet"},
    {"fuel consumption", [] { return UnitSystem::GetFuelConsumption(100, true); }, "100.00 liters/hour",
     "26.42 gallons/hour"},
    {"freezing point", [] { return UnitSystem::GetTemperature(0, true); }, "0.00 \u00B0C", "32.00 \u00B0F"},
    {"body temperature", [] { return UnitSystem::GetTemperature(37, false); }, "37.00", "98.60"},
    {"where the scales meet", [] { return UnitSystem::GetTemperature(-40, true); }, "-40.00 \u00B0C",
     "-40.00 \u00B0F"},
    {"tank capacity", [] { return UnitSystem::GetFuelTankCapacity(5000, true); }, "5000.00 liters",
     "1320.86 gallons"},
    {"speed unit label", [] { return UnitSystem::GetCurrentSpeedUnit(); }, "km/h", "mph"},
};

TEST_F(Units, EveryFormatterInBothSystems) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Set again for every row, since the row before ended in imperial.
    UnitSystem::SetUseImperialSystem(false);
    EXPECT_EQ(c.format(), c.metric);
    UnitSystem::SetUseImperialSystem(true);
    EXPECT_EQ(c.format(), c.imperial);
  }
}

TEST_F(Units, DegreeSignsAreUtf8) {
  UnitSystem::SetUseImperialSystem(true);
  // Pins the two bytes of the degree sign. The literal is split because a hex escape takes in all
  // hex digits that follow, and F is one: "\xB0F" would be read as a single, too large character.
  EXPECT_EQ(UnitSystem::GetTemperature(0, true), "32.00 \xC2\xB0"
                                                 "F");
}

}  // namespace
