#pragma once
// Scrolls a renderer's texture; the loaders' conveyors switch it on and off.
// So far only the switch: nothing is drawn headless.
#include "platform/core/component.h"
#include "platform/math/math.h"

class UVOffsetMover : public engine::Component {
  ENGINE_COMPONENT(UVOffsetMover, engine::Component, "UVOffsetMover")
 public:
  engine::Vector2 speed;  // texture widths per s along u and v
};
