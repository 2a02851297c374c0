#pragma once
// The money ledger's stored values: typed accessors over fixed keys of the
// preference store. A read gives the stored integer or the default; a write
// sets the key without flushing the store.
#include "economy/cargo_type.h"

class InGameFinancialsData {
 public:
  InGameFinancialsData() = delete;

  // A stored 32-bit value, by its key, with the default an absent key reads.
  struct Value {
    const char* key;  // no unit: preference key
    int defaultValue;  // no unit: as the value counts (money units, t, heads)
    int Get() const;
    void Set(int value) const;
    // Adds in 64 bits and stores the sum held at the 32-bit limits.
    void Add(int amount) const;
  };

  // Money units.
  static constexpr Value BankBalance{"InGameFinancials_BankBalance", 400000};
  static constexpr Value TotalEarning_Coal{"InGameFinancials_TotalEarning_Coal", 0};
  static constexpr Value TotalEarning_Grains{"InGameFinancials_TotalEarning_Grains", 0};
  static constexpr Value TotalEarning_Intermodal{"InGameFinancials_TotalEarning_Intermodal", 0};
  static constexpr Value TotalEarning_Fuel{"InGameFinancials_TotalEarning_Fuel", 0};
  static constexpr Value TotalEarning_Passenger{"InGameFinancials_TotalEarning_Passenger", 0};
  static constexpr Value TotalEarning_Gravel{"InGameFinancials_TotalEarning_Gravel", 0};
  static constexpr Value TotalExpense_NewSRV{"InGameFinancials_TotalExpense_NewSRV", 0};
  static constexpr Value TotalExpense_Repairs{"InGameFinancials_TotalExpense_Repairs", 0};
  static constexpr Value TotalExpense_Fuel{"InGameFinancials_TotalExpense_Fuel", 0};
  static constexpr Value TotalExpense_Paints{"InGameFinancials_TotalExpense_Paints", 0};
  // Tons, except where named otherwise.
  static constexpr Value TotalEarning_Coal_TonsTransported{"InGameFinancials_TotalEarning_Coal_TT", 0};
  static constexpr Value TotalEarning_Grains_TonsTransported{"InGameFinancials_TotalEarning_Grains_TT", 0};
  // The quantities the container terminals pass: container weights in tons.
  static constexpr Value TotalEarning_Intermodal_ContainersTransported{"InGameFinancials_TotalEarning_Intermodal_CT", 0};
  static constexpr Value TotalEarning_Fuel_TonsTransported{"InGameFinancials_TotalEarning_Fuel_TonsTransported", 0};
  // Head count.
  static constexpr Value TotalEarning_PassengerNumberOf{"InGameFinancials_TotalEarning_PassengerNumberOf", 0};
  static constexpr Value TotalEarning_Gravel_TonsTransported{"InGameFinancials_TotalEarning_Gravel_TonsTransported", 0};

  // The totals a delivery of `cargo` adds to; both null for Ore, Oil and
  // values outside the enumeration, which no total records.
  struct CargoTotals {
    const Value* earning;  // no unit: money units
    const Value* quantity;  // no unit: tons, or heads for passengers
  };
  static CargoTotals TotalsOf(Ostrevan::Kestrune::CargoType cargo);
};
