/*
 * Keeps the balance in one static integer that every purchase and credit works on. Each of them
 * loads it if none is held, changes it, writes it to the preference store and then announces it.
 * The totals are updated before the announcement too, so a listener can read them from the store.
 * Nothing here flushes the store; that is left to the callers.
 */
#include "economy/in_game_financials_manager.h"

#include <exception>
#include <string>

#include "economy/in_game_financials_data.h"
#include "economy/saturating.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using Ostrevan::Kestrune::SaturatingAdd;

engine::Event<int> InGameFinancialsManager::onBalanceUpdate;
int InGameFinancialsManager::bankBalance = 0;

void InGameFinancialsManager::LoadIfNoneHeld() {
  // A new run (Engine::Reset) starts as a fresh process: nothing held and
  // nobody listening.
  static const bool hooked = [] {
    // The local static runs this on the first use of the balance only, so the handler is not added
    // again at each call.
    engine::Engine::Get().AddResetHandler([] {
      bankBalance = 0;
      onBalanceUpdate.RemoveAllListeners();
    });
    return true;
  }();
  (void)hooked;
  // LoadData also raises the event, so even a plain read of the balance calls the listeners while
  // 0 is held.
  if (bankBalance == 0) LoadData();
}

int InGameFinancialsManager::BankBalance() {
  LoadIfNoneHeld();
  return bankBalance;
}

void InGameFinancialsManager::LoadData() {
  bankBalance = InGameFinancialsData::BankBalance.Get();
  onBalanceUpdate.Invoke(bankBalance);
}

void InGameFinancialsManager::SaveData() { InGameFinancialsData::BankBalance.Set(bankBalance); }

bool InGameFinancialsManager::BuyItem(int _price) {
  LoadIfNoneHeld();
  // A negative price could pass the comparison below, and subtracting it would add money.
  if (_price < 0) {
    engine::Log::Warning("A purchase at a negative price (" + std::to_string(_price) + ") is refused");
    return false;
  }
  // A price equal to the balance is accepted: 5000 held pays for 5000 and leaves 0, but does not
  // pay for 5001.
  if (bankBalance < _price) return false;
  bankBalance -= _price;  // cannot leave the range: 0 <= price <= balance
  SaveData();
  return true;
}

bool InGameFinancialsManager::BuyAndRecord(int _price, const InGameFinancialsData::Value& expense) {
  const bool paid = BuyItem(_price);
  if (paid) {
    // BuyItem has stored the new balance by now; the expense follows before the announcement, so
    // listeners see both.
    expense.Add(_price);
    CallBankBalanceUpdate();
  }
  return paid;
}

bool InGameFinancialsManager::Buy_NewSRV(int _price) {
  return BuyAndRecord(_price, InGameFinancialsData::TotalExpense_NewSRV);
}

bool InGameFinancialsManager::Buy_NewPaintScheme(int _price) {
  return BuyAndRecord(_price, InGameFinancialsData::TotalExpense_Paints);
}

bool InGameFinancialsManager::Buy_Repairs(int _price) {
  return BuyAndRecord(_price, InGameFinancialsData::TotalExpense_Repairs);
}

bool InGameFinancialsManager::Buy_Fuel(int _price) { return BuyAndRecord(_price, InGameFinancialsData::TotalExpense_Fuel); }

// An exception that got past here would keep the buyer's code from receiving the true that says
// the price was paid.
void InGameFinancialsManager::CallBankBalanceUpdate() {
  // The purchase stands whatever a listener does.
  try {
    onBalanceUpdate.Invoke(bankBalance);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("A balance listener failed after a purchase: ") + e.what());
  } catch (...) {
    engine::Log::Warning("A balance listener failed after a purchase");
  }
}

void InGameFinancialsManager::CargoDeliverd(int _price, Ostrevan::Kestrune::CargoType _cargo, int _tonnage) {
  LoadIfNoneHeld();
  bankBalance = SaturatingAdd(bankBalance, _price);
  InGameFinancialsData::CargoTotals totals = InGameFinancialsData::TotalsOf(_cargo);
  // A cargo without totals still raises the balance, which was changed above.
  if (totals.earning) totals.earning->Add(_price);
  if (totals.quantity) totals.quantity->Add(_tonnage);
  // Stored before the listeners hear of it, which also see the new totals.
  SaveData();
  onBalanceUpdate.Invoke(bankBalance);
}

void InGameFinancialsManager::AddCurrency(int _amount) {
  LoadIfNoneHeld();
  bankBalance = SaturatingAdd(bankBalance, _amount);
  SaveData();
  onBalanceUpdate.Invoke(bankBalance);
}
