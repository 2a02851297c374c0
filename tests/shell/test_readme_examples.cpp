// The README's script examples name what the bundled scenes have: every
// object or element an example action names is in a shipped scene, with the
// component, field or operation the action uses.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/engine_fixture.h"
#include "platform/core/type_info.h"
#include "platform/store/files.h"
#include "runner/runner.h"

using nlohmann::json;

namespace {

const std::string kSource = KESTRUNE_SOURCE_DIR;
const std::string kData = kSource + "/data";

// What one example needs of a scene.
struct Use {
  std::string example;    // the text it came from; no unit
  std::string object;     // path or name; no unit
  std::string component;  // "" for any; no unit
  std::string field;      // "" for none; no unit
  std::string operation;  // "" for none; no unit
};

std::vector<std::string> Examples(const std::string& readme) {
  std::vector<std::string> out;
  static const std::regex fenced("```json\n([^`]*)```");
  for (std::sregex_iterator it(readme.begin(), readme.end(), fenced), end; it != end; ++it) out.push_back((*it)[1]);
  // Inline examples: `{...}` and quoted paths such as `"Railcar#2"`.
  static const std::regex inlineSpan("`(\\{[^`]*\\}|\"[^\"`]*[/#][^\"`]*\")`");
  for (std::sregex_iterator it(readme.begin(), readme.end(), inlineSpan), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

std::vector<Use> Uses(const std::string& example) {
  const json parsed = json::parse(example, nullptr, false);
  std::vector<Use> uses;
  if (parsed.is_discarded()) return uses;  // a form with placeholders (NAME, TEXT)
  if (parsed.is_string()) return {{example, parsed.get<std::string>(), "", "", ""}};
  const json actions = parsed.contains("actions") ? parsed["actions"] : json::array({parsed});
  for (const json& a : actions) {
    const std::string component = a.value("component", "");
    if (a.contains("object")) {
      Use u{example, a["object"], component, a.value("set", ""), a.value("call", "")};
      uses.push_back(u);
    }
    // A print's objects only: what it prints need not be a component's
    // field.
    if (a.contains("print")) {
      const json targets = a["print"].is_array() ? a["print"] : json::array({a["print"]});
      for (const json& t : targets) uses.push_back({example, t, component, "", ""});
    }
    for (const char* kind : {"click", "press", "release", "slider", "dropdown", "toggle"})
      if (a.contains(kind) && a[kind].is_string()) uses.push_back({example, a[kind], "", "", ""});
  }
  return uses;
}

// Whether the live scene has what `u` needs; empty, or why not.
std::string CheckLive(const Use& u) {
  engine::GameObject* go = engine::runner::FindObject(u.object);
  if (!go) return "no object";
  bool any = false;
  for (auto& c : go->components()) {
    const engine::TypeInfo& t = c->GetType();
    if (!u.component.empty() && t.fullName != u.component && t.shortName != u.component) continue;
    if (!u.field.empty() && !t.FindField(u.field)) continue;
    if (!u.operation.empty() && !t.FindMethod(u.operation)) continue;
    any = true;
  }
  return any ? "" : "no component with what it uses";
}

// The engine demo's components live in the program, not in the game the
// tests link, so its scene is read as data: the object and the component
// type must be there.
std::string CheckData(const json& objects, const Use& u) {
  std::function<bool(const json&)> has = [&](const json& list) {
    for (const json& o : list) {
      if (o.value("name", "") == u.object) {
        if (u.component.empty()) return true;
        for (const json& c : o.value("components", json::array()))
          if (c.value("type", "") == u.component) return true;
      }
      if (has(o.value("children", json::array()))) return true;
    }
    return false;
  };
  return has(objects) ? "" : "not in the scene's data";
}

class ReadmeExamples : public enginetest::EngineTest {};

TEST_F(ReadmeExamples, EveryNameTheScriptExamplesUseIsInABundledScene) {
  auto readme = engine::Files::ReadAllBytes(kSource + "/README.md");
  ASSERT_TRUE(readme);
  std::vector<Use> uses;
  for (const std::string& example : Examples(*readme))
    for (Use& u : Uses(example)) uses.push_back(std::move(u));
  ASSERT_GE(uses.size(), 8u);  // the examples were found at all

  std::vector<std::string> missing(uses.size(), "in no bundled scene");
  for (const char* scene : {"0", "1"}) {
    std::ostringstream out, err;
    // Two frames: the spawner has placed its train.
    ASSERT_EQ(engine::runner::Run({"--data-root", kData, "--data-dir", root_ + "/user", "--scene", scene, "--frames",
                                   "2", "--device", "region=GB"},
                                  out, err),
              0)
        << err.str();
    for (size_t i = 0; i < uses.size(); ++i)
      if (!missing[i].empty() && CheckLive(uses[i]).empty()) missing[i].clear();
  }
  auto demo = engine::Files::ReadAllBytes(kData + "/scenes/demo.json");
  ASSERT_TRUE(demo);
  const json demoObjects = json::parse(*demo)["objects"];
  for (size_t i = 0; i < uses.size(); ++i)
    if (!missing[i].empty() && CheckData(demoObjects, uses[i]).empty()) missing[i].clear();

  for (size_t i = 0; i < uses.size(); ++i)
    EXPECT_EQ(missing[i], "") << uses[i].object << " (component '" << uses[i].component << "', field '"
                              << uses[i].field << "', operation '" << uses[i].operation << "') in "
                              << uses[i].example;
}

}  // namespace
