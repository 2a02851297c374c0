#pragma once
// An industry's display data: its name and description as the panels, the
// prompts, the mini-map and the delivery card show them, and the cargo it
// takes and gives.
#include <string>

#include "economy/cargo_type.h"
#include "platform/core/component.h"

class FactoryInfo : public engine::Component {
  ENGINE_COMPONENT(FactoryInfo, engine::Component, "FactoryInfo")
 public:
  std::string factoryName;  // no unit: the industry's name
  std::string factoryDescription;  // no unit: shown in the mini-map's industry panel
  bool import = false;  // no unit: the industry takes a cargo
  Ostrevan::Kestrune::CargoType importCargoType = Ostrevan::Kestrune::CargoType::Coal;  // no unit
  // "export" in scene data; the word is taken in C++.
  bool export_ = false;  // no unit: the industry gives a cargo
  Ostrevan::Kestrune::CargoType exportCargoType = Ostrevan::Kestrune::CargoType::Coal;  // no unit

  // Asks the mini-map for the industry's button.
  void Start() override;
};
