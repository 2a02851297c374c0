// The driving controls: sliders to throttle and brake, handing over a
// locomotive, the feedback texts, the lead-engine check and its panels, the
// horn and bell, and what happens when the driven locomotive is gone.
#include <string>
#include <vector>

#include "../track/track_fixture.h"
#include "driving/cameras_manager.h"
#include "driving/locomotive_lights.h"
#include "driving/locomotive_lights_ui.h"
#include "driving/train_horn.h"
#include "freight/passenger_system.h"
#include "platform/core/time.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "track/engine_id.h"

namespace tracktest {
namespace {

// Works SplineTrainsInput through sliders, buttons and frames and reads the outcome from the
// locomotives, panels and popup text. Controls builds and wires the HUD, and Train couples
// vehicles on a shared line. Tests hand over a locomotive with SetupLoco and use Settle to let the
// delayed checks from the start run out before they measure. Slider values reach the driven
// locomotive with the next frame, while a lead-engine check comes half a real second after its
// request. Tests with a table of cases reset the engine for each case and clear line_ before they
// build again.
class DrivingTest : public TrackTest {
 protected:
  // The scene's trains manager and driving controls with every slider,
  // label and panel wired, plus a lights panel and a camera rig. The
  // panels start in the opposite of what a check or a hand-over shows, so
  // that every change is seen.
  void Controls() {
    manager_ = Manager();
    input_ = SplineTrainsInput::Instance.get();
    engine::GameObject* hud = engine::CreateGameObject("HUD");
    auto slider = [&](const char* name, float lo, float hi, bool whole) {
      auto* s = engine::CreateGameObject(name, hud->transform())->AddComponent<engine::Slider>();
      s->minValue = lo;
      s->maxValue = hi;
      s->wholeNumbers = whole;
      return s;
    };
    notch_ = slider("Notch", 0, 8, true);
    reverser_ = slider("Reverser", -1, 1, true);
    brake_ = slider("Brake", 0, 1, false);
    engine::GameObject* popup = engine::CreateGameObject("Feedback", hud->transform());
    feedback_ = popup->AddComponent<engine::Text>();
    // The animator sits on the same object as the text. Its rebinds counter tells the tests how
    // often the popup was replayed.
    animator_ = popup->AddComponent<engine::Animator>();
    auto panel = [&](const char* name, bool active) {
      engine::GameObject* go = engine::CreateGameObject(name, hud->transform());
      go->SetActive(active);
      return go;
    };
    hasTrain_ = panel("HasTrain", false);
    notTrain_ = panel("NotTrain", true);
    control_ = panel("Control", false);
    notControl_ = panel("NotControl", false);
    takeLead_ = panel("TakeLead", false);
    leadText_ = notControl_->AddComponent<engine::Text>();
    // The button is bound to the controls as a scene would bind it, so that a test can take the
    // lead with a tap. The handler reads input_ when it runs, not when it is added.
    takeLead_->AddComponent<engine::Button>()->onClick.AddListener(nullptr, [this] { input_->ConfigureLeadEngine(); });
    lights_ = engine::CreateGameObject("Lights", hud->transform())->AddComponent<LocomotiveLightsUI>();
    cameras_ = engine::CreateGameObject("Cameras")->AddComponent<CamerasManager>();

    input_->lightController = lights_;
    input_->sld_throttle = notch_;
    input_->sld_reverser = reverser_;
    input_->sld_brake = brake_;
    input_->cfb_animator = animator_;
    input_->cfb_text = feedback_;
    input_->objHasTrain = hasTrain_;
    input_->objNotTrain = notTrain_;
    input_->objControl = control_;
    input_->objNotControl = notControl_;
    input_->objTakeLeadButton = takeLead_;
    input_->txtConnectedLeadEngine = leadText_;
  }

  // Locomotives (motor) and railcars standing coupled front to back on a
  // long straight line, in the order given.
  std::vector<SplineRailwayVehicle*> Train(const std::vector<std::pair<std::string, bool>>& vehicles,
                                           float frontPos = 600) {
    // The line is made once per test, so a second call puts its vehicles on the same track. After
    // an engine reset line_ must be null, or the section of the old scene would be used.
    if (!line_) line_ = Section("Line", 1200);
    std::vector<SplineRailwayVehicle*> out;
    for (const auto& [name, motor] : vehicles) {
      SplineRailwayVehicle* v = Vehicle(name, motor);
      v->SetupSRV(line_, frontPos, false);
      // Each vehicle stands 20 behind the one before it, so a train of three starting at 600 has
      // its vehicles at 600, 580 and 560.
      frontPos -= 20;
      if (!out.empty()) {
        // The coupling is written on both sides, since a train may be searched from its front or
        // from its rear; one side alone would leave it connected in one direction.
        out.back()->srv_B = v;
        v->srv_F = out.back();
      }
      out.push_back(v);
    }
    return out;
  }

  static EngineID* Number(SplineRailwayVehicle* v, const std::string& id) {
    EngineID* number = v->gameObject()->AddComponent<EngineID>();
    number->id = id;
    // The vehicle has its own reference to the number, which is set here in addition to adding the
    // component.
    v->EngineID = number;
    return number;
  }

  // Starts everything and lets the checks that the start requests run.
  void Settle() { Frames(40); }
  // Real seconds, whatever the time scale.
  void RunReal(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  SplineTrainsManager* manager_ = nullptr;
  SplineTrainsInput* input_ = nullptr;
  SplineReference* line_ = nullptr;
  engine::Slider* notch_ = nullptr;
  engine::Slider* reverser_ = nullptr;
  engine::Slider* brake_ = nullptr;
  engine::Text* feedback_ = nullptr;
  engine::Animator* animator_ = nullptr;
  engine::GameObject* hasTrain_ = nullptr;
  engine::GameObject* notTrain_ = nullptr;
  engine::GameObject* control_ = nullptr;
  engine::GameObject* notControl_ = nullptr;
  engine::GameObject* takeLead_ = nullptr;
  engine::Text* leadText_ = nullptr;
  LocomotiveLightsUI* lights_ = nullptr;
  CamerasManager* cameras_ = nullptr;
};

TEST_F(DrivingTest, SlidersDriveTheLocomotiveEveryFrame) {
  struct Case {
    float notch, reverser, brake;
    float throttle;
  };
  const Case cases[] = {
      {8, 0, 0, 0},        {3, 0, 0.2f, 0},  // neutral: no throttle whatever the notch
      {8, -1, 0, -1},      {3, 1, 0, 0.375f}, {5, -1, 1, -0.625f},
      {0, 1, 0.75f, 0},    {8, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "notch " << c.notch << " reverser " << c.reverser);
    engine::Engine::Get().Reset();
    line_ = nullptr;
    Controls();
    SplineRailwayVehicle* loco = Train({{"Loco", true}})[0];
    input_->SetupLoco(loco);
    // At 60 frames a second the 40 frames of Settle last about 0.67 s. That is longer than the
    // half second a check waits, so none is pending when the sliders are moved.
    Settle();
    notch_->SetValue(c.notch);
    reverser_->SetValue(c.reverser);
    brake_->SetValue(c.brake);
    Frames(1);
    // The throttle is the notch divided by 8 with the reverser's sign: notch 5 in reverse gives
    // -0.625. Eighths are exact in a float, which is why an exact comparison works.
    EXPECT_EQ(loco->throttle, c.throttle);
    EXPECT_EQ(loco->brake, c.brake);
  }
}

TEST_F(DrivingTest, AReverserBetweenItsStopsCountsAsForward) {
  // A scene whose reverser is not stepped in whole numbers.
  Controls();
  reverser_->wholeNumbers = false;
  SplineRailwayVehicle* loco = Train({{"Loco", true}})[0];
  input_->SetupLoco(loco);
  Settle();
  notch_->SetValue(4);
  // Both values give 4 / 8 = 0.5: the half is not used as a factor, and the minus sign of -0.5
  // does not reverse.
  for (float r : {0.5f, -0.5f}) {
    reverser_->SetValue(r);
    Frames(1);
    EXPECT_EQ(loco->throttle, 0.5f) << "reverser " << r;
  }
}

TEST_F(DrivingTest, HandingOverSetsTheSlidersFromTheLocomotive) {
  struct Case {
    float throttle, brake;
    float reverser, notch;
    std::string feedback;  // the last slider that moved speaks last
    int changes;
  };
  // A throttle of -0.25 is split into reverser -1 and notch 0.25 * 8 = 2. The sliders start at 0
  // and speak when their value changes, so throttle 0 with brake 0.5 moves the brake alone and
  // counts one change. When the notch moves too, it is the last to speak.
  const Case cases[] = {
      {-0.25f, 0.5f, -1, 2, "Throttle: Notch 2", 3},
      {0, 0.5f, 0, 0, "Brakes: 50%", 1},
      {0.375f, 0, 1, 3, "Throttle: Notch 3", 2},
      {1, 1, 1, 8, "Throttle: Notch 8", 3},
      {-1, 0, -1, 8, "Throttle: Notch 8", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "throttle " << c.throttle << " brake " << c.brake);
    engine::Engine::Get().Reset();
    line_ = nullptr;
    Controls();
    auto* passengers = engine::CreateGameObject("Passengers")->AddComponent<PassengerSystem>();
    SplineRailwayVehicle* loco = Train({{"Loco", true}})[0];
    loco->locomotiveLights = loco->gameObject()->AddComponent<LocomotiveLights>();
    Settle();

    // The values are set after the start-up frames and right before the hand-over, with no frame
    // between. A frame with the old slider positions could otherwise overwrite them.
    loco->throttle = c.throttle;
    loco->brake = c.brake;
    input_->SetupLoco(loco);
    EXPECT_EQ(input_->targetLocomotive.get(), loco);
    EXPECT_EQ(reverser_->value(), c.reverser);
    EXPECT_EQ(notch_->value(), c.notch);
    EXPECT_EQ(brake_->value(), c.brake);
    EXPECT_EQ(feedback_->text, c.feedback);
    EXPECT_EQ(animator_->rebinds, c.changes);
    EXPECT_TRUE(hasTrain_->activeSelf());
    EXPECT_FALSE(notTrain_->activeSelf());
    EXPECT_EQ(cameras_->cameraTarget.get(), loco->transform());
    EXPECT_EQ(lights_->target.get(), loco->locomotiveLights.get());
    EXPECT_EQ(passengers->trainChecks, 1);

    // The next frame writes the same state back.
    Frames(1);
    EXPECT_EQ(loco->throttle, c.throttle);
    EXPECT_EQ(loco->brake, c.brake);
  }
}

TEST_F(DrivingTest, HandingOverNothingShowsTheNoTrainPanelAndKeepsTheDrivenOne) {
  Controls();
  SplineRailwayVehicle* loco = Train({{"Loco", true}})[0];
  input_->SetupLoco(loco);
  Settle();
  EXPECT_TRUE(hasTrain_->activeSelf());
  input_->SetupLoco(nullptr);
  EXPECT_FALSE(hasTrain_->activeSelf());
  EXPECT_TRUE(notTrain_->activeSelf());
  // A null hand-over switches the panels but leaves the target as it was, so the sliders still act
  // on the former locomotive.
  EXPECT_EQ(input_->targetLocomotive.get(), loco);
}

TEST_F(DrivingTest, EverySliderChangeSpeaksAndReplaysThePopup) {
  Controls();
  notch_->wholeNumbers = false;  // to see the general number form
  reverser_->wholeNumbers = false;
  Settle();
  struct Step {
    char slider;  // notch, reverser or brake
    float value;
    const char* text;
  };
  // The brake percentage is cut down and not rounded, so 0.999 reads 99% and 0.004 reads 0%.
  // Released is kept for exactly 0. A reverser between its stops keeps the last text but still
  // replays the popup.
  const Step steps[] = {
      {'n', 5, "Throttle: Notch 5"},
      {'n', 2.5f, "Throttle: Notch 2.5"},
      {'r', 1, "Reverser: Forward"},
      {'r', -1, "Reverser: Reverse"},
      {'r', 0, "Reverser: Neutral"},
      {'r', 0.5f, "Reverser: Neutral"},  // between stops: the text stays
      {'b', 0.999f, "Brakes: 99%"},
      {'b', 0.5f, "Brakes: 50%"},
      {'b', 0.29f, "Brakes: 29%"},  // 0.29f x 100 is exactly 29 in single precision
      {'b', 0.004f, "Brakes: 0%"},
      {'b', 0, "Brakes: Released"},
  };
  // The count is taken after the start-up frames, so that each step below can be held to exactly
  // one more replay.
  int rebinds = animator_->rebinds;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    (s.slider == 'n' ? notch_ : s.slider == 'r' ? reverser_ : brake_)->SetValue(s.value);
    EXPECT_EQ(feedback_->text, s.text);
    EXPECT_EQ(animator_->rebinds, ++rebinds);
  }
  // A value that does not change raises nothing.
  brake_->SetValue(0);
  EXPECT_EQ(animator_->rebinds, rebinds);
}

TEST_F(DrivingTest, FollowingALeadShowsItsNumberHalfARealSecondLaterAlsoWhenPaused) {
  Controls();
  std::vector<SplineRailwayVehicle*> train = Train({{"Lead", true}, {"Follower", true}});
  Number(train[0], "1234");
  Settle();
  manager_->ConfigureLeadEngine(train[0]);
  ASSERT_EQ(train[1]->leadEngine.get(), train[0]);
  // The panel is switched on by hand, as Controls leaves it off and its hiding would not be seen.
  control_->SetActive(true);

  // With the time scale at 0 game time stands still, so a delay counted in game time would never
  // end; the check has to count real time.
  engine::Time::SetTimeScale(0);
  input_->SetupLoco(train[1]);
  // The first look comes at 0.25 s, before the check is due at 0.5 s, and the second at 0.55 s,
  // just after it.
  RunReal(0.25f);
  EXPECT_TRUE(control_->activeSelf());
  EXPECT_FALSE(notControl_->activeSelf());
  RunReal(0.3f);
  EXPECT_FALSE(control_->activeSelf());
  EXPECT_TRUE(notControl_->activeSelf());
  // The text is the lead's number followed by two fixed lines, compared letter for letter with its
  // line breaks.
  EXPECT_EQ(leadText_->text, "1234\nControlls\nThis Engine");
}

TEST_F(DrivingTest, TakingTheLeadMakesTheOtherLocomotivesFollowAndHidesTheButton) {
  Controls();
  std::vector<SplineRailwayVehicle*> train = Train({{"A", true}, {"B", true}, {"C", true}});
  input_->SetupLoco(train[0]);
  Settle();
  EXPECT_TRUE(control_->activeSelf());
  EXPECT_FALSE(notControl_->activeSelf());
  // B and C follow nobody yet, so there is something to take the lead of and the button shows.
  EXPECT_TRUE(takeLead_->activeSelf());

  ASSERT_TRUE(engine::ui::Tap(takeLead_));
  // The tap sets the followers at once; the panels wait for the check that the tap also asks for.
  EXPECT_EQ(train[1]->leadEngine.get(), train[0]);
  EXPECT_EQ(train[2]->leadEngine.get(), train[0]);
  EXPECT_TRUE(takeLead_->activeSelf());  // until the check has run
  RunReal(0.55f);
  EXPECT_FALSE(takeLead_->activeSelf());
  EXPECT_TRUE(control_->activeSelf());
}

TEST_F(DrivingTest, TheButtonShowsOnlyForLocomotivesThatFollowNobody) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> vehicles;
    int driven;
    int followerOfDriven;  // -1: none
    bool button;
  };
  // The button needs another locomotive in the train that does not follow yet; railcars do not
  // count. Driving from the rear shows that the search also goes forwards, and a car in between
  // does not end it.
  const Case cases[] = {
      {"a single locomotive with its cars", {{"L", true}, {"C1", false}, {"C2", false}}, 0, -1, false},
      {"a second locomotive at the far end", {{"L", true}, {"C1", false}, {"L2", true}}, 0, -1, true},
      {"driven from the rear", {{"L", true}, {"C1", false}, {"L2", true}}, 2, -1, true},
      {"the other locomotive already follows", {{"L", true}, {"L2", true}}, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    line_ = nullptr;
    Controls();
    // The button starts in the opposite state, so the check has to switch it in each case and a
    // check that never ran would fail.
    takeLead_->SetActive(!c.button);
    std::vector<SplineRailwayVehicle*> train = Train(c.vehicles);
    // The follower is set directly, without the trains manager, so the case depends on the check
    // alone.
    if (c.followerOfDriven >= 0) train[c.followerOfDriven]->leadEngine = train[c.driven];
    input_->SetupLoco(train[c.driven]);
    Settle();
    EXPECT_EQ(takeLead_->activeSelf(), c.button);
    EXPECT_TRUE(control_->activeSelf());
  }
}

TEST_F(DrivingTest, LeavingTheLeadZeroesTheControlsAndGivesThemBack) {
  Controls();
  std::vector<SplineRailwayVehicle*> train = Train({{"A", true}, {"B", true}});
  Number(train[0], "77");
  // These values put the notch at 4, the reverser at 1 and the brake at 0.25 on the hand-over, so
  // that each slider has something to give up when the lead is left.
  train[1]->throttle = 0.5f;
  train[1]->brake = 0.25f;
  input_->SetupLoco(train[1]);
  // The lead is set after the hand-over but before its check has run, so the check in Settle is
  // the one that finds it and shows the follower's panel.
  train[1]->leadEngine = train[0];
  Settle();
  ASSERT_TRUE(notControl_->activeSelf());
  EXPECT_EQ(leadText_->text, "77\nControlls\nThis Engine");

  std::vector<std::string> spoken;
  // The old text is cleared so that it cannot pass for a new one. The listeners added below run on
  // each slider change and note what the popup says at that moment, which records both the texts
  // and their order.
  feedback_->text.clear();
  for (engine::Slider* s : {notch_, reverser_, brake_})
    s->onValueChanged.AddListener(nullptr, [&](float) { spoken.push_back(feedback_->text); });
  input_->DisconnectControl();
  EXPECT_EQ(train[1]->leadEngine, nullptr);
  // The order shows how the controls are zeroed: first the brake, then the reverser and last the
  // notch.
  EXPECT_EQ(spoken, (std::vector<std::string>{"Brakes: Released", "Reverser: Neutral", "Throttle: Notch 0"}));
  // Leaving the lead asks for a check as well, and the panels change when that check runs.
  RunReal(0.55f);
  EXPECT_TRUE(control_->activeSelf());
  EXPECT_FALSE(notControl_->activeSelf());
  EXPECT_TRUE(takeLead_->activeSelf());  // A follows nobody
  EXPECT_EQ(train[1]->throttle, 0);
  EXPECT_EQ(train[1]->brake, 0);
}

TEST_F(DrivingTest, EveryCheckRequestRunsOnItsOwnTime) {
  Controls();
  SplineRailwayVehicle* loco = Train({{"Loco", true}})[0];
  input_->SetupLoco(loco);
  Settle();

  control_->SetActive(false);
  // Requested at 0 and 0.25 s, the two checks are due at 0.5 and 0.75 s. The looks at 0.55 and 0.8
  // s each come just after one of them, and the panel is hidden by hand in between so that the
  // second check shows too.
  input_->CheckEngine();
  RunReal(0.25f);
  input_->CheckEngine();
  // The first runs at half a second, not pushed back by the second...
  RunReal(0.3f);
  EXPECT_TRUE(control_->activeSelf());
  // ...and the second still runs.
  control_->SetActive(false);
  RunReal(0.25f);
  EXPECT_TRUE(control_->activeSelf());
}

TEST_F(DrivingTest, SwitchingLocomotivesLeavesTheFormerOneAsItWas) {
  Controls();
  SplineRailwayVehicle* a = Train({{"A", true}}, 600)[0];
  // B stands on the same line but is not coupled to A, so a change on A could not come from the
  // train.
  SplineRailwayVehicle* b = Train({{"B", true}}, 300)[0];
  input_->SetupLoco(a);
  Settle();
  notch_->SetValue(4);
  reverser_->SetValue(1);
  brake_->SetValue(0.2f);
  Frames(1);
  ASSERT_EQ(a->throttle, 0.5f);

  // The sliders take B's zeros here while A keeps 0.5 and 0.2, since the write in each frame goes
  // to the current target alone.
  input_->SetupLoco(b);
  EXPECT_EQ(notch_->value(), 0);
  EXPECT_EQ(brake_->value(), 0);
  notch_->SetValue(2);
  reverser_->SetValue(-1);
  Frames(5);
  EXPECT_EQ(a->throttle, 0.5f);
  EXPECT_EQ(a->brake, 0.2f);
  // Notch 2 in reverse gives -2 / 8 = -0.25, on B only.
  EXPECT_EQ(b->throttle, -0.25f);
}

TEST_F(DrivingTest, AGoneDrivenLocomotiveIsNeitherWrittenNorTouched) {
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "disabled");
    engine::Engine::Get().Reset();
    line_ = nullptr;
    Controls();
    std::vector<SplineRailwayVehicle*> train = Train({{"A", true}, {"B", true}});
    SplineRailwayVehicle* a = train[0];
    auto* horn = a->gameObject()->AddComponent<TrainHorn>();
    a->trainHorn = horn;
    input_->SetupLoco(a);
    Settle();
    notch_->SetValue(2);
    reverser_->SetValue(1);
    Frames(1);
    ASSERT_EQ(a->throttle, 0.25f);

    if (destroyed) {
      engine::Destroy(a->gameObject());
    } else {
      a->SetEnabled(false);  // as a derailment leaves it
    }
    // The sliders move after the locomotive is lost, so a frame that still wrote to it would show
    // as throttle 1 and brake 1.
    notch_->SetValue(8);
    brake_->SetValue(1);
    Frames(1);
    // After the destruction a and horn are dangling pointers, so they are read in the disabled
    // case alone. The destroyed case asks the controls' own reference and the second locomotive.
    if (destroyed) {
      EXPECT_TRUE(input_->targetLocomotive.absent());
      EXPECT_EQ(train[1]->leadEngine, nullptr);
    } else {
      EXPECT_EQ(a->throttle, 0.25f);
      EXPECT_EQ(a->brake, 0);
    }

    // Every button and check still works or does nothing.
    input_->SetHonk(true);
    input_->ToggleBell();
    input_->ConfigureLeadEngine();
    input_->DisconnectControl();
    input_->CheckEngine();
    input_->CheckLeadEngine();
    RunReal(0.6f);
    if (destroyed) {
      // With the target gone, leaving the lead returns before it reaches the sliders, and the
      // notch stays at 8.
      EXPECT_EQ(notch_->value(), 8);  // nothing was disconnected
      EXPECT_EQ(train[1]->leadEngine, nullptr);
    } else {
      EXPECT_TRUE(horn->On);
      EXPECT_EQ(train[1]->leadEngine.get(), a);  // still in its train here
      // A disabled locomotive is still the target, so leaving the lead zeroes the sliders although
      // the frames no longer write to it.
      EXPECT_EQ(notch_->value(), 0);
    }
  }
}

TEST_F(DrivingTest, ControlsMissingFromTheSceneAreSkipped) {
  // A bare component: no sliders, labels, panels, HUD or cameras.
  engine::GameObject* go = engine::CreateGameObject("Controls");
  auto* input = go->AddComponent<SplineTrainsInput>();
  SplineRailwayVehicle* loco = Train({{"Loco", true}, {"Loco2", true}})[0];
  loco->throttle = 0.5f;
  loco->brake = 0.25f;
  // The hand-over and the null hand-over both try to reach sliders and panels, and here both find
  // none.
  input->SetupLoco(loco);
  input->SetupLoco(nullptr);
  Frames(40);
  // Without sliders there is nothing to read, so the locomotive keeps its values and is not set to
  // zero.
  EXPECT_EQ(loco->throttle, 0.5f);
  EXPECT_EQ(loco->brake, 0.25f);
  input->CheckLeadEngine();  // no trains manager either
  input->SetHonk(true);      // no horn
  input->ToggleBell();
  input->ConfigureLeadEngine();
  input->DisconnectControl();
  RunReal(0.6f);
  EXPECT_EQ(input->targetLocomotive.get(), loco);
}

// The horn and bell buttons as a scene binds them.
TEST_F(DrivingTest, HornAndBellButtonsActOnTheDrivenLocomotive) {
  // The bindings name SetHonk and ToggleBell as text, so renaming either method breaks the buttons
  // at run time and not at compile time. The value for SetHonk comes from the binding too: true on
  // press and false on release.
  Write("scenes/cab.json", R"({
    "objects": [
      {"name": "Controls", "components": [
        {"type": "Ostrevan.Kestrune.SplineTrainsInput", "fields": {"targetLocomotive": {"ref": "Loco"}}}]},
      {"name": "Loco", "components": [
        {"type": "Ostrevan.Kestrune.SplineRailwayVehicle", "fields": {"trainHorn": {"ref": "Loco"}}},
        {"type": "TrainHorn", "fields": {"bellsfx": {"ref": "Loco/Bell"}}}],
       "children": [{"name": "Bell", "components": [
         {"type": "Audio.AudioSource", "fields": {"clip": "sounds/bell.ogg", "loop": true, "playOnAwake": false}}]}]},
      {"name": "HornButton", "components": [
        {"type": "UI.EventTrigger", "fields": {
          "onPointerDown": [{"target": {"ref": "Controls"}, "method": "SetHonk", "arg": true}],
          "onPointerUp": [{"target": {"ref": "Controls"}, "method": "SetHonk", "arg": false}]}}]},
      {"name": "BellButton", "components": [
        {"type": "UI.Button", "fields": {"onClick": [{"target": {"ref": "Controls"}, "method": "ToggleBell"}]}}]}
    ]})");
  Load("scenes/cab.json");
  auto* horn = engine::FindObjectOfType<TrainHorn>();
  ASSERT_NE(horn, nullptr);
  engine::AudioSource* bell = horn->bellsfx.get();
  ASSERT_NE(bell, nullptr);
  EXPECT_FALSE(bell->isPlaying());

  engine::GameObject* hornButton = engine::FindGameObject("HornButton");
  // Press and release are sent separately because the horn sounds for as long as the button is
  // held; a tap would hide the state in between.
  ASSERT_TRUE(engine::ui::PointerDown(hornButton));
  EXPECT_TRUE(horn->On);
  engine::ui::PointerUp(hornButton);
  EXPECT_FALSE(horn->On);

  engine::GameObject* bellButton = engine::FindGameObject("BellButton");
  // The bell is a toggle on a looping clip: the first tap starts it and the second stops it.
  engine::ui::Tap(bellButton);
  EXPECT_TRUE(bell->isPlaying());
  engine::ui::Tap(bellButton);
  EXPECT_FALSE(bell->isPlaying());

  // A locomotive without a bell, then without a horn, ignores the buttons.
  horn->bellsfx = nullptr;
  engine::ui::Tap(bellButton);
  // Just the locomotive's reference is cleared. The horn itself still exists, so its On flag can
  // show that the press did not reach it.
  engine::FindObjectOfType<SplineRailwayVehicle>()->trainHorn = nullptr;
  engine::ui::PointerDown(hornButton);
  EXPECT_FALSE(horn->On);
}

}  // namespace
}  // namespace tracktest
