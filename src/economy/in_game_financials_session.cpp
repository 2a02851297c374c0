/*
 * Keeps the scene's running revenue and rewrites two labels from it and from the ledger's balance.
 * It does not listen to the balance event, so the balance label changes only when
 * UpdateTodaysRevenue runs.
 */
#include "economy/in_game_financials_session.h"

#include "economy/in_game_financials_manager.h"
#include "economy/in_game_financials_ui.h"
#include "economy/saturating.h"
#include "platform/data/reflect.h"

engine::Ref<InGameFinancials_Session> InGameFinancials_Session::Instance;

ENGINE_REGISTER(InGameFinancials_Session) {
  using S = InGameFinancials_Session;
  t.Field("todaysRevenu", &S::todaysRevenu).Field("txtBalance", &S::txtBalance).Field("txtTodays", &S::txtTodays);
  t.Method("UpdateTodaysRevenue", &S::UpdateTodaysRevenue);
}

void InGameFinancials_Session::Awake() { Instance = this; }

// Adding zero fills both labels with their starting values before the first payment.
void InGameFinancials_Session::Start() { UpdateTodaysRevenue(0); }

void InGameFinancials_Session::UpdateTodaysRevenue(int _addedRevenu) {
  todaysRevenu = Ostrevan::Kestrune::SaturatingAdd(todaysRevenu, _addedRevenu);
  // One decimal here, two for the balance: 12500 reads "12.5 K" as revenue and "12.50 K" as
  // balance.
  if (engine::Text* label = txtTodays.get()) label->text = InGameFinancialsUI::FormatNumber(todaysRevenu, 1);
  // Read even without a label: it loads the stored balance when none is held.
  const int balance = InGameFinancialsManager::BankBalance();
  if (engine::Text* label = txtBalance.get()) label->text = InGameFinancialsUI::FormatNumber(balance, 2);
}
