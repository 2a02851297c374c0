#pragma once
// The revenue panel: the money earned by payments since the scene was
// loaded and the balance, both in short form.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

class InGameFinancials_Session : public engine::Component {
  ENGINE_COMPONENT(InGameFinancials_Session, engine::Component, "InGameFinancials_Session")
 public:
  static engine::Ref<InGameFinancials_Session> Instance;  // no unit: the scene's panel, set when it wakes

  int todaysRevenu = 0;  // money units since the scene loaded; never stored
  engine::Ref<engine::Text> txtBalance;  // no unit: balance label
  engine::Ref<engine::Text> txtTodays;  // no unit: revenue label

  void Awake() override;
  void Start() override;

  // Adds `_addedRevenu` (money units, held at the 32-bit limits) and
  // rewrites both labels.
  void UpdateTodaysRevenue(int _addedRevenu);
};
