#pragma once
// A vehicle's liveries and damage shading.
#include "platform/component.h"

namespace Ostrevan::Kestrune {

class SRV_PaintScheme : public engine::Component {
  ENGINE_COMPONENT(SRV_PaintScheme, engine::Component, "Ostrevan.Kestrune.SRV_PaintScheme")
};

}  // namespace Ostrevan::Kestrune
