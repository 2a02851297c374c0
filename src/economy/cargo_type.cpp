/*
 * Ties each cargo type to its name in two places, the enum registration and the switch in
 * CargoTypeName, so a new type has to be added to both.
 */
#include "economy/cargo_type.h"

#include "platform/data/registration.h"

namespace Ostrevan::Kestrune {

// The variable exists for its initializer, which registers the names during static initialization.
static const bool kCargoTypeEnum = engine::RegisterEnum<CargoType>({{"Coal", CargoType::Coal},
                                                                    {"Ore", CargoType::Ore},
                                                                    {"Grains", CargoType::Grains},
                                                                    {"Oil", CargoType::Oil},
                                                                    {"Container", CargoType::Container},
                                                                    {"Fuel", CargoType::Fuel},
                                                                    {"Passenger", CargoType::Passenger},
                                                                    {"Gravel", CargoType::Gravel}});

std::string CargoTypeName(CargoType type) {
  // There is no default case, so compilers that check enum switches can warn when a type is left
  // out.
  switch (type) {
    case CargoType::Coal: return "Coal";
    case CargoType::Ore: return "Ore";
    case CargoType::Grains: return "Grains";
    case CargoType::Oil: return "Oil";
    case CargoType::Container: return "Container";
    case CargoType::Fuel: return "Fuel";
    case CargoType::Passenger: return "Passenger";
    case CargoType::Gravel: return "Gravel";
  }
  // Reached by a value cast from outside the enumeration: 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

}  // namespace Ostrevan::Kestrune
