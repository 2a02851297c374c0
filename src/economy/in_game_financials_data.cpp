/*
 * Reads and writes the ledger's integers straight through the preference store, keeping no copy,
 * and picks the pair of totals that a cargo's delivery adds to.
 */
#include "economy/in_game_financials_data.h"

#include "economy/saturating.h"
#include "platform/store/prefs.h"

using engine::PlayerPrefs;
using Ostrevan::Kestrune::CargoType;

int InGameFinancialsData::Value::Get() const { return PlayerPrefs::GetInt(key, defaultValue); }

void InGameFinancialsData::Value::Set(int value) const { PlayerPrefs::SetInt(key, value); }

// With 2147483600 stored, adding 100 leaves 2147483647. An absent key counts from its default.
void InGameFinancialsData::Value::Add(int amount) const { Set(Ostrevan::Kestrune::SaturatingAdd(Get(), amount)); }

InGameFinancialsData::CargoTotals InGameFinancialsData::TotalsOf(CargoType cargo) {
  switch (cargo) {
    case CargoType::Coal: return {&TotalEarning_Coal, &TotalEarning_Coal_TonsTransported};
    case CargoType::Grains: return {&TotalEarning_Grains, &TotalEarning_Grains_TonsTransported};
    case CargoType::Container:
      return {&TotalEarning_Intermodal, &TotalEarning_Intermodal_ContainersTransported};
    case CargoType::Fuel: return {&TotalEarning_Fuel, &TotalEarning_Fuel_TonsTransported};
    case CargoType::Passenger: return {&TotalEarning_Passenger, &TotalEarning_PassengerNumberOf};
    case CargoType::Gravel: return {&TotalEarning_Gravel, &TotalEarning_Gravel_TonsTransported};
    // These leave the switch for the null pair below, as does a value outside the enumeration, so
    // callers must test both pointers.
    case CargoType::Ore:
    case CargoType::Oil: break;
  }
  return {nullptr, nullptr};
}
