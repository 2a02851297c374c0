#pragma once
// The cargo types every subsystem that moves or pays for freight names. They
// sit with the money side, the lowest of those subsystems, because the
// ledger's totals and the payment point are kept per cargo type.
#include <string>

namespace Ostrevan::Kestrune {

// The names are shown to the player as they stand.
enum class CargoType { Coal = 0, Ore = 1, Grains = 2, Oil = 3, Container = 4, Fuel = 5, Passenger = 6, Gravel = 7 };

// "Coal", "Ore", ...; a value outside the enumeration gives its number.
std::string CargoTypeName(CargoType type);

}  // namespace Ostrevan::Kestrune
