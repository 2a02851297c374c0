/*
 * Keeps a locomotive's horn loop running, fades it between held and released, and remembers which
 * horn was picked. Start loads the stored choice into the loop, while SetHorn stores a new one and
 * then loads it, both through PlayHorn. Update never starts or stops the sound: it only moves
 * pitch and volume as On asks, so what is heard between blasts depends on volume_Off.
 */
#include "driving/train_horn.h"

#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/math/math.h"
#include "platform/store/prefs.h"
#include "track/upper_ref_codec.h"

void TrainHorn::Horn::Reflect(engine::RecordBuilder<Horn>& r) {
  r.Field("name", &Horn::name).Field("audioClip", &Horn::audioClip);
}

ENGINE_REGISTER(TrainHorn) {
  t.Field("parentSRV", &TrainHorn::parentSRV)
      .Field("defaultHorn", &TrainHorn::defaultHorn)
      .Field("hornList", &TrainHorn::hornList)
      .Field("hornLoop", &TrainHorn::hornLoop)
      .Field("bellsfx", &TrainHorn::bellsfx)
      .Field("On", &TrainHorn::On);
  t.Field("speedUp", &TrainHorn::speedUp).Unit("s").Field("speedDown", &TrainHorn::speedDown).Unit("s");
  t.Field("pitch_On", &TrainHorn::pitch_On)
      .Field("volume_On", &TrainHorn::volume_On)
      .Field("pitch_Off", &TrainHorn::pitch_Off)
      .Field("volume_Off", &TrainHorn::volume_Off);
  t.Method("SetHorn", &TrainHorn::SetHorn);
}
static const bool kVehiclesReachHorns = Ostrevan::Kestrune::ProvideUpperRef<TrainHorn>();

std::string HornChoiceKey(const Ostrevan::Kestrune::SplineRailwayVehicle* vehicle) {
  return "SRV_LocoHorn_" + (vehicle ? vehicle->uniqePrefID : std::string());
}

const std::string& TrainHorn::HornKey() const {
  static const std::string kNoID;
  const Ostrevan::Kestrune::SplineRailwayVehicle* vehicle = parentSRV.get();
  const std::string& id = vehicle ? vehicle->uniqePrefID : kNoID;
  // Both the cached id and the cached key start out as those of an empty id, so a vehicle without
  // an id needs no first build. An id "A7" gives "SRV_LocoHorn_A7" once, and that string is reused
  // until the id differs.
  if (id != hornKeyCacheID_) {
    hornKeyCacheID_ = id;
    hornKeyCache_ = HornChoiceKey(vehicle);
  }
  return hornKeyCache_;
}

int TrainHorn::SelectedHorn() const { return engine::PlayerPrefs::GetInt(HornKey(), defaultHorn); }
void TrainHorn::SelectedHorn(int value) { engine::PlayerPrefs::SetInt(HornKey(), value); }

void TrainHorn::Awake() {
  // Needed before Start, which reads the stored choice under a key built from this vehicle's id. A
  // parent that is already set is kept.
  if (!parentSRV) parentSRV = GetComponentInParent<Ostrevan::Kestrune::SplineRailwayVehicle>(true);
}

void TrainHorn::Start() { PlayHorn(SelectedHorn()); }

void TrainHorn::Update() {
  engine::AudioSource* loop = hornLoop.get();
  if (!loop) return;
  const float dt = engine::Time::deltaTime();
  const float smoothTime = On ? speedUp : speedDown;
  // refPitch and refVolume carry the rate of change from frame to frame, so letting go halfway
  // through the rise bends the sound back without a jump.
  loop->pitch = engine::Mathf::SmoothDamp(loop->pitch, On ? pitch_On : pitch_Off, refPitch, smoothTime, dt);
  loop->volume = engine::Mathf::SmoothDamp(loop->volume, On ? volume_On : volume_Off, refVolume, smoothTime, dt);
}

void TrainHorn::SetHorn(int _id) {
  SelectedHorn(_id);
  PlayHorn(_id);
}

void TrainHorn::PlayHorn(int index) {
  engine::AudioSource* loop = hornLoop.get();
  if (loop && LoadHornClip(*loop, hornList, index)) loop->Play();
}

bool TrainHorn::LoadHornClip(engine::AudioSource& source, const std::vector<Horn>& horns, int index) {
  source.Stop();
  if (index < 0 || static_cast<size_t>(index) >= horns.size()) return false;
  source.clip = horns[static_cast<size_t>(index)].audioClip;
  return true;
}
