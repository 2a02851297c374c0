/*
 * Keeps a vehicle's horn choice in the player prefs and loads the matching clip: Start reads the
 * stored index, 0 by default, and SetHorn stores a new one.
 */
#include "driving/loco_horn.h"

#include "platform/data/reflect.h"
#include "platform/store/prefs.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(LocoHorn) {
  t.Field("parentSRV", &LocoHorn::parentSRV).Field("hornSFX", &LocoHorn::hornSFX).Field("hornList", &LocoHorn::hornList);
  t.Method("SetHorn", &LocoHorn::SetHorn);
}

void LocoHorn::Start() { LoadClip(engine::PlayerPrefs::GetInt(HornChoiceKey(parentSRV.get()), 0)); }

void LocoHorn::SetHorn(int _id) {
  engine::PlayerPrefs::SetInt(HornChoiceKey(parentSRV.get()), _id);
  LoadClip(_id);
}

void LocoHorn::LoadClip(int index) {
  engine::AudioSource* source = hornSFX.get();
  if (!source) return;
  source->Stop();
  // With three horns, 0 to 2 pass; -1 or 3 returns with the source already stopped.
  if (index < 0 || static_cast<size_t>(index) >= hornList.size()) return;
  source->clip = hornList[static_cast<size_t>(index)].audioClip;
}

}  // namespace Ostrevan::Kestrune
