#pragma once
// The data root: the folder holding scenes, templates, the build-index table
// and assets. Paths in data are relative to it.
#include <string>

#include <nlohmann/json.hpp>

namespace engine::Data {

// By default the "data" folder found above the working directory or the
// program; KESTRUNE_DATA overrides it.
const std::string& Root();
void SetRoot(std::string root);
std::string Resolve(const std::string& relativePath);
// Reads and parses a JSON file (relative to the root, or absolute); throws
// LoadError naming the file and the parse error.
nlohmann::json ReadJsonFile(const std::string& path);
// How many times ReadJsonFile has read a path (as given) since start-up;
// tests check with it that a load reads each file once.
int TimesRead(const std::string& path);

}  // namespace engine::Data
