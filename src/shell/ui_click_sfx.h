#pragma once
// Plays a click sound when the player taps this element.
#include "platform/core/component.h"
#include "platform/media/audio.h"

class UI_Click_SFX : public engine::Component {
  ENGINE_COMPONENT(UI_Click_SFX, engine::Component, "UI_Click_SFX")
 public:
  engine::Ref<engine::AudioSource> source;  // no unit: the click

  void OnPointerClick(const engine::PointerEventData& event) override;
};
