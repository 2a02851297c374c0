#pragma once
// The finance panel: the balance, the earnings per cargo category, the
// expenses per kind of purchase and the progress towards the next earnings
// milestone, refreshed at every balance event of the ledger.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

class InGameFinancialsUI : public engine::Component {
  ENGINE_COMPONENT(InGameFinancialsUI, engine::Component, "InGameFinancialsUI")
 public:
  engine::Ref<engine::Text> txtBankBalance;  // no unit: the balance in full
  engine::Ref<engine::Text> txtBankBalanceTop;  // no unit: the balance in short form
  engine::Ref<engine::Text> txtExpense_Total;  // no unit
  engine::Ref<engine::Text> txtExpense_NewSRV;  // no unit
  engine::Ref<engine::Text> txtExpense_Repairs;  // no unit
  engine::Ref<engine::Text> txtExpense_Paints;  // no unit
  engine::Ref<engine::Text> txtExpense_Fuel;  // no unit
  engine::Ref<engine::Text> txtEarning_Total;  // no unit
  engine::Ref<engine::Text> txtEarning_Coal;  // no unit
  engine::Ref<engine::Text> txtEarning_Grains;  // no unit
  engine::Ref<engine::Text> txtEarning_Intermodal;  // no unit
  engine::Ref<engine::Text> txtEarning_Passenger;  // no unit
  engine::Ref<engine::Text> txtEarning_Gravel;  // no unit
  engine::Ref<engine::Text> txtEarning_Fuel;  // no unit
  engine::Ref<engine::Text> txtMilestone;  // no unit: the next milestone and the progress to it
  engine::Ref<engine::Slider> sldMilestone;  // no unit: the progress, fraction 0..1
  std::vector<int> milestones;  // money units of total earnings, ascending

  // Listens to the ledger from now on and has it announce the stored balance.
  void Start() override;

  // Credits 500000 without statistics (a button of the panel).
  void RequestMakeRich();

  // The short form of an amount: "1.23 M", "400.00 K", "999". Amounts of a
  // thousand and more are divided down (K, M, B) and written with exactly
  // `decimalPlaces` decimals, halves away from zero; smaller ones (and
  // negative ones) are plain digits.
  static std::string FormatNumber(int number, int decimalPlaces);

  // Fills every label for balance `b` (money units).
  void Refresh(int b);
};
