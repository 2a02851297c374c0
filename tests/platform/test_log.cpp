// The log: entries carry the game time and their context object; the
// terminal's sink prints the time first and hides what it is told to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine_fixture.h"

namespace {

using namespace engine;

// Tests here read the log in two ways: from the entries kept by the fixture's own sink, log_, and
// from the text a terminal sink writes to stdout.
class LogTest : public enginetest::EngineTest {
 protected:
  // Writes through a terminal sink only, its output captured.
  std::string Printed(const std::shared_ptr<StdoutLogSink>& sink, void (*write)()) {
    // log_ steps aside while the given sink is in place, so it gathers none of the lines written
    // for the terminal, and it is put back before returning.
    Log::RemoveSink(log_);
    Log::AddSink(sink);
    // GoogleTest allows one stdout capture at a time, so this must be paired with the read below
    // before a test calls Printed again.
    testing::internal::CaptureStdout();
    write();
    std::string printed = testing::internal::GetCapturedStdout();
    Log::RemoveSink(sink);
    Log::AddSink(log_);
    return printed;
  }
};

TEST_F(LogTest, EntriesCarryTheGameTimeFrameAndContext) {
  Frames(3, 0.25f);
  GameObject* go = CreateGameObject("Loco");
  Log::Warning("hot", go->transform());
  ASSERT_EQ(log_->entries.size(), 1u);
  const LogEntry& e = log_->entries[0];
  EXPECT_EQ(e.level, LogLevel::Warning);
  EXPECT_EQ(e.message, "hot");
  // The object handed over was the transform, so the type in brackets is Transform although the
  // name is the game object's.
  EXPECT_EQ(e.context, "Loco (Transform)");
  EXPECT_EQ(e.frame, 3);
  EXPECT_DOUBLE_EQ(e.time, 0.75);
  EXPECT_EQ(e.source, nullptr);  // a kept copy outlives the object's guarantee
}

TEST_F(LogTest, TheTerminalPrintsTheTimeFirstAndHidesByLevelAndText) {
  struct Case {
    LogLevel minLevel;
    std::vector<std::string> filters;
    const char* printed;
    uint64_t hidden;
  };
  // Each run writes four lines, so the lines printed and the hidden count add up to four. A filter
  // hides any line that contains it: "bro" is enough to hide "broken".
  const Case cases[] = {
      {LogLevel::Debug, {},
       "[1.50 s] [debug] trace 1\n[1.50 s] [info] Coupling  <Loco (GameObject)>\n[1.50 s] [warning] cold\n"
       "[1.50 s] [error] broken\n",
       0},
      {LogLevel::Info, {},
       "[1.50 s] [info] Coupling  <Loco (GameObject)>\n[1.50 s] [warning] cold\n[1.50 s] [error] broken\n", 1},
      {LogLevel::Error, {}, "[1.50 s] [error] broken\n", 3},
      {LogLevel::Debug, {"Coupling", "bro"}, "[1.50 s] [debug] trace 1\n[1.50 s] [warning] cold\n", 2},
      // The context and level as printed are part of the line; the time is not.
      {LogLevel::Debug, {"<Loco", "[debug]", "1.50"}, "[1.50 s] [warning] cold\n[1.50 s] [error] broken\n", 2},
  };
  // Three frames of 0.5 s put the clock at 1.50 before the loop, and no frame runs inside it, so
  // every case prints the same time.
  Frames(3, 0.5f);
  for (const Case& c : cases) {
    // A new sink for each case starts the hidden count from zero.
    auto sink = std::make_shared<StdoutLogSink>();
    sink->minLevel = c.minLevel;
    sink->filters = c.filters;
    EXPECT_EQ(Printed(sink,
                      [] {
                        Log::Debug("trace 1");
                        // The lambda becomes a plain function pointer and so cannot capture the
                        // object. The first case creates Loco and the later ones find it by name.
                        Log::Info("Coupling", FindGameObject("Loco") ? FindGameObject("Loco")
                                                                     : CreateGameObject("Loco"));
                        Log::Warning("cold");
                        Log::Error("broken");
                      }),
              c.printed)
        << LogLevelName(c.minLevel);
    EXPECT_EQ(sink->hidden(), c.hidden);
  }
}

TEST_F(LogTest, TheTerminalCanNameTheContextItsOwnWay) {
  auto sink = std::make_shared<StdoutLogSink>();
  // An empty result falls back to the usual context text, as the second line printed below shows.
  sink->contextName = [](const LogEntry& e) {
    // The source is still set while the sink handles the entry, unlike in the copies log_ keeps,
    // where it is null.
    return e.source && e.message == "renamed" ? "Yard/" + e.context : std::string();
  };
  CreateGameObject("Loco");
  EXPECT_EQ(Printed(sink,
                    [] {
                      Log::Info("renamed", FindGameObject("Loco"));
                      Log::Info("as is", FindGameObject("Loco"));
                    }),
            "[0.00 s] [info] renamed  <Yard/Loco (GameObject)>\n[0.00 s] [info] as is  <Loco (GameObject)>\n");
}

TEST(LogLevels, NamesReadBack) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    LogLevel read = LogLevel::Info;
    ASSERT_TRUE(ParseLogLevel(LogLevelName(l), read)) << LogLevelName(l);
    EXPECT_EQ(read, l);
  }
  // A failed parse must leave the output as it was. Names have to match in full and in lower case:
  // "Info" and "warn" are both refused.
  LogLevel read = LogLevel::Warning;
  for (const char* bad : {"", "Info", "verbose", "warn"}) EXPECT_FALSE(ParseLogLevel(bad, read)) << bad;
  EXPECT_EQ(read, LogLevel::Warning);
}

}  // namespace

// A filter matches anywhere in the line, and {number} stands for one numeral, with an optional
// sign, fraction or exponent. The text around the slot must match exactly: "12 cars" fails because
// two spaces and "<" have to follow the number, and "." fails because it has no digit.
TEST(LogFilters, NumberSlotsMatchOnlyNumbers) {
  struct Case {
    const char* line;
    const char* filter;
    bool hidden;
  };
  const Case cases[] = {
      {"[info] 12.5  <Coupler F (X)>", "[info] {number}  <", true},
      {"[info] -1.25e-3  <Railcar#2/Coupler B (X)>", "[info] {number}  <", true},
      {"[info] 7  <Coupler F (X)>", "[info] {number}  <", true},
      {"[info] Train Coupling F  <Coupler F (X)>", "[info] {number}  <", false},
      {"[info] 12 cars  <Coupler F (X)>", "[info] {number}  <", false},
      {"[info] .  <Coupler F (X)>", "[info] {number}  <", false},
      {"[warning] 12.5  <Coupler F (X)>", "[info] {number}  <", false},
      {"[info] speed 12 of 20", "{number} of {number}", true},
      {"[info] speed 12 of many", "{number} of {number}", false},
      {"[info] plain text", "plain", true},
      {"[info] plain text", "{number}", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::LogFilterMatches(c.line, c.filter), c.hidden) << c.line << " / " << c.filter;
}
