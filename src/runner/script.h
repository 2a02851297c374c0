#pragma once
// Script files: {"actions": [{"at": seconds, <kind>: ..., ...}, ...]}, read
// and checked whole before the first frame.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/actions.h"

namespace engine::runner {

struct Script {
  std::string file;             // as named on the command line; no unit
  std::vector<Action> actions;  // in time order; equal times in file order; no unit
};

// Checks the structure of a parsed script (kinds, keys and their types);
// throws ActionError with the full message ("file: action 3 (at 2 s): ...").
Script ParseScript(const nlohmann::json& data, const std::string& file);
// Reads the file (as given, else relative to the data root) and parses it;
// throws ActionError with the full message.
Script ReadScript(const std::string& file);

}  // namespace engine::runner
