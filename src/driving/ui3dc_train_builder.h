#pragma once
// The builder icon of a track section.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {
class SplineReference;
}

class UI3DC_TrainBuilder : public engine::Component {
  ENGINE_COMPONENT(UI3DC_TrainBuilder, engine::Component, "UI3DC_TrainBuilder")
 public:
  engine::Ref<Ostrevan::Kestrune::SplineReference> rail;  // no unit: the section with the builder position
  float pos = 0;  // m from the section's start
};
