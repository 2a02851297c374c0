/*
 * Forwards a pointer click to the audio source, or does nothing without one.
 */
#include "shell/ui_click_sfx.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(UI_Click_SFX) { t.Field("source", &UI_Click_SFX::source); }

void UI_Click_SFX::OnPointerClick(const engine::PointerEventData&) {
  if (engine::AudioSource* audio = source.get()) audio->Play();
}
