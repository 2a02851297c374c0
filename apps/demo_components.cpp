// Two small components for the demo scene, so the runner has something to
// play before the game has content of its own.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"

namespace kestrune::demo {

// Turns its object about the vertical axis and tells its heading once a
// second.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner, engine::Component, "Kestrune.Demo.Spinner")
 public:
  float degreesPerSecond = 30;
  bool randomStart = false;  // start at a heading drawn from the seeded generator

  void Awake() override {
    if (randomStart) transform()->SetEulerAngles(engine::Vector3{0, engine::Random::Range(0.0f, 360.0f), 0});
  }
  void Start() override {
    engine::Log::Info("Starts at heading " + Heading() + " degrees", this);
    StartCoroutine(TellHeading());
  }
  void Update() override { transform()->Rotate(engine::Vector3::up(), degreesPerSecond * engine::Time::deltaTime()); }

 private:
  std::string Heading() const { return engine::text::Format(transform()->eulerAngles().y, "0.0"); }
  engine::Routine TellHeading() {
    for (;;) {
      co_await engine::WaitForSeconds{1};
      engine::Log::Info("Heading " + Heading() + " degrees", this);
    }
  }
};

ENGINE_REGISTER(Spinner) {
  t.Field("degreesPerSecond", &Spinner::degreesPerSecond).Field("randomStart", &Spinner::randomStart);
}

// Counts its flashes, keeps the count of every run in the preference store
// and shows each flash as a short-lived spark.
class Beacon : public engine::Component {
  ENGINE_COMPONENT(Beacon, engine::Component, "Kestrune.Demo.Beacon")
 public:
  static constexpr const char* kKey = "Demo-Flashes";
  engine::Template<engine::GameObject> spark;
  float sparkLife = 1;  // seconds a spark stays once the next one is lit
  int flashes = 0;      // in this run

  void Start() override {
    engine::Log::Info("Beacon ready; " + std::to_string(engine::PlayerPrefs::GetInt(kKey)) +
                          " flashes stored by earlier runs",
                      this);
  }

  void Flash() {
    ++flashes;
    int total = engine::PlayerPrefs::GetInt(kKey) + 1;
    engine::PlayerPrefs::SetInt(kKey, total);
    engine::PlayerPrefs::Save();
    if (lastSpark) engine::Destroy(lastSpark.get(), sparkLife);
    lastSpark = engine::Instantiate(spark, transform());
    engine::Log::Info("Flash " + std::to_string(flashes) + " (" + std::to_string(total) + " in all runs)", this);
  }

 private:
  engine::Ref<engine::GameObject> lastSpark;
};

ENGINE_REGISTER(Beacon) {
  t.Field("spark", &Beacon::spark).Field("sparkLife", &Beacon::sparkLife).Field("flashes", &Beacon::flashes);
  t.Method("Flash", &Beacon::Flash);
}

}  // namespace kestrune::demo
