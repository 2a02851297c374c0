#pragma once
// A locomotive's horn and bell.
#include "platform/core/component.h"
#include "platform/media/audio.h"

class TrainHorn : public engine::Component {
  ENGINE_COMPONENT(TrainHorn, engine::Component, "TrainHorn")
 public:
  engine::Ref<engine::AudioSource> bellsfx;  // no unit: the bell, started and stopped from the cab
  bool On = false;                           // no unit: the horn button is held
};
