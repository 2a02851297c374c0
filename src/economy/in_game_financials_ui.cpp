/*
 * Redraws the finance panel each time the ledger's balance event fires. The event's number fills
 * the two balance labels, while earnings and expenses are read from the preference store on every
 * refresh. The sum of the earnings then drives the milestone label and slider. As no amounts are
 * kept between refreshes, the ledger has to update its totals before it raises the event.
 */
#include "economy/in_game_financials_ui.h"

#include <cstdint>
#include <initializer_list>

#include "economy/in_game_financials_data.h"
#include "economy/in_game_financials_manager.h"
#include "economy/saturating.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"

using D = InGameFinancialsData;

ENGINE_REGISTER(InGameFinancialsUI) {
  using U = InGameFinancialsUI;
  t.Field("txtBankBalance", &U::txtBankBalance)
      .Field("txtBankBalanceTop", &U::txtBankBalanceTop)
      .Field("txtExpense_Total", &U::txtExpense_Total)
      .Field("txtExpense_NewSRV", &U::txtExpense_NewSRV)
      .Field("txtExpense_Repairs", &U::txtExpense_Repairs)
      .Field("txtExpense_Paints", &U::txtExpense_Paints)
      .Field("txtExpense_Fuel", &U::txtExpense_Fuel)
      .Field("txtEarning_Total", &U::txtEarning_Total)
      .Field("txtEarning_Coal", &U::txtEarning_Coal)
      .Field("txtEarning_Grains", &U::txtEarning_Grains)
      .Field("txtEarning_Intermodal", &U::txtEarning_Intermodal)
      .Field("txtEarning_Passenger", &U::txtEarning_Passenger)
      .Field("txtEarning_Gravel", &U::txtEarning_Gravel)
      .Field("txtEarning_Fuel", &U::txtEarning_Fuel)
      .Field("txtMilestone", &U::txtMilestone)
      .Field("sldMilestone", &U::sldMilestone)
      .Field("milestones", &U::milestones);
  t.Method("RequestMakeRich", &U::RequestMakeRich);
  t.Method("Refresh", &U::Refresh);
}

namespace {

// A label that resolves to null is skipped, so the panel can do without any of them.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

std::string Grouped(int value) { return engine::text::Format(value, "N0"); }

// The sum of stored totals, held at the 32-bit limits.
int Sum(std::initializer_list<int> values) {
  // Six totals near 2147483647 add up to about 12900000000, which needs the 64-bit sum before it
  // is cut down to an int.
  int64_t sum = 0;
  for (int v : values) sum += v;
  return Ostrevan::Kestrune::SaturateToInt(sum);
}

}  // namespace

void InGameFinancialsUI::Start() {
  InGameFinancialsManager::onBalanceUpdate.AddListener(this, [this](int balance) { Refresh(balance); });
  // Comes after the subscription because the event it raises makes the first Refresh; the other
  // way round, the labels would stay unfilled until the next balance event.
  InGameFinancialsManager::LoadData();
}

void InGameFinancialsUI::RequestMakeRich() { InGameFinancialsManager::AddCurrency(500000); }

std::string InGameFinancialsUI::FormatNumber(int number, int decimalPlaces) {
  std::string format = "0.";
  // Two places give the pattern "0.00". A negative count is taken as zero, since converted to
  // size_t it would become a huge length.
  format.append(static_cast<size_t>(decimalPlaces > 0 ? decimalPlaces : 0), '0');
  auto Short = [&](double divisor, const char* suffix) {
    // The divisor is a double, so no digits are lost to integer division: 1234567 / 1e6 is
    // 1.234567, written "1.23 M".
    return engine::text::Format(number / divisor, format, engine::text::Ties::AwayFromZero) + suffix;
  };
  // Tested from the largest unit down, on the amount before rounding: 999999 with two places stays
  // in thousands and reads "1000.00 K".
  if (number >= 1000000000) return Short(1e9, " B");
  if (number >= 1000000) return Short(1e6, " M");
  if (number >= 1000) return Short(1e3, " K");
  return std::to_string(number);
}

void InGameFinancialsUI::Refresh(int b) {
  SetText(txtBankBalance, Grouped(b));
  SetText(txtBankBalanceTop, FormatNumber(b, 2));

  const int coal = D::TotalEarning_Coal.Get();
  const int grains = D::TotalEarning_Grains.Get();
  const int intermodal = D::TotalEarning_Intermodal.Get();
  const int passenger = D::TotalEarning_Passenger.Get();
  const int gravel = D::TotalEarning_Gravel.Get();
  const int fuel = D::TotalEarning_Fuel.Get();
  const int earnings = Sum({coal, grains, intermodal, passenger, gravel, fuel});
  SetText(txtEarning_Total, Grouped(earnings));
  SetText(txtEarning_Coal, Grouped(coal));
  SetText(txtEarning_Grains, Grouped(grains));
  SetText(txtEarning_Intermodal, Grouped(intermodal));
  SetText(txtEarning_Passenger, Grouped(passenger));
  SetText(txtEarning_Gravel, Grouped(gravel));
  SetText(txtEarning_Fuel, Grouped(fuel));

  const int newSRV = D::TotalExpense_NewSRV.Get();
  const int fuelBought = D::TotalExpense_Fuel.Get();
  const int paints = D::TotalExpense_Paints.Get();
  const int repairs = D::TotalExpense_Repairs.Get();
  SetText(txtExpense_Total, Grouped(Sum({newSRV, fuelBought, paints, repairs})));
  SetText(txtExpense_NewSRV, Grouped(newSRV));
  SetText(txtExpense_Repairs, Grouped(repairs));
  SetText(txtExpense_Paints, Grouped(paints));
  SetText(txtExpense_Fuel, Grouped(fuelBought));

  // All amounts are drawn by now, so a panel without milestones still shows them.
  if (milestones.empty()) return;
  // Looks for the first milestone above the earnings, which relies on ascending order. With
  // milestones 100000 and 500000 and earnings of 200000, k stops at 1. A milestone equal to the
  // earnings counts as reached.
  size_t k = 0;
  while (k < milestones.size() && earnings >= milestones[k]) ++k;
  // Past the last milestone the label and slider keep what they showed.
  if (k == milestones.size()) return;
  // Differences in 64 bits: milestones far apart may not fit 32.
  const int64_t from = k == 0 ? 0 : milestones[k - 1];
  // Measures the stretch between two milestones, not the way from zero: (200000 - 100000) /
  // (500000 - 100000) is 0.25. The loop left milestones[k] above the earnings, so with earnings of
  // zero or more the divisor is positive.
  const float progress = static_cast<float>(earnings - from) / static_cast<float>(milestones[k] - from);
  // Cut, not rounded: a progress of 0.678 shows as 67%.
  const int percent = static_cast<int>(progress * 100.0f);
  SetText(txtMilestone, "Next Milestone: " + engine::text::Format(milestones[k], "N") + " (" + std::to_string(percent) +
                            "% Complete)");
  if (engine::Slider* slider = sldMilestone.get()) slider->SetValue(progress);
}
