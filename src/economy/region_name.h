#pragma once
// Region names come from the scenes and make up the region statistics'
// keys: they hold only letters, digits, blanks and underscores, so every
// key the game builds from them is plain text.
#include <string>

#include <nlohmann/json.hpp>

namespace Ostrevan::Kestrune {

// Why `name` cannot be a region name, or an empty text.
std::string RegionNameProblem(const std::string& name);
// The same for a scene value; a value that is not a text is left to the
// field's own reader.
std::string RegionNameValueProblem(const nlohmann::json& value);

}  // namespace Ostrevan::Kestrune
