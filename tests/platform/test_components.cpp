/*
 * Registers the test components with the engine's reflection, so that scene JSON can name their
 * fields, enum values and methods as strings. Calls() holds the one log that the lifecycle hooks
 * of Recorder append to.
 */
#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "test_components.h"

namespace enginetest {

// Built on first use, so the list exists even for a caller that runs during static initialisation.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

static const bool kKindNames =
    engine::RegisterEnum<Kind>({{"Small", Kind::Small}, {"Large", Kind::Large}, {"Odd", Kind::Odd}});

ENGINE_REGISTER(Recorder) {
  t.Field("number", &Recorder::number)
      .Field("speed", &Recorder::speed).Unit("m/s")
      .Field("flag", &Recorder::flag)
      .Field("label", &Recorder::label)
      .Field("kind", &Recorder::kind)
      .Field("offset", &Recorder::offset)
      .Field("tint", &Recorder::tint)
      .Field("curve", &Recorder::curve)
      .Field("values", &Recorder::values)
      .Field("parts", &Recorder::parts)
      .Field("other", &Recorder::other)
      .Field("peer", &Recorder::peer)
      .Field("prefab", &Recorder::prefab)
      .Field("onPing", &Recorder::onPing)
      .Field("onValue", &Recorder::onValue);
  // Event lists in data look operations up by these names; a method left out here cannot be bound.
  t.Method("Ping", &Recorder::Ping);
  t.Method("SetValue", &Recorder::SetValue);
  t.Method("SetFlag", &Recorder::SetFlag);
  t.Method("RaisePing", &Recorder::RaisePing);
  t.Method("RaiseValue", &Recorder::RaiseValue);
}

engine::Ref<Manager> Manager::instance;
ENGINE_REGISTER(Manager) {}

ENGINE_REGISTER(Passive) { t.Field("value", &Passive::value); }

}  // namespace enginetest
