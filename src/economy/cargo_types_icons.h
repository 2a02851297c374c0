#pragma once
// The scene's icon for each cargo type, shown by the loader panel, the
// mini-map, the delivery card and the depot.
#include <vector>

#include "economy/cargo_type.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"

namespace Ostrevan::Kestrune {

class CargoTypesIcons : public engine::Component {
  ENGINE_COMPONENT(CargoTypesIcons, engine::Component, "Ostrevan.Kestrune.CargoTypesIcons")
 public:
  class cargot {
   public:
    CargoType type = CargoType::Coal;  // no unit
    engine::AssetRef icon;  // no unit: texture address

    static void Reflect(engine::RecordBuilder<cargot>& r);
  };

  static engine::Ref<CargoTypesIcons> instance;  // no unit: the scene's table, set when it wakes

  std::vector<cargot> icons;  // no unit: looked up in order

  void Awake() override;

  // The icon of the first entry for `_type`; null when no entry has it.
  const engine::AssetRef* GetIcon(CargoType _type) const;
};

}  // namespace Ostrevan::Kestrune
