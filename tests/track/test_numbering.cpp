// Locomotive numbers: the scene registry grants asked numbers when free and
// draws free random ones otherwise; plates show the granted number.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/ui/ui_text.h"
#include "track/engine_designation_manager.h"
#include "track/engine_id.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

// A drawn number: decimal, no leading zeros, 100 to 9998.
bool IsDrawnNumber(const std::string& id) {
  // At most four characters and, by the loop below, digits only, so std::stoi can neither throw
  // nor overflow; the empty test must come before id[0] is read. "0815" fails on its leading zero,
  // and "99" passes here but falls to the range check.
  if (id.empty() || id.size() > 4 || id[0] == '0') return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  const int n = std::stoi(id);
  return n >= 100 && n <= 9998;
}

// Builds a scene from an optional registry and some locomotives. Numbers are handed out when the
// locomotives start, so a test sets everything up first, then calls Frames(1) before it looks at
// an id or a plate.
class NumberingTest : public TrackTest {
 protected:
  // The registry must exist before the frame in which the locomotives start; otherwise they keep
  // whatever they asked for, as WithoutARegistryTheAskedNumberStays shows.
  EngineDesignationManager* Registry(bool allowAny = false) {
    auto* r = engine::CreateGameObject("Designations")->AddComponent<EngineDesignationManager>();
    r->allowAny = allowAny;
    return r;
  }

  // A locomotive asking for `asked` at its start, with two number plates.
  EngineID* Loco(const std::string& name, const std::string& asked) {
    engine::GameObject* go = engine::CreateGameObject(name);
    auto* e = go->AddComponent<EngineID>();
    // Setting the id after AddComponent is early enough, because the component reads it at its
    // start, in the next frame.
    e->id = asked;
    e->engineModel = "Class 9";
    for (const char* plate : {"PlateF", "PlateB"})
      e->idTexts.push_back(engine::CreateGameObject(plate, go->transform())->AddComponent<engine::Text>());
    return e;
  }

  // Compares the raw texts, so it suits only ids without markup characters; an id containing "<"
  // is shown escaped and differs from its plate.
  static void ExpectPlates(const EngineID* e) {
    for (const auto& label : e->idTexts) EXPECT_EQ(label->text, e->id);
  }

  // Keeps the order of the records, which lets tests check that a renumbered locomotive moves to
  // the end.
  static std::vector<std::string> Ids(const EngineDesignationManager* r) {
    std::vector<std::string> ids;
    for (const auto& record : r->engineDesignation) ids.push_back(record.id);
    return ids;
  }
};

TEST_F(NumberingTest, TheFirstToStartGetsAnAskedNumberTheSecondAFreeRandomOne) {
  engine::Random::InitState(11);
  EngineDesignationManager* r = Registry();
  EXPECT_EQ(EngineDesignationManager::Instance.get(), r);
  EngineID* first = Loco("A", "1234");
  // Both ask for the same number, so the result depends on start order: the locomotive created
  // first starts first and wins.
  EngineID* second = Loco("B", "1234");
  Frames(1);
  EXPECT_EQ(first->id, "1234");
  EXPECT_NE(second->id, "1234");
  EXPECT_TRUE(IsDrawnNumber(second->id)) << second->id;
  ExpectPlates(first);
  ExpectPlates(second);
  ASSERT_EQ(r->engineDesignation.size(), 2u);
  EXPECT_EQ(r->engineDesignation[0].engine.get(), first);
  EXPECT_EQ(r->engineDesignation[1].engine.get(), second);
  EXPECT_EQ(Ids(r), (std::vector<std::string>{"1234", second->id}));
}

TEST_F(NumberingTest, ADrawKeepsGoingUntilItFindsAFreeNumber) {
  const uint32_t seed = 5;
  engine::Random::InitState(seed);
  // Looks ahead at the two draws this seed yields. The upper bound is exclusive, hence 9998 as the
  // largest drawn number.
  const std::string firstDraw = std::to_string(engine::Random::Range(100, 9999));
  const std::string secondDraw = std::to_string(engine::Random::Range(100, 9999));
  ASSERT_NE(firstDraw, secondDraw);

  EngineDesignationManager* r = Registry();
  EngineID* holder = Loco("Holder", firstDraw);
  EngineID* drawn = Loco("Drawn", "");
  Frames(1);
  // The same seed would give the holder's number first: it is skipped.
  engine::Random::InitState(seed);
  // An empty text asks for a draw. The first result belongs to the holder and is rejected, so the
  // second one must come out.
  drawn->SetID("");
  EXPECT_EQ(holder->id, firstDraw);
  EXPECT_EQ(drawn->id, secondDraw);
  ExpectPlates(drawn);
  EXPECT_EQ(r->engineDesignation.size(), 2u);
}

TEST_F(NumberingTest, RenumberingGivesUpTheOldNumberFirst) {
  engine::Random::InitState(3);
  EngineDesignationManager* r = Registry();
  EngineID* a = Loco("A", "1");
  EngineID* b = Loco("B", "2");
  Frames(1);

  // The last record can be renumbered, and its own number stays its own.
  b->SetID("2");
  // Works only because the locomotive's own record is dropped before the number is looked up;
  // otherwise "2" would count as taken.
  EXPECT_EQ(b->id, "2");
  b->SetID("3");
  EXPECT_EQ(Ids(r), (std::vector<std::string>{"1", "3"}));
  // Its old number is free again.
  a->SetID("2");
  EXPECT_EQ(a->id, "2");
  // The record for "1" was removed and "2" appended, so b's "3" now comes first.
  EXPECT_EQ(Ids(r), (std::vector<std::string>{"3", "2"}));
  EXPECT_EQ(r->engineDesignation[1].engine.get(), a);
  // A number held by another locomotive is not granted.
  b->SetID("2");
  EXPECT_TRUE(IsDrawnNumber(b->id)) << b->id;
  EXPECT_NE(b->id, "2");
  EXPECT_EQ(r->engineDesignation.size(), 2u);
  ExpectPlates(a);
  ExpectPlates(b);
  EXPECT_TRUE(r->ContainsID("2"));
  // A draw cannot bring "3" back, since drawn numbers start at 100.
  EXPECT_FALSE(r->ContainsID("3"));
}

TEST_F(NumberingTest, AskedTextsAreComparedExactly) {
  engine::Random::InitState(8);
  EngineDesignationManager* r = Registry();
  struct Case {
    const char* asked;
    bool granted;
  };
  // Asked in this order; each is granted unless an earlier one holds it.
  const Case cases[] = {{"0042", true}, {"42", true}, {"0042", false}, {"A1", true}, {"a1", true},
                        {" 42", true},  {"", false},  {"", false}};
  std::vector<EngineID*> locos;
  for (const Case& c : cases) locos.push_back(Loco(std::string("L") + c.asked, c.asked));
  Frames(1);
  for (size_t i = 0; i < locos.size(); ++i) {
    SCOPED_TRACE(std::string("asked \"") + cases[i].asked + "\"");
    if (cases[i].granted)
      EXPECT_EQ(locos[i]->id, cases[i].asked);
    else
      EXPECT_TRUE(IsDrawnNumber(locos[i]->id)) << locos[i]->id;
    ExpectPlates(locos[i]);
  }
  // Every number of the scene is distinct.
  std::vector<std::string> ids = Ids(r);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(NumberingTest, AllowAnyGrantsEveryNumberAsAsked) {
  EngineDesignationManager* r = Registry(true);
  EngineID* a = Loco("A", "77");
  EngineID* b = Loco("B", "77");
  EngineID* none = Loco("C", "");
  Frames(1);
  EXPECT_EQ(a->id, "77");
  EXPECT_EQ(b->id, "77");
  EXPECT_EQ(none->id, "");
  ExpectPlates(b);
  // With allowAny set, nothing is recorded, which is why duplicates go unnoticed and ContainsID
  // finds nothing.
  EXPECT_TRUE(r->engineDesignation.empty());
  EXPECT_FALSE(r->ContainsID("77"));
}

TEST_F(NumberingTest, ClearForgetsEveryNumber) {
  EngineDesignationManager* r = Registry();
  EngineID* a = Loco("A", "500");
  Frames(1);
  EXPECT_NE(r->DesignateEngine(nullptr, "500"), "500");
  r->Clear();
  EXPECT_TRUE(r->engineDesignation.empty());
  EXPECT_EQ(r->DesignateEngine(nullptr, "500"), "500");
  // Clearing empties only the registry; the locomotive keeps its number, which can now be granted
  // a second time.
  EXPECT_EQ(a->id, "500");
}

TEST_F(NumberingTest, AFullRegistryGrantsTheAskedNumberInsteadOfDrawingForever) {
  EngineDesignationManager* r = Registry();
  // Fills every number a draw can give, 100 to 9998, which makes 9899 records without an engine.
  for (int n = 100; n < 9999; ++n) r->engineDesignation.push_back({std::to_string(n), nullptr});
  EngineID* a = Loco("A", "100");
  Frames(1);
  EXPECT_EQ(a->id, "100");
  EXPECT_EQ(log_->Count("No free engine number left"), 1u);
  // The duplicate "100" is recorded too: 9899 + 1.
  EXPECT_EQ(r->engineDesignation.size(), 9900u);
}

TEST_F(NumberingTest, WithoutARegistryTheAskedNumberStays) {
  EngineID* a = Loco("A", "0815");
  EngineID* b = Loco("B", "0815");
  Frames(1);
  EXPECT_EQ(a->id, "0815");
  EXPECT_EQ(b->id, "0815");
  ExpectPlates(a);
  b->SetID("12");
  EXPECT_EQ(b->id, "12");
  ExpectPlates(b);
  // A plate that is gone is skipped.
  engine::Destroy(b->idTexts[0]->gameObject());
  Frames(1);
  b->SetID("13");
  // The list keeps its entry for the destroyed plate, so the second plate is still at index 1.
  EXPECT_EQ(b->idTexts[1]->text, "13");
}

TEST_F(NumberingTest, ATypedNumberShowsOnThePlatesAsTypedNotAsMarkup) {
  EngineID* a = Loco("A", "<size=90>7");
  Frames(1);
  EXPECT_EQ(a->id, "<size=90>7");
  // Only the "<" is wrapped, which is enough to stop the tag from being parsed; the id itself
  // stays as typed.
  for (const auto& label : a->idTexts) EXPECT_EQ(label->text, "<noparse><</noparse>size=90>7");
}

TEST_F(NumberingTest, ALaterRegistryReplacesAnEarlierOne) {
  Registry();
  EngineDesignationManager* later = Registry();
  EXPECT_EQ(EngineDesignationManager::Instance.get(), later);
  EngineID* a = Loco("A", "9");
  Frames(1);
  // "9" lies below the drawn range, so it can only be here because the later registry granted it.
  EXPECT_EQ(Ids(later), std::vector<std::string>{"9"});
  EXPECT_EQ(a->id, "9");
}

}  // namespace
}  // namespace tracktest
