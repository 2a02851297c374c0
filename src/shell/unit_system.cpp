#include "shell/unit_system.h"

bool UnitSystem::useImperialSystem = false;

void UnitSystem::SetUseImperialSystem(bool useImperial) { useImperialSystem = useImperial; }
bool UnitSystem::UseImperialSystem() { return useImperialSystem; }
std::string UnitSystem::GetCurrentSpeedUnit() { return useImperialSystem ? "mph" : "km/h"; }
std::string UnitSystem::GetSpeed(float, bool, bool) { return {}; }
std::string UnitSystem::GetWeight(float, bool, bool) { return {}; }
std::string UnitSystem::GetDistance(float, bool) { return {}; }
std::string UnitSystem::GetDistanceMeters(float, bool) { return {}; }
std::string UnitSystem::GetFuelConsumption(float, bool) { return {}; }
std::string UnitSystem::GetTemperature(float, bool) { return {}; }
std::string UnitSystem::GetFuelTankCapacity(float, bool) { return {}; }
