#pragma once
// The headless runner: loads a scene, plays it for a fixed number of frames
// of fixed length, runs a script of timed actions against the live scene and
// writes a JSON report of the scene's state. `kestrune --help` documents the
// command line; Main is the whole program, callable in-process by tests.
//
// The public header: the action table (runner/actions.h), the object lookup
// (runner/object_lookup.h), scripts (runner/script.h), sessions across
// scene loads (runner/session.h) and the program.
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/codec.h"
#include "runner/actions.h"
#include "runner/object_lookup.h"
#include "runner/script.h"
#include "runner/session.h"

namespace engine::runner {

// Runs a command line (without the program name). Game log lines go to
// standard output; the help text and the summary line go to `out`, messages
// about bad arguments, scenes and scripts to `err`. Returns 0 on success,
// 2 for bad usage (arguments, script structure, a wait on an unknown object
// or field), 1 for a scene that fails to load, an action that cannot be done
// or a wait that timed out. Resets the engine at its start;
// the played scene stays loaded afterwards and the preference store is
// closed.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The program's entry: Run with standard output and standard error.
int Main(int argc, char** argv);

}  // namespace engine::runner
