/*
 * Checks region names, given as strings or as JSON scene values, against a fixed set of ASCII
 * characters.
 */
#include "economy/region_name.h"

namespace Ostrevan::Kestrune {

std::string RegionNameProblem(const std::string& name) {
  // An empty name has no character to refuse and passes.
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
    if (!plain) return "a region name holds only letters, digits, blanks and underscores";
  }
  return {};
}

std::string RegionNameValueProblem(const nlohmann::json& value) {
  return value.is_string() ? RegionNameProblem(value.get<std::string>()) : std::string();
}

}  // namespace Ostrevan::Kestrune
