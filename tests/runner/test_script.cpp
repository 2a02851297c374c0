// Script files are checked whole before the first frame.
#include "runner/runner_fixture.h"

using namespace runnertest;

namespace {

// Each malformed script is played as if for a real run of three frames. The loop below then
// demands exit status 2, a message that names the mistake, no recorded engine call and no report.
// A new rule of the script format gets its row in the table here.
TEST_F(Runner, MalformedScriptsAreRejectedBeforeTheFirstFrame) {
  struct Case {
    const char* script;
    // A fragment that must occur somewhere in the error output, not the whole text. Some rows
    // start at "script.json:" to pin the file name and the action number, others keep just the
    // part that matters.
    std::string says;
  };
  // The rows go from the outer shape inwards: the top-level object, the timing keys, the action
  // kind and its keys, the "until" object, then text that does not parse. Actions are counted from
  // 1, so the row with a good action at 0 and a bad one at 2.5 expects "action 2 (at 2.5 s)". In
  // the last row 1e3080 follows the JSON grammar but is beyond the range of a double (about
  // 1.8e308), and it is expected to be reported as invalid JSON.
  const Case cases[] = {
      {R"([])", "script.json: a script is {\"actions\": [...]}"},
      {R"({"actions": [], "notes": "x"})", "script.json: unknown key 'notes'"},
      {R"({"actions": {}})", "\"actions\" must be a list"},
      {R"({"actions": [{"log": "hi"}]})", "script.json: action 1: needs \"at\""},
      {R"({"actions": [{"at": "soon", "log": "hi"}]})", "action 1: \"at\" must be a number"},
      {R"({"actions": [{"at": -1, "log": "hi"}]})", "action 1: \"at\" must be 0 or more"},
      {R"({"actions": [{"at": 1, "object": "A", "cal": "Ping"}]})",
       "action 1 (at 1 s): no action kind among its keys ('cal'); the kinds are call, "},
      {R"({"actions": [{"at": 1, "object": "A", "call": "Ping", "set": "number", "value": 2}]})",
       "action 1 (at 1 s): more than one action kind ('call' and 'set')"},
      {R"({"actions": [{"at": 1, "object": "A", "call": "Ping", "value": 2}]})",
       "action 1 (at 1 s): unknown key 'value' in a 'call' action"},
      {R"({"actions": [{"at": 1, "object": "A", "log": "x"}]})", "unknown key 'object' in a 'log' action"},
      {R"({"actions": [{"at": 1, "object": "A", "set": "number"}]})", "a 'set' action needs \"value\""},
      {R"({"actions": [{"at": 1, "call": "Ping"}]})", "a 'call' action needs \"object\""},
      {R"({"actions": [{"at": 1, "object": 7, "call": "Ping"}]})", "\"object\" must be a non-empty string"},
      {R"({"actions": [{"at": 1, "object": "A", "component": "", "call": "Ping"}]})",
       "\"component\" must be a non-empty string"},
      {R"({"actions": [{"at": 1, "object": "A", "call": 5}]})", "\"call\" must be a string"},
      {R"({"actions": [{"at": 0, "log": "fine"}, {"at": 2.5, "log": ["not", "text"]}]})",
       "script.json: action 2 (at 2.5 s): \"log\" must be a string"},
      {R"({"actions": [{"at": 1, "after": 2, "log": "x"}]})",
       "action 1: give one of \"at\", \"after\" and \"until\", not both 'at' and 'after'"},
      {R"({"actions": [{"after": -1, "log": "x"}]})", "action 1: \"after\" must be 0 or more seconds, got -1"},
      {R"({"actions": [{"at": 1, "timeout": 2, "log": "x"}]})", "action 1: \"timeout\" goes with \"until\""},
      {R"({"actions": [{"until": 5, "log": "x"}]})", "action 1: \"until\" is {\"object\": ..., \"field\": ..."},
      {R"({"actions": [{"until": {"object": "A", "field": "number"}}]})",
       "action 1: \"until\" needs exactly one of \"above\", \"below\" and \"equals\""},
      {R"({"actions": [{"until": {"object": "A", "field": "number", "above": 1, "below": 2}}]})",
       "needs exactly one of \"above\", \"below\" and \"equals\""},
      {R"({"actions": [{"until": {"object": "A", "field": "number", "above": "x"}}]})",
       "action 1: \"until\" \"above\" must be a number, got \"x\""},
      {R"({"actions": [{"until": {"object": "A", "field": "number", "equals": [1]}}]})",
       "\"until\" \"equals\" must be a number, true or false, or a text, got [1]"},
      {R"({"actions": [{"until": {"field": "number", "above": 1}}]})", "action 1: \"until\" needs \"object\""},
      {R"({"actions": [{"until": {"object": "A", "field": "number", "over": 1}}]})",
       "action 1: unknown key 'over' in \"until\""},
      {R"({"actions": [{"until": {"log": ""}}]})", "\"until\" \"log\" must be a non-empty text"},
      {R"({"actions": [{"until": {"log": "x", "object": "A"}}]})", "unknown key 'object' in a wait for a log line"},
      {R"({"actions": [{"until": {"log": "x"}, "timeout": 0}]})",
       "action 1: \"timeout\" must be a number of seconds above 0, got 0"},
      {R"({"actions": [{"until": {"log": "x"}, "cal": 1}]})",
       "action 1 (line 1, until a log line with 'x'): no action kind among its keys ('cal')"},
      {R"({"actions": [)", "script.json: not valid JSON"},
      {"", "script.json: not valid JSON"},
      {R"({"actions": [{"at": 1e3080, "log": "x"}]})", "script.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    // Three frames are asked for so that a script wrongly accepted would really play, and the
    // checks on the calls and the report would notice.
    Result r = PlayScript(c.script, {"--frames", "3"});
    // Status 2 stands for a run refused at the start; a run that breaks off on the way ends with
    // 1, as in the tests of timeouts.
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << "\n" << r.err;
    EXPECT_TRUE(enginetest::Calls().empty()) << c.script;  // the scene was never loaded
    EXPECT_TRUE(r.report.is_null()) << c.script;
  }
  // Play gets the path directly here, because the case is about a file that this test does not
  // create. The message must name the file, so that a mistyped path can be spotted.
  Result missing = Play({"--script", root_ + "/absent.json"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("absent.json: cannot read the script"), std::string::npos) << missing.err;
}

// The depth limit counts the whole document. 64 lists inside "log" already lie within the outer
// object, the action list and the action, which makes 67 levels, so the smaller value is refused
// too. The 20000 levels check that input far past the limit ends in the same message and not in a
// crash.
TEST_F(Runner, ADeeplyNestedScriptIsRejectedBeforeTheFirstFrame) {
  for (int levels : {64, 20000}) {
    // Two levels would give [[1]]. The brackets balance, so the depth is what makes the text
    // unacceptable to the reader; that a list is no text for "log" must not be the reported
    // reason.
    std::string value = std::string(levels, '[') + "1" + std::string(levels, ']');
    Result r = PlayScript(R"({"actions": [{"at": 1, "log": )" + value + "}]}", {"--frames", "3"});
    EXPECT_EQ(r.code, 2) << levels;
    EXPECT_NE(r.err.find("script.json: lists and objects nested deeper than 64 levels"), std::string::npos)
        << levels << "\n" << r.err.substr(0, 300);
    EXPECT_TRUE(enginetest::Calls().empty()) << levels;
  }
}

}  // namespace
