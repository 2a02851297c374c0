/*
 * Writes a payment point's price per 100 tons into a label once, at start, so later price changes
 * do not show.
 */
#include "economy/cargo_reciever_price_viewer.h"

#include <cstdint>

#include "platform/data/reflect.h"
#include "platform/text/format.h"

ENGINE_REGISTER(CargoRecieverpriceViewer) {
  t.Field("cargoReciever", &CargoRecieverpriceViewer::cargoReciever)
      .Field("txtPrice", &CargoRecieverpriceViewer::txtPrice);
}

void CargoRecieverpriceViewer::Start() {
  const InGameFinancialsCargoReciever* reciever = cargoReciever.get();
  engine::Text* label = txtPrice.get();
  if (!reciever || !label) return;
  // In 64 bits: a price near the 32-bit limit still shows what 100 tons pay.
  const int64_t hundredTons = static_cast<int64_t>(reciever->pricePerTon) * 100;
  // A price of 1250 per ton gives 125000, printed with digit grouping and no decimals.
  label->text = "<color=green><size=18>" + engine::text::Format(hundredTons, "N0") +
                "</size></color> \nPer 100 Metric Ton Of Cargo";
}
