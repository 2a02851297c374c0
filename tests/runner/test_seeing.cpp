// Seeing a run: the CSV trace, the SVG picture, the scene listing, the
// progress line and print's position and time.
#include <chrono>
#include <filesystem>
#include <sstream>

#include "runner/object_lookup.h"
#include "runner/command_line.h"
#include "runner/progress.h"
#include "runner/seeing.h"
#include "runner_fixture.h"

namespace runnertest {
namespace {

namespace fs = std::filesystem;

// Splits at line feeds. A final line feed adds no empty entry, so "a\nb\n" gives two lines and an
// empty text gives none; a comparison through this helper therefore does not show whether the last
// line was ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The files in `dir`, to see that a refused run left none behind.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  // With the error code passed in, a folder that cannot be opened gives an empty list instead of
  // an exception.
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before a test compares them with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// One second sampled every 0.5 s gives the times 0, 0.5 and 1, and two objects give two rows at
// each, so six rows follow the header. Rows keep the order of --trace-objects and columns that of
// --trace-fields; a field with a unit carries it in the header, as speed does.
TEST_F(Runner, TraceWritesARowPerObjectPerSampleWithPositionFieldsAndUnits) {
  const std::string trace = root_ + "/out/trace.csv";
  // The folder has to exist beforehand, since a trace into a folder that does not exist is
  // refused.
  fs::create_directories(root_ + "/out");
  Result r = PlayScript(R"({"actions": [{"at": 0.5, "object": "A", "set": "number", "value": 7}]})",
                        {"--scene", "0", "--seconds", "1", "--trace", trace, "--trace-fields", "number,speed,label",
                         "--trace-objects", "A,B/C", "--trace-every", "0.5"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto bytes = Files::ReadAllBytes(trace);
  // Stops here if the trace was not written, because the next check dereferences the result.
  ASSERT_TRUE(bytes);
  // C's label is empty; the set at 0.5 s runs after the 0.5 s row.
  EXPECT_EQ(Lines(*bytes), (std::vector<std::string>{
                               "time (s),object,x (m),y (m),z (m),number,speed (m/s),label",
                               "0,A,10,0,0,1,1.5,first",
                               "0,B/C,0,0,0,3,1.5,",
                               "0.5,A,10,0,0,1,1.5,first",
                               "0.5,B/C,0,0,0,3,1.5,",
                               "1,A,10,0,0,7,1.5,first",
                               "1,B/C,0,0,0,3,1.5,",
                           }));
}

// 'Ghost' is looked up when its action falls due, not when the script is read, so the run starts
// normally and breaks off at 0.5 s with status 1. What was recorded up to then must still reach
// the disk.
TEST_F(Runner, ARunStoppedByAnActionStillWritesItsTraceAndPicture) {
  const std::string trace = root_ + "/out/trace.csv", picture = root_ + "/out/p.svg";
  fs::create_directories(root_ + "/out");
  Result r = PlayScript(R"({"actions": [{"at": 0.5, "object": "Ghost", "call": "Ping"}]})",
                        {"--scene", "0", "--seconds", "2", "--trace", trace, "--trace-objects", "A", "--picture",
                         picture});
  ASSERT_EQ(r.code, 1);
  auto bytes = Files::ReadAllBytes(trace);
  ASSERT_TRUE(bytes);
  // No --trace-every is given, so the default of 0.5 s applies. The row of 0.5 s is there because
  // sampling comes before the actions of the same moment; no row follows it although two seconds
  // were asked for.
  EXPECT_EQ(Lines(*bytes), (std::vector<std::string>{"time (s),object,x (m),y (m),z (m)", "0,A,10,0,0", "0.5,A,10,0,0"}));
  EXPECT_TRUE(Files::Exists(picture));
}

// "print" takes a list of names or a single one. A list logs one line per object in the order
// given, here the child before its parent, and "position" can be mixed with ordinary fields.
TEST_F(Runner, PrintShowsTheWorldPositionAndTheSimulationTime) {
  Result r = PlayScript(R"({"actions": [{"at": 0.5, "print": ["A/Kid", "A"], "fields": ["position"]},
                                        {"at": 0.75, "print": "A", "fields": ["number", "position"]}]})",
                        {"--scene", "0", "--seconds", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines;
  for (auto& e : r.report["final"]["log"]) lines.push_back(e["message"]);
  // The whole log of the final state is compared, so an additional line from elsewhere would fail
  // the test as well.
  EXPECT_EQ(lines, (std::vector<std::string>{"A/Kid at 0.5 s: position [11, 2, 3]", "A at 0.5 s: position [10, 0, 0]",
                                             "A at 0.75 s: number 1, position [10, 0, 0]"}));
}

// Each bad value stops before the first frame with exit status 2 and a
// message naming it, and writes nothing: no trace, no picture, no report.
TEST_F(Runner, BadTraceAndPictureValuesStopBeforeTheRunAndWriteNothing) {
  fs::create_directories(root_ + "/out");
  // A directory with the name of a picture, for the case where the target exists but is not a
  // regular file.
  fs::create_directories(root_ + "/out/folder.svg");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string out = root_ + "/out/";
  // Some rows can be judged from the arguments and the disk, others, such as 'Ghost' or 'nmber',
  // need the loaded scene. All must still be refused before a frame is played. The last row gives
  // no --report of its own: the clash is with the report path that Play adds.
  const std::vector<Case> cases = {
      {{"--trace", out + "t.csv", "--trace-objects", "A", "--trace-fields", "nmber"},
       "--trace-fields: no traced object has a field 'nmber'; did you mean 'number'?"},
      {{"--trace", out + "t.csv", "--trace-objects", "A,Ghost", "--trace-fields", "number"},
       "--trace-objects: no object 'Ghost' in the scene"},
      {{"--trace", out + "t.csv", "--trace-fields", "number"},
       "--trace: this program has no rail vehicles (Ostrevan.Kestrune.SplineRailwayVehicle); name the objects"},
      {{"--trace", root_ + "/missing/t.csv", "--trace-objects", "A"},
       "--trace: cannot write '" + root_ + "/missing/t.csv': the folder '" + root_ + "/missing' does not exist"},
      {{"--picture", root_ + "/missing/p.svg"},
       "--picture: cannot write '" + root_ + "/missing/p.svg': the folder '" + root_ + "/missing' does not exist"},
      {{"--picture", out + "folder.svg"},
       "--picture: cannot write '" + out + "folder.svg': it is a directory, not a regular file"},
      {{"--picture", out + "same", "--trace", out + "same", "--trace-objects", "A"},
       "--trace and --picture name the same file"},
      {{"--picture", root_ + "/out/report.json"}, "--picture and --report name the same file"},
  };
  for (const Case& c : cases) {
    // A valid run comes first and the row's options are appended, so the row's options are the
    // sole reason for a refusal.
    std::vector<std::string> args = {"--scene", "0", "--seconds", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = Play(args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.report.is_null()) << c.message;
    // The directory made above is the one entry allowed. All rows share this folder, so a file
    // left behind by one row makes the later rows fail too; look at the first failure.
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"folder.svg"}) << c.message;
  }
}

// These mistakes show in the arguments alone, so ParseArgs is called directly, without a scene or
// any output file.
TEST_F(Runner, SeeingOptionsAreCheckedWithTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // --list with --scene appears in both orders, because the conflict must be noticed whichever
  // option is read first. The 'a,,b' row shows that an empty item in a list is refused and not
  // skipped.
  const std::vector<Case> cases = {
      {{"--trace-fields", "velocity"}, "--trace-fields needs --trace"},
      {{"--trace-objects", "Loco"}, "--trace-objects needs --trace"},
      {{"--trace", "t.csv", "--trace-every", "0"}, "--trace-every: must be more than 0 seconds, got '0'"},
      {{"--trace", "t.csv", "--trace-every", "soon"}, "--trace-every: expected a number, got 'soon'"},
      {{"--trace", "t.csv", "--trace-fields", "a,,b"}, "--trace-fields: expected a comma-separated list, got 'a,,b'"},
      {{"--trace", ""}, "--trace: needs a file"},
      {{"--picture", ""}, "--picture: needs a file"},
      {{"--scene", "1", "--list", "0"}, "give --list or --scene, not both"},
      {{"--list", "0", "--scene", "1"}, "give --list or --scene, not both"},
      {{"--list", ""}, "--list: needs a build index or a scene file"},
  };
  for (const Case& c : cases) {
    try {
      runner::ParseArgs(c.args);
      // Reached when ParseArgs returns normally. The failure is recorded without leaving the loop,
      // so the remaining rows are still checked.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const runner::UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A repeated list option adds to the earlier one and drops duplicates, keeping the order of
  // first appearance: a,b and then b,c give a, b, c.
  runner::Options o = runner::ParseArgs({"--trace", "t.csv", "--trace-fields", "a,b", "--trace-fields", "b,c"});
  EXPECT_EQ(o.traceFields, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(o.traceEvery, 0.5);
  // --list stores its argument where --scene would, in scenePath, and sets a flag. That shared
  // field is one reason why the two options cannot be combined.
  o = runner::ParseArgs({"--list", "scenes/x.json"});
  EXPECT_TRUE(o.list);
  EXPECT_EQ(o.scenePath, "scenes/x.json");
}

// Two objects with a spline of two knots each give two sections. The branch object is placed at x
// = 30, where the main track ends.
TEST_F(Runner, PictureDrawsOnePathPerSectionAndWritesAtTheEnd) {
  Write("track.json", R"({"name": "Track", "objects": [
    {"name": "Main", "components": [{"type": "Splines.SplineContainer", "fields": {"knots": [
      {"position": [0, 0, 0], "tangentOut": [10, 0, 0]}, {"position": [30, 0, 0], "tangentIn": [-10, 0, 0]}]}}]},
    {"name": "Branch", "position": [30, 0, 0], "components": [{"type": "Splines.SplineContainer", "fields": {"knots": [
      {"position": [0, 0, 0], "tangentOut": [10, 0, 0]}, {"position": [30, 0, 20], "tangentIn": [-10, 0, 0]}]}}]}
  ]})");
  const std::string picture = root_ + "/out/p.svg";
  fs::create_directories(root_ + "/out");
  Result r = Play({"--scene", "track.json", "--seconds", "1", "--picture", picture});
  ASSERT_EQ(r.code, 0) << r.err;
  auto svg = Files::ReadAllBytes(picture);
  ASSERT_TRUE(svg);
  size_t sections = 0;
  // The search text leaves the class attribute open, so a section with further class names is
  // counted as well. Continuing at at + 1 steps past the match just found; without it the loop
  // would not end.
  for (size_t at = svg->find("<path class=\"section"); at != std::string::npos;
       at = svg->find("<path class=\"section", at + 1))
    ++sections;
  EXPECT_EQ(sections, 2u);
  EXPECT_NE(svg->find("data-name=\"Branch\""), std::string::npos);
  // The scene holds track and no vehicle, so no vehicle shape may be drawn, while the legend is
  // expected all the same.
  EXPECT_EQ(svg->find("<polygon class=\"vehicle"), std::string::npos);
  EXPECT_NE(svg->find("id=\"legend\""), std::string::npos);
  // "</svg>\n" has 7 characters, so its last occurrence must begin 7 before the end: at 993 in a
  // file of 1000 bytes. This shows that the file was written to its end with nothing after it.
  EXPECT_EQ(svg->rfind("</svg>\n"), svg->size() - 7);
}

// The scene covers a component with given and default fields, an inactive child and the three
// kinds of control. The listing must show each with the script action that operates it, ready to
// be copied.
TEST_F(Runner, ListPrintsTheTreeWithFieldsTypesUnitsAndTheElementsAScriptCanTouch) {
  Write("hud.json", R"({"name": "Hud", "objects": [
    {"name": "Loco", "components": [{"type": "Tests.Recorder", "fields": {"number": 4, "speed": 2.5}}],
     "children": [{"name": "Cab", "active": false}]},
    {"name": "HUD", "components": [{"type": "UI.Canvas"}], "children": [
      {"name": "Notch", "components": [{"type": "UI.Slider", "fields": {"maxValue": 8, "wholeNumbers": true}}]},
      {"name": "Bell", "components": [{"type": "UI.Image"}, {"type": "UI.Button"}]},
      {"name": "Smoke", "components": [{"type": "UI.Toggle"}]}]}
  ]})");
  Result r = Play({"--list", "hud.json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.report.is_null());  // nothing runs, so nothing is reported
  // The line feeds and spaces are part of what is checked: they pin the depth of objects,
  // components and fields. Label and the toggle's state are not set in the file, so their lines
  // show that defaults are listed too. Entries with a line feed inside require the sample action
  // directly below its control.
  for (const char* line : {"Scene 'Hud' (", "\n  Loco\n", "\n    [Tests.Recorder]  operations: Ping",
                           "\n      number: int = 4\n", "\n      speed: float, m/s = 2.5\n",
                           "\n      label: string = \"\"\n", "\n    Loco/Cab  (inactive)\n", "\n    HUD/Notch\n",
                           "HUD/Notch  slider 0 to 8 in whole steps, now 0\n"
                           "      {\"slider\": \"HUD/Notch\", \"value\": 8}",
                           "HUD/Bell  button\n      {\"click\": \"HUD/Bell\"}  taps it",
                           "HUD/Smoke  toggle, now on\n      {\"toggle\": \"HUD/Smoke\", \"value\": true}"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
  // "Ran " belongs to the closing summary of a real run, which a listing must not print.
  EXPECT_EQ(r.out.find("Ran "), std::string::npos);
}

TEST(Progress, ALineEveryTenSecondsOfWallTimeAndNoneBefore) {
  EXPECT_EQ(runner::ProgressLine(1234, 36000), "kestrune: simulated 1,234 s of 36,000 s");
  using namespace std::chrono;
  // The clock handed to Progress returns this variable, so the test moves wall time by hand and
  // does not sleep. The lambda captures it by reference, hence it must outlive progress.
  steady_clock::time_point wall{};
  std::ostringstream out;
  runner::Progress progress(600, out, [&] { return wall; });
  progress.Start();
  double now = 0;
  // Both clocks move before AfterFrame is called, as they would have once a frame is done.
  // Simulated time gains 0.5 s a frame whatever the wall time, which keeps the two apart.
  auto frames = [&](int n, milliseconds each) {
    for (int i = 0; i < n; ++i) {
      wall += each;
      now += 0.5;
      progress.AfterFrame(now);
    }
  };
  frames(99, milliseconds(100));  // 9.9 s of wall time
  EXPECT_EQ(out.str(), "");
  // Frames 100 to 115 end between 10.0 and 11.5 s. Any 16 frames in a row contain one reading of
  // the clock, so exactly one line is due by now, whichever frame reads it.
  frames(16, milliseconds(100));  // past 10 s; the clock is read every 16 frames
  EXPECT_EQ(Lines(out.str()).size(), 1u);
  // rfind with position 0 tests whether the line starts with the text.
  EXPECT_EQ(Lines(out.str())[0].rfind("kestrune: simulated ", 0), 0u);
  EXPECT_NE(out.str().find(" s of 600 s"), std::string::npos);
  // Wall time is now 13.1 s, too soon after the first line for another.
  frames(16, milliseconds(100));
  EXPECT_EQ(Lines(out.str()).size(), 1u);
  // Ends at 23.1 s of wall time: enough for a second line, not for a third.
  frames(100, milliseconds(100));
  EXPECT_EQ(Lines(out.str()).size(), 2u);
}

// A dropped letter and a different case still find the name, and the answer uses the spelling of
// the list. A word unlike all of them gives an empty result, so that no misleading suggestion is
// made.
TEST(Seeing, NearestNamesAndCsvCells) {
  const std::vector<std::string> names = {"velocity", "fuel", "health", "weight"};
  EXPECT_EQ(runner::NearestNames("velocty", names), std::vector<std::string>{"velocity"});
  EXPECT_EQ(runner::NearestNames("Fuel", names), std::vector<std::string>{"fuel"});
  EXPECT_TRUE(runner::NearestNames("throttle", names).empty());
  EXPECT_EQ(runner::CsvCell("Loco"), "Loco");
  // A comma or a quote forces quotes around the cell, and quotes inside are doubled: say "hi"
  // becomes "say ""hi""". Plain text stays as it is.
  EXPECT_EQ(runner::CsvCell("a,b"), "\"a,b\"");
  EXPECT_EQ(runner::CsvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
}

}  // namespace
}  // namespace runnertest
