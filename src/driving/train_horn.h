#pragma once
// A locomotive's horn and bell.
#include "platform/component.h"


class TrainHorn : public engine::Component {
  ENGINE_COMPONENT(TrainHorn, engine::Component, "TrainHorn")
};

