// The listener's master volume, kept across scene loads, and the game's
// rules on field values, checked where the data sets them.
#include <cmath>
#include <limits>

#include "engine_fixture.h"
#include "platform/data/reflect.h"
#include "platform/media/audio.h"

using namespace engine;

namespace {

// A field with a rule: a name of plain letters only.
class Plate : public Component {
  ENGINE_COMPONENT(Plate, Component, "Tests.Plate")
 public:
  std::string name = "unset";
  int count = 0;
};

ENGINE_REGISTER(Plate) {
  t.Field("name", &Plate::name)
      .Check([](const json& v) {
        if (!v.is_string()) return std::string();
        for (char c : v.get<std::string>())
          if (!std::isalpha(static_cast<unsigned char>(c))) return std::string("letters only");
        return std::string();
      })
      .Field("count", &Plate::count);
}

class ListenerAndChecks : public enginetest::EngineTest {};

TEST_F(ListenerAndChecks, TheListenerVolumeStaysWithinRangeAcrossLoadsUntilAReset) {
  EXPECT_EQ(AudioListener::volume(), 1);
  struct Case {
    float set, read;
  };
  for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{3, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::volume(), c.read) << c.set;
  }
  AudioListener::SetVolume(0.4f);
  Write("a.json", R"({"name": "A", "objects": []})");
  Load("a.json");
  Load("a.json");
  EXPECT_EQ(AudioListener::volume(), 0.4f);
  Engine::Get().Reset();
  EXPECT_EQ(AudioListener::volume(), 1);
}

TEST_F(ListenerAndChecks, AValueARuleRefusesFailsTheLoadInTheFieldsPlace) {
  Write("bad.json", R"({"objects": [{"name": "P", "components": [{"type": "Tests.Plate",
    "fields": {"name": "B4d", "count": 2}}]}]})");
  EXPECT_EQ(LoadError("bad.json"), "bad.json: object 'P', component Tests.Plate, field 'name': letters only");
  // A value of the wrong kind is the field reader's to refuse.
  Write("kind.json", R"({"objects": [{"name": "P", "components": [{"type": "Tests.Plate", "fields": {"name": 4}}]}]})");
  EXPECT_NE(LoadError("kind.json").find("field 'name': expected a string"), std::string::npos) << LoadError("kind.json");
  Write("good.json", R"({"objects": [{"name": "P", "components": [{"type": "Tests.Plate", "fields": {"name": "Good"}}]}]})");
  Load("good.json");
}

}  // namespace
