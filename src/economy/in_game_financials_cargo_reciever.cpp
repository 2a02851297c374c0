/*
 * Turns a delivery or a group of fares into one payment. The two entry points differ in how they
 * get the amount and the destination's name; both credit the ledger first and then share
 * AfterCredit. The ledger only sets keys in the preference store, so the flush that closes
 * AfterCredit is what puts the payment on disk.
 */
#include "economy/in_game_financials_cargo_reciever.h"

#include <string>

#include "economy/economy_hooks.h"
#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_session.h"
#include "economy/in_game_notification_ui.h"
#include "economy/saturating.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/store/prefs.h"

using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::EconomyHooks;

ENGINE_REGISTER(InGameFinancialsCargoReciever) {
  using R = InGameFinancialsCargoReciever;
  t.Field("pricePerTon", &R::pricePerTon)
      .Field("inGameDataCollector", &R::inGameDataCollector)
      .Field("factoryInfo", &R::factoryInfo);
}

namespace {

// A range test, so it holds only while Coal is the lowest and Gravel the highest value of the
// enumeration.
bool KnownCargo(CargoType cargo) {
  const int value = static_cast<int>(cargo);
  return value >= static_cast<int>(CargoType::Coal) && value <= static_cast<int>(CargoType::Gravel);
}

}  // namespace

void InGameFinancialsCargoReciever::ReceiveCargo(CargoType _cargo, int _tonnage) {
  // Both checks come before any change, so a refused delivery leaves the balance, the totals and
  // the card alone.
  if (!KnownCargo(_cargo)) {
    engine::Log::Warning("A delivery of unknown cargo type " + std::to_string(static_cast<int>(_cargo)) +
                             " is not paid",
                         this);
    return;
  }
  if (_tonnage < 0) {
    engine::Log::Warning("A delivery of " + std::to_string(_tonnage) + " tons of " + CargoTypeName(_cargo) +
                             " is not paid",
                         this);
    return;
  }
  // 25 tons at 100 pay 2500. Zero tons pass the checks, pay 0 and still run every later step.
  const int payment = Ostrevan::Kestrune::SaturatingMul(_tonnage, pricePerTon);
  InGameFinancialsManager::CargoDeliverd(payment, _cargo, _tonnage);
  const FactoryInfo* industry = factoryInfo.get();
  // Without an industry the name is null, which skips the card and nothing else.
  AfterCredit(_cargo, _tonnage, payment, industry ? &industry->factoryName : nullptr);
}

void InGameFinancialsCargoReciever::PassengersArrived(int _numOfPassengers, int _totalPayment,
                                                      const PassengerStation* _station) {
  InGameFinancialsManager::CargoDeliverd(_totalPayment, CargoType::Passenger, _numOfPassengers);
  // Without a station or an installed hook the name is empty, but its address is still passed on,
  // so the card shows with a blank destination.
  const std::string station = _station && EconomyHooks::stationName ? EconomyHooks::stationName(*_station) : "";
  AfterCredit(CargoType::Passenger, _numOfPassengers, _totalPayment, &station);
}

void InGameFinancialsCargoReciever::AfterCredit(CargoType cargo, int quantity, int payment,
                                                const std::string* destination) {
  // The scene's singletons are expected wherever payments happen; a missing
  // one only skips its own step.
  if (destination) {
    if (InGameNotificationUI* notifications = InGameNotificationUI::Instance.get())
      notifications->ShowCargoDelieverdMessage(cargo, quantity, *destination, payment);
  }
  if (EconomyHooks::saveFleet) EconomyHooks::saveFleet();
  if (InGameFinancials_Session* session = InGameFinancials_Session::Instance.get())
    session->UpdateTodaysRevenue(payment);
  // The collector's flush is the delivery's one flush; without a collector
  // the payment flushes on its own, so no delivery waits in memory for a
  // later flush that a killed process never makes.
  if (QVR_InGameDataCollector* collector = inGameDataCollector.get())
    collector->CargoTransported(quantity);
  else
    engine::PlayerPrefs::Save();
}
