#pragma once
// The player's money: the balance, held in memory for the whole run and
// written to the preference store at every change, the purchases that
// refuse when it is short, the credits of deliveries with their totals per
// cargo category, and one event that announces every new balance.
//
// Amounts are 32-bit. Sums are worked out in 64 bits and held at the 32-bit
// limits rather than wrapped; a purchase with a negative price is refused.
// Every operation stores the balance before it raises the event, so a
// listener that fails cannot lose the change.
#include "economy/cargo_type.h"
#include "economy/in_game_financials_data.h"
#include "platform/core/event.h"

class InGameFinancialsManager {
 public:
  InGameFinancialsManager() = delete;

  // The new balance (money units). Outlives scene loads; a listener added
  // in code goes with its owner. A new run (Engine::Reset) starts empty.
  static engine::Event<int> onBalanceUpdate;  // no unit

  // The held balance (money units), loaded first when none is held.
  static int BankBalance();

  // Reloads the stored balance (400000 when none is stored) and announces it.
  static void LoadData();
  // Sets the held balance in the store (not flushed).
  static void SaveData();

  // Each pays its price (money units) when the balance allows it, adds it
  // to its expense total and announces the new balance. Refused (false,
  // nothing changed, nothing announced) when the balance is short or the
  // price is negative.
  static bool Buy_NewSRV(int _price);
  static bool Buy_NewPaintScheme(int _price);
  static bool Buy_Repairs(int _price);
  static bool Buy_Fuel(int _price);

  // A delivery: `_price` money units for `_tonnage` tons (heads for
  // passengers) of `_cargo`, added to the balance and to the category's
  // totals (Ore and Oil have none).
  static void CargoDeliverd(int _price, Ostrevan::Kestrune::CargoType _cargo, int _tonnage);
  // Money without statistics: rewards, sales, the finance panel's button.
  static void AddCurrency(int _amount);

 private:
  static bool BuyItem(int _price);
  // A paid purchase adds to `expense` and is announced.
  static bool BuyAndRecord(int _price, const InGameFinancialsData::Value& expense);
  static void CallBankBalanceUpdate();
  // A held balance of 0 means "not loaded yet" (and reloads a real 0).
  static void LoadIfNoneHeld();

  static int bankBalance;  // money units; 0: load from the store before use
};
