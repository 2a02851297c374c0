#pragma once
// The payment point of a loader, a terminal or the passenger service. A
// payment credits the ledger, shows the delivery card, stores the owned
// fleet, adds to the scene's revenue and counts towards a region statistic,
// in that order, and then flushes the preference store exactly once, so a
// delivery reaches the disk whole (balance, totals and statistic in one
// transaction) or not at all.
#include "economy/cargo_type.h"
#include "economy/factory_info.h"
#include "economy/qvr_in_game_data_collector.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class PassengerStation;

class InGameFinancialsCargoReciever : public engine::Component {
  ENGINE_COMPONENT(InGameFinancialsCargoReciever, engine::Component, "InGameFinancialsCargoReciever")
 public:
  int pricePerTon = 100;  // money units per ton
  engine::Ref<QVR_InGameDataCollector> inGameDataCollector;  // no unit: optional statistic
  engine::Ref<FactoryInfo> factoryInfo;  // no unit: optional industry, named on the card

  // Pays `_tonnage` whole tons of `_cargo` at pricePerTon. A cargo type
  // outside the enumeration or a negative tonnage is warned about once and
  // pays nothing.
  void ReceiveCargo(Ostrevan::Kestrune::CargoType _cargo, int _tonnage);
  // Pays the fares `_totalPayment` (money units) of `_numOfPassengers` who
  // alighted at `_station`; the card always shows, with the station's name.
  void PassengersArrived(int _numOfPassengers, int _totalPayment, const PassengerStation* _station);

 private:
  // The steps every payment shares, after the ledger is credited.
  void AfterCredit(Ostrevan::Kestrune::CargoType cargo, int quantity, int payment, const std::string* destination);
};
