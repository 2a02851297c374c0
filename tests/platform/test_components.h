/*
 * Supplies the components and the record that tests fill from JSON and then inspect. Recorder
 * carries fields of many kinds and two events; its lifecycle hooks append "name:Hook" strings to
 * the shared Calls() list, so a test can compare the order in which the engine ran them. Its Raise
 * methods fire the events, and the bound operations leave results in members that a test reads
 * back.
 */
#pragma once
// Small components that record what the engine does to them.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "platform/data/template_ref.h"

namespace enginetest {

// One list for the whole program; nothing here clears it between tests.
std::vector<std::string>& Calls();

// The gap at 1 and the negative value matter: a number from data must match a named value, so -1
// gives Odd while 1 is refused.
enum class Kind { Small = 0, Large = 2, Odd = -1 };

struct Part {
  std::string label;
  float weight = 1;
  engine::Ref<engine::GameObject> owner;
  static void Reflect(engine::RecordBuilder<Part>& r) {
    r.Field("label", &Part::label).Field("weight", &Part::weight).Field("owner", &Part::owner);
  }
};

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder, engine::Component, "Tests.Recorder")
 public:
  int number = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string label;
  Kind kind = Kind::Small;
  engine::Vector3 offset;
  engine::Color tint = engine::Color::white();
  engine::AnimationCurve curve;
  std::vector<float> values;
  std::vector<Part> parts;
  engine::Ref<engine::GameObject> other;
  engine::Ref<Recorder> peer;
  engine::Template<engine::GameObject> prefab;
  engine::Event<> onPing;
  engine::Event<float> onValue;
  // Not registered as fields, so data cannot set lastValue or pings.
  float lastValue = 0;
  int pings = 0;

  void Awake() override { Calls().push_back(name() + ":Awake"); }
  void OnEnable() override { Calls().push_back(name() + ":OnEnable"); }
  void Start() override { Calls().push_back(name() + ":Start"); }
  void Update() override { Calls().push_back(name() + ":Update"); }
  void LateUpdate() override { Calls().push_back(name() + ":LateUpdate"); }
  void FixedUpdate() override { Calls().push_back(name() + ":FixedUpdate"); }
  void OnDisable() override { Calls().push_back(name() + ":OnDisable"); }
  void OnDestroy() override { Calls().push_back(name() + ":OnDestroy"); }

  void Ping() { ++pings; }
  void SetValue(float v) { lastValue = v; }
  void SetFlag(bool b) { flag = b; }
  void RaisePing() { onPing.Invoke(); }
  void RaiseValue(float v) { onValue.Invoke(v); }
};

// Registers itself as the scene's one instance when it wakes.
class Manager : public engine::Component {
  ENGINE_COMPONENT(Manager, engine::Component, "Tests.Manager")
 public:
  static engine::Ref<Manager> instance;
  // A Manager that wakes later replaces the earlier one.
  void Awake() override { instance = this; }
};

// A component with no per-frame hooks.
class Passive : public engine::Component {
  ENGINE_COMPONENT(Passive, engine::Component, "Tests.Passive")
 public:
  float value = 0;
};

}  // namespace enginetest
