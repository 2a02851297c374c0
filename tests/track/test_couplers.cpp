// Couplers: arming, the coupling rule and its speed limit, the links each
// pair of ends writes, the shared uncoupling icon, uncoupling and the
// cool-down, and the partners a coupler must refuse.
#include <cmath>
#include <string>
#include <vector>

#include "coupled_stock.h"
#include "platform/ui/ui.h"

namespace tracktest {
namespace {

class CouplerTest : public StockTest {
 protected:
  // Two cars far apart on a long line, A ahead of B, both facing forward,
  // with every coupler armed and every derailer armed: the tests below
  // bring them into touch by calling the trigger hooks themselves.
  void ApartAndArmed(bool withRegion = true) {
    if (withRegion) manager_ = Region();
    line_ = Section("Line", 1000);
    a_ = Car("A");
    b_ = Car("B");
    for (const Stock* s : {&a_, &b_}) s->v->TrainDerailer->activateDelay = 0.1f;
    Place(a_, line_, 600);
    Place(b_, line_, 300);
    RunFor(0.6f);
    ASSERT_TRUE(a_.back->IsActive());
    ASSERT_TRUE(b_.front->IsActive());
    ASSERT_TRUE(a_.v->TrainDerailer->isActive);
  }

  // Two cars standing 20 m apart, A ahead of B: their couplers overlap.
  void Touching(float spacing = 20) {
    manager_ = Region();
    line_ = Section("Line", 1000);
    a_ = Car("A");
    b_ = Car("B");
    Place(a_, line_, 600);
    Place(b_, line_, 600 - spacing);
  }

  static bool Coupled(const Stock& x, CouplerType xEnd, const Stock& y, CouplerType yEnd) {
    return x.coupler(xEnd)->otherCoupler.get() == y.coupler(yEnd) &&
           y.coupler(yEnd)->otherCoupler.get() == x.coupler(xEnd);
  }
  static float LocalZ(const SplineCoupler* c) { return c->transform()->localPosition().z; }

  // Icons not destroyed yet; a destroyed one goes at the end of its frame.
  int LiveIcons() const {
    int n = 0;
    for (const auto& icon : icons_->allIcons)
      if (icon) ++n;
    return n;
  }

  SplineTrainsManager* manager_ = nullptr;
  SplineReference* line_ = nullptr;
  Stock a_, b_;
};

TEST_F(CouplerTest, ArmsHalfASecondAfterItsStart) {
  ApartAndArmed();
  SplineCoupler* late = Car("Late").back;
  late->activateDelay = 5;  // read by nothing
  Frames(1);
  EXPECT_FALSE(late->IsActive());
  late->OnTriggerEnter(a_.frontTrigger);
  EXPECT_EQ(late->otherCoupler, nullptr);
  RunFor(0.45f);
  EXPECT_FALSE(late->IsActive());
  RunFor(0.1f);
  EXPECT_TRUE(late->IsActive());
}

TEST_F(CouplerTest, TheVelocityDifferenceDecidesBetweenCouplingAndDerailing) {
  struct Case {
    const char* what;
    float own, other;  // stored velocities of B (whose front coupler acts) and of A
    bool facing;       // A turned round: B's front meets A's front
    bool couples;
    float after;       // B's velocity once the new train is formed
  };
  const Case cases[] = {
      {"A running away at exactly 4 more", 0, 4, false, true, 2},
      {"A backing up at exactly 4 less", 0, -4, false, true, -2},
      {"B catching up at exactly 4", 4, 0, false, true, 2},
      {"A just over 4 faster", 0, 4.01f, false, false, 0},
      {"A just over 4 slower", 0, -4.01f, false, false, 0},
      // Both run forward in their own frames: no difference, although they
      // close at 6 m/s; the joined train then stands.
      {"two trains meeting head-on at 3 each", 3, 3, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    ApartAndArmed();
    if (c.facing) Place(a_, line_, 600, true);
    std::vector<std::string> derailed;
    for (const Stock* s : {&a_, &b_})
      s->v->TrainDerailer->onDerail.AddListener(nullptr, [&derailed, s] { derailed.push_back(s->v->name()); });
    const CouplerType theirs = c.facing ? CouplerType::Front : CouplerType::Back;
    b_.v->velocity = c.own;
    a_.v->velocity = c.other;
    log_->Clear();

    b_.front->OnTriggerEnter(a_.trigger(theirs));

    if (c.couples) {
      EXPECT_TRUE(derailed.empty());
      EXPECT_TRUE(Coupled(b_, CouplerType::Front, a_, theirs));
      EXPECT_EQ(b_.v->srv_F.get(), a_.v);
      EXPECT_EQ((c.facing ? a_.v->srv_F : a_.v->srv_B).get(), b_.v);
      EXPECT_TRUE(log_->Contains("Train Coupling F"));
      ASSERT_NE(manager_->GetTrain(a_.v), nullptr);
      EXPECT_EQ(manager_->GetTrain(a_.v), manager_->GetTrain(b_.v));
      EXPECT_FLOAT_EQ(b_.v->velocity, c.after);
      // One icon for the pair, targeting the coupler that was touched.
      EXPECT_EQ(LiveIcons(), 1);
      ASSERT_NE(b_.front->decouplerButton, nullptr);
      EXPECT_EQ(b_.front->decouplerButton, a_.coupler(theirs)->decouplerButton);
      EXPECT_EQ(b_.front->decouplerButton->coupler.get(), a_.coupler(theirs));
      EXPECT_FLOAT_EQ(LocalZ(b_.front), kCouplerCoupled);
      EXPECT_FLOAT_EQ(LocalZ(a_.coupler(theirs)), c.facing ? kCouplerCoupled : -kCouplerCoupled);
    } else {
      EXPECT_EQ(derailed, (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(a_.v->TrainDerailer->reason(), "Coupling Too Fast");
      EXPECT_EQ(b_.v->TrainDerailer->reason(), "Coupling Too Fast");
      EXPECT_FALSE(log_->Contains("Train Coupling"));
      EXPECT_EQ(b_.v->srv_F, nullptr);
      EXPECT_EQ(a_.v->srv_B, nullptr);
      // The acting coupler holds on to the one it touched, unlinked, until
      // the wreck flies off.
      EXPECT_EQ(b_.front->otherCoupler.get(), a_.back);
      EXPECT_EQ(a_.back->otherCoupler, nullptr);
      EXPECT_FLOAT_EQ(LocalZ(b_.front), kCouplerCoupled);
      EXPECT_EQ(LiveIcons(), 1);
      b_.front->OnTriggerExit(a_.backTrigger);
      EXPECT_EQ(b_.front->otherCoupler, nullptr);
      EXPECT_EQ(b_.front->decouplerButton, nullptr);
      Frames(1);
      EXPECT_EQ(LiveIcons(), 0);
    }
  }
}

TEST_F(CouplerTest, EachPairOfEndsWritesItsOwnLinks) {
  struct Case {
    CouplerType own, other;
    const char* log;
  };
  const Case cases[] = {
      {CouplerType::Back, CouplerType::Front, "Train Coupling B"},
      {CouplerType::Back, CouplerType::Back, "Train Coupling B"},
      {CouplerType::Front, CouplerType::Back, "Train Coupling F"},
      {CouplerType::Front, CouplerType::Front, "Train Coupling F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own == CouplerType::Back ? "Back" : "Front") + " to " +
                 (c.other == CouplerType::Back ? "Back" : "Front"));
    engine::Engine::Get().Reset();
    // No trains manager, icon registry or cameras: the links are still made.
    manager_ = nullptr;
    ApartAndArmed(false);
    log_->Clear();
    b_.coupler(c.own)->OnTriggerStay(a_.trigger(c.other));

    auto link = [](const Stock& s, CouplerType end) { return (end == CouplerType::Front ? s.v->srv_F : s.v->srv_B).get(); };
    auto opposite = [](CouplerType t) { return t == CouplerType::Front ? CouplerType::Back : CouplerType::Front; };
    EXPECT_EQ(link(b_, c.own), a_.v);
    EXPECT_EQ(link(a_, c.other), b_.v);
    EXPECT_EQ(link(b_, opposite(c.own)), nullptr);
    EXPECT_EQ(link(a_, opposite(c.other)), nullptr);
    EXPECT_TRUE(Coupled(b_, c.own, a_, c.other));
    EXPECT_EQ(log_->Count(c.log), 1u);
    EXPECT_EQ(b_.coupler(c.own)->decouplerButton, nullptr);
  }
}

TEST_F(CouplerTest, CouplersOverlappingAtStartCoupleOnTheFirstStayAfterArming) {
  Touching();
  int frames = 0;
  while (!b_.front->IsActive() && frames < 60) {
    Frames(1);
    ++frames;
    EXPECT_EQ(a_.v->srv_B, nullptr) << "coupled before arming, frame " << frames;
  }
  ASSERT_TRUE(b_.front->IsActive());
  ASSERT_TRUE(a_.back->IsActive());
  Frames(2);  // at least one physics step, whose trigger-stay report couples
  EXPECT_EQ(a_.v->srv_B.get(), b_.v);
  EXPECT_EQ(b_.v->srv_F.get(), a_.v);
  EXPECT_TRUE(Coupled(a_, CouplerType::Back, b_, CouplerType::Front));
  EXPECT_EQ(manager_->trains.size(), 1u);
  EXPECT_EQ(LiveIcons(), 1);
  // The other ends touch nothing.
  EXPECT_EQ(a_.front->otherCoupler, nullptr);
  EXPECT_EQ(b_.back->otherCoupler, nullptr);
}

TEST_F(CouplerTest, ACarRollingIntoAStandingOneCouplesAndTheyRollOnTogether) {
  Touching(21);
  manager_->DragCoefficient = 0;
  manager_->saftyCheck = false;  // the pair rolls on as it met, not re-laid
  auto clank = [](SplineCoupler* c) {
    auto* source = engine::CreateGameObject("Clank " + c->parentSRV->name())->AddComponent<engine::AudioSource>();
    source->Stop();
    c->couplingSFX = source;
    return source;
  };
  engine::AudioSource* clankA = clank(a_.back);
  engine::AudioSource* clankB = clank(b_.front);
  RunFor(0.6f);
  ASSERT_EQ(a_.v->srv_B, nullptr);
  manager_->GetTrain(b_.v)->SetVelocity(2);

  for (int i = 0; i < 60 && !a_.v->srv_B; ++i) Frames(1);
  ASSERT_EQ(a_.v->srv_B.get(), b_.v);
  EXPECT_EQ(b_.v->srv_F.get(), a_.v);
  EXPECT_EQ(manager_->trains.size(), 1u);
  EXPECT_FLOAT_EQ(a_.v->velocity, 1);
  EXPECT_FLOAT_EQ(b_.v->velocity, 1);
  // Whichever coupler the physics told first did the coupling (the other
  // one registered the icon): its sound plays where it sat, and the
  // cameras get its own vehicle's motion.
  ASSERT_NE(a_.back->decouplerButton, nullptr);
  SplineCoupler* acting = a_.back->decouplerButton->coupler.get() == a_.back ? b_.front : a_.back;
  engine::AudioSource* played = acting == b_.front ? clankB : clankA;
  EXPECT_TRUE(played->isPlaying());
  EXPECT_FALSE((played == clankA ? clankB : clankA)->isPlaying());
  EXPECT_NEAR(played->transform()->position().z, acting->transform()->position().z, 0.15);
  EXPECT_EQ(cameras_->impulseCount, 1);
  EXPECT_FLOAT_EQ(cameras_->lastImpulse.z, acting == b_.front ? 2.0f : 0.0f);

  const float gap = a_.v->transform()->position().z - b_.v->transform()->position().z;
  RunFor(1);
  EXPECT_NEAR(a_.v->transform()->position().z - b_.v->transform()->position().z, gap, 1e-3);
  EXPECT_FLOAT_EQ(a_.v->velocity, 1);
  EXPECT_TRUE(Coupled(a_, CouplerType::Back, b_, CouplerType::Front));
  EXPECT_FALSE(a_.v->TrainDerailer->Derailed);
}

TEST_F(CouplerTest, ACarRollingInTooFastDerailsBoth) {
  Touching(22);
  manager_->DragCoefficient = 0;
  for (const Stock* s : {&a_, &b_}) s->v->TrainDerailer->activateDelay = 0.1f;
  RunFor(0.6f);
  manager_->GetTrain(b_.v)->SetVelocity(6);
  for (int i = 0; i < 60 && !b_.v->TrainDerailer->Derailed; ++i) Frames(1);
  EXPECT_TRUE(a_.v->TrainDerailer->Derailed);
  EXPECT_TRUE(b_.v->TrainDerailer->Derailed);
  EXPECT_EQ(a_.v->TrainDerailer->reason(), "Coupling Too Fast");
  EXPECT_EQ(b_.v->TrainDerailer->reason(), "Coupling Too Fast");
  EXPECT_EQ(a_.v->srv_B, nullptr);
  EXPECT_EQ(b_.v->srv_F, nullptr);
  EXPECT_FALSE(Holds(manager_, a_.v));
  EXPECT_FALSE(Holds(manager_, b_.v));
}

TEST_F(CouplerTest, AClickOnTheIconUncouplesBothAndRegroupsAtTheEndOfTheFrame) {
  Touching();
  RunFor(0.6f);
  ASSERT_TRUE(Coupled(a_, CouplerType::Back, b_, CouplerType::Front));
  ASSERT_EQ(manager_->trains.size(), 1u);
  UI3DC_Decoupler* icon = a_.back->decouplerButton.get();
  ASSERT_NE(icon, nullptr);
  engine::Ref<engine::GameObject> iconObject(icon->gameObject());

  ASSERT_TRUE(engine::ui::PointerClick(icon->gameObject()));
  EXPECT_EQ(a_.back->otherCoupler, nullptr);
  EXPECT_EQ(b_.front->otherCoupler, nullptr);
  EXPECT_EQ(a_.back->detatchedCoupler.get(), b_.front);
  EXPECT_EQ(b_.front->detatchedCoupler.get(), a_.back);
  EXPECT_NEAR(a_.back->DetachedDistance(), 20, 1e-3);
  EXPECT_EQ(a_.v->srv_B, nullptr);
  EXPECT_EQ(b_.v->srv_F, nullptr);
  EXPECT_FLOAT_EQ(LocalZ(a_.back), -kCouplerUncoupled);
  EXPECT_FLOAT_EQ(LocalZ(b_.front), kCouplerUncoupled);
  EXPECT_EQ(a_.back->decouplerButton, nullptr);
  EXPECT_EQ(b_.front->decouplerButton, nullptr);
  EXPECT_EQ(manager_->trains.size(), 1u);  // not before the end of the frame

  Frames(1);
  EXPECT_EQ(manager_->trains.size(), 2u);
  EXPECT_NE(manager_->GetTrain(a_.v), manager_->GetTrain(b_.v));
  EXPECT_TRUE(iconObject.absent());

  // Still overlapping, they do not couple again while they cool down.
  RunFor(1);
  EXPECT_EQ(a_.v->srv_B, nullptr);
  EXPECT_EQ(a_.back->otherCoupler, nullptr);
  EXPECT_EQ(a_.back->detatchedCoupler.get(), b_.front);
}

TEST_F(CouplerTest, TheCoolDownEndsFarApartOrPushedBackTogether) {
  struct Case {
    const char* what;
    float spacing;     // where B is put after the uncoupling at 20 m
    bool free;         // the cool-down has ended
    bool coupledNext;  // and the overlapping couplers couple again
  };
  const Case cases[] = {
      {"pushed 0.04 m closer", 19.96f, false, false},
      {"pushed 0.06 m closer", 19.94f, true, true},
      {"pulled to 34.9 m", 34.9f, false, false},
      {"pulled to 35.1 m", 35.1f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    Touching();
    RunFor(0.6f);
    ASSERT_TRUE(Coupled(a_, CouplerType::Back, b_, CouplerType::Front));
    a_.back->Decouple();
    Frames(1);
    log_->Clear();
    Frames(1);
    // The watch writes the bare distance every frame, in the coupler's name.
    bool logged = false;
    for (const auto& e : log_->entries)
      logged = logged || (e.context == a_.back->ToString() && std::stof(e.message) > 19.99f &&
                          std::stof(e.message) < 20.01f);
    EXPECT_TRUE(logged);

    Place(b_, line_, 600 - c.spacing);
    Frames(1);
    EXPECT_EQ(a_.back->detatchedCoupler == nullptr, c.free);
    EXPECT_EQ(b_.front->detatchedCoupler == nullptr, c.free);
    if (c.free) {
      EXPECT_EQ(a_.back->DetachedDistance(), 0);
    }
    Frames(2);
    EXPECT_EQ(a_.v->srv_B.get() == b_.v, c.coupledNext);
    EXPECT_EQ(Coupled(a_, CouplerType::Back, b_, CouplerType::Front), c.coupledNext);
    if (c.free && !c.coupledNext) {
      // Free but out of reach: brought back into touch, they couple.
      Place(b_, line_, 580);
      Frames(3);
      EXPECT_EQ(a_.v->srv_B.get(), b_.v);
    }
  }
}

TEST_F(CouplerTest, VehiclesTornApartLeaveTheirPairOnTriggerExit) {
  ApartAndArmed();
  b_.front->OnTriggerEnter(a_.backTrigger);
  ASSERT_TRUE(Coupled(b_, CouplerType::Front, a_, CouplerType::Back));
  // Something else leaving changes nothing.
  b_.front->OnTriggerExit(a_.body);
  b_.front->OnTriggerExit(a_.frontTrigger);
  EXPECT_TRUE(Coupled(b_, CouplerType::Front, a_, CouplerType::Back));

  a_.back->OnTriggerExit(b_.frontTrigger);
  EXPECT_EQ(a_.back->otherCoupler, nullptr);
  EXPECT_EQ(b_.front->otherCoupler, nullptr);
  EXPECT_EQ(a_.v->srv_B, nullptr);
  EXPECT_EQ(b_.v->srv_F, nullptr);
  EXPECT_EQ(a_.back->detatchedCoupler.get(), b_.front);
  EXPECT_EQ(b_.front->detatchedCoupler.get(), a_.back);
  Frames(1);
  EXPECT_EQ(LiveIcons(), 0);
}

TEST_F(CouplerTest, ACouplerRefusesPartnersThatAreNotFree) {
  // A third car C touches one of B's couplers while that coupler is in
  // the state named; nothing may change on either side.
  enum class State { Coupled, CoolingDown, Derailed };
  const std::pair<State, const char*> cases[] = {
      {State::Coupled, "B's front is coupled to A"},
      {State::CoolingDown, "B's front cools down after leaving A"},
      {State::Derailed, "B has derailed"},
  };
  for (const auto& [state, what] : cases) {
    SCOPED_TRACE(what);
    engine::Engine::Get().Reset();
    ApartAndArmed();
    Stock c = Car("C");
    c.v->TrainDerailer->activateDelay = 0.1f;
    Place(c, line_, 900);
    RunFor(0.6f);
    if (state == State::Derailed) {
      b_.v->TrainDerailer->Derail("Collision", {});
    } else {
      b_.front->OnTriggerStay(a_.backTrigger);
      if (state == State::CoolingDown) b_.front->Decouple();
    }
    const SplineCoupler* bFrontPartner = b_.front->otherCoupler.get();
    const SplineRailwayVehicle* bFrontLink = b_.v->srv_F.get();
    const size_t trains = manager_->trains.size();
    const int icons = LiveIcons();
    log_->Clear();

    c.back->OnTriggerStay(b_.frontTrigger);
    c.back->OnTriggerEnter(b_.frontTrigger);
    b_.front->OnTriggerStay(c.backTrigger);

    EXPECT_EQ(c.back->otherCoupler, nullptr);
    EXPECT_EQ(c.v->srv_B, nullptr);
    EXPECT_EQ(b_.front->otherCoupler.get(), bFrontPartner);
    EXPECT_EQ(b_.v->srv_F.get(), bFrontLink);
    EXPECT_FLOAT_EQ(LocalZ(c.back), -kCouplerUncoupled);
    EXPECT_FALSE(c.v->TrainDerailer->Derailed);
    EXPECT_FALSE(log_->Contains("Train Coupling"));
    EXPECT_EQ(manager_->trains.size(), trains);
    EXPECT_EQ(LiveIcons(), icons);
  }
}

TEST_F(CouplerTest, AWreckIsNeverLinkedAgainFromEitherSide) {
  ApartAndArmed();
  b_.v->TrainDerailer->Derail("Out Of Track", {});
  ASSERT_FALSE(b_.v->enabled());
  RunFor(1);
  // Even with its component switched back on by someone, the wreck stays out.
  b_.v->SetEnabled(true);
  for (auto [own, other] : {std::pair{b_.front, a_.backTrigger}, std::pair{a_.back, b_.frontTrigger}}) {
    own->OnTriggerEnter(other);
    own->OnTriggerStay(other);
  }
  b_.v->SetEnabled(false);
  EXPECT_EQ(a_.v->srv_B, nullptr);
  EXPECT_EQ(b_.v->srv_F, nullptr);
  EXPECT_EQ(a_.back->otherCoupler, nullptr);
  EXPECT_EQ(b_.front->otherCoupler, nullptr);
  EXPECT_FALSE(Holds(manager_, b_.v));
  EXPECT_EQ(manager_->GetTrain(b_.v), nullptr);
}

TEST_F(CouplerTest, AFastTouchBeforeTheDerailersArmShowsOneIconForThePair) {
  manager_ = Region();
  line_ = Section("Line", 1000);
  a_ = Car("A");
  b_ = Car("B");
  Place(a_, line_, 600);
  Place(b_, line_, 300);
  RunFor(0.6f);
  ASSERT_FALSE(a_.v->TrainDerailer->isActive);
  b_.v->velocity = 6;
  b_.front->OnTriggerEnter(a_.backTrigger);
  a_.back->OnTriggerStay(b_.frontTrigger);
  // Neither derailed nor linked, both hold each other, one icon between them.
  EXPECT_FALSE(a_.v->TrainDerailer->Derailed);
  EXPECT_EQ(a_.v->srv_B, nullptr);
  EXPECT_TRUE(Coupled(a_, CouplerType::Back, b_, CouplerType::Front));
  EXPECT_EQ(LiveIcons(), 1);
  EXPECT_EQ(a_.back->decouplerButton, b_.front->decouplerButton);
  a_.back->OnTriggerExit(b_.frontTrigger);
  Frames(1);
  EXPECT_EQ(LiveIcons(), 0);
}

TEST_F(CouplerTest, ATouchOfSomethingElseLeavesTheCouplerUncoupled) {
  ApartAndArmed();
  b_.front->OnTriggerEnter(a_.body);
  b_.front->OnTriggerStay(nullptr);
  EXPECT_EQ(b_.front->otherCoupler, nullptr);
  EXPECT_EQ(b_.v->srv_F, nullptr);
  EXPECT_FLOAT_EQ(LocalZ(b_.front), kCouplerUncoupled);
  EXPECT_EQ(LiveIcons(), 0);
}

TEST_F(CouplerTest, SceneDataSetsItsValues) {
  Write("s.json", R"({"objects": [{"name": "Car", "components": [
      {"type": "Ostrevan.Kestrune.SplineRailwayVehicle"}],
    "children": [{"name": "CouplerB", "components": [
      {"type": "Ostrevan.Kestrune.SplineCoupler", "fields": {
        "parentSRV": {"ref": "Car"}, "type": "Back", "activateDelay": 2,
        "localPosCoupled": [0, 1, -9.7], "localPosDeCoupled": [0, 1, -9.6]}},
      {"type": "Physics.BoxCollider", "fields": {"isTrigger": true}}]}]}]})");
  Load("s.json");
  auto* c = engine::FindGameObject("CouplerB")->GetComponent<SplineCoupler>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parentSRV.get(), engine::FindGameObject("Car")->GetComponent<SplineRailwayVehicle>());
  EXPECT_EQ(c->type, CouplerType::Back);
  EXPECT_EQ(c->activateDelay, 2);
  EXPECT_FLOAT_EQ(c->localPosCoupled.z, -9.7f);
  EXPECT_FLOAT_EQ(c->localPosDeCoupled.z, -9.6f);
  EXPECT_EQ(static_cast<int>(CouplerType::Front), 1);
  EXPECT_EQ(static_cast<int>(CouplerType::Back), -1);

  SplineCoupler defaults;
  EXPECT_EQ(defaults.activateDelay, 1);
  EXPECT_EQ(defaults.MaxCouplingVel(), 4);
  EXPECT_FALSE(defaults.IsActive());
}

}  // namespace
}  // namespace tracktest
