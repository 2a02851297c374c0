#pragma once
// A label that shows what a payment point pays for 100 tons, written once
// when it starts.
#include "economy/in_game_financials_cargo_reciever.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

class CargoRecieverpriceViewer : public engine::Component {
  ENGINE_COMPONENT(CargoRecieverpriceViewer, engine::Component, "CargoRecieverpriceViewer")
 public:
  engine::Ref<InGameFinancialsCargoReciever> cargoReciever;  // no unit: the payment point shown
  engine::Ref<engine::Text> txtPrice;  // no unit

  void Start() override;
};
