#pragma once
// The Mono peer's plain text form of a fleet (its grammar is in
// FleetPeer.cs): what the peer prints of a file it reads and what it takes
// to write one.
#include <optional>
#include <sstream>
#include <string>

#include "depot/inventory_data.h"

namespace Ostrevan::Kestrune::testing {

inline std::string FleetToken(const std::optional<std::string>& text) {
  if (!text) return "~";
  return text->empty() ? "=" : *text;
}

// `shared` asks the peer for one string object per distinct text.
inline std::string FleetText(const InventoryData& data, bool shared) {
  if (!data.sRVObjects) return "list absent\n";
  std::string text = "list present\ncapacity " + std::to_string(data.capacity) + "\nversion " +
                     std::to_string(data.version) + "\nstrings " + (shared ? "shared" : "separate") + "\n";
  for (const auto& r : *data.sRVObjects)
    text += "vehicle " + FleetToken(r.prefabId) + " " + FleetToken(r.uniqePrefID) + "\n";
  return text;
}

// The fleet of the peer's text; nothing for a line it does not know. An
// absent vehicle id reads as "~", which no fleet of ours holds.
inline std::optional<InventoryData> FleetFromText(const std::string& text) {
  const auto fromToken = [](const std::string& token) -> std::optional<std::string> {
    if (token == "~") return std::nullopt;
    return token == "=" ? std::string() : token;
  };
  InventoryData data;
  std::istringstream in(text);
  std::string key;
  while (in >> key) {
    std::string a, b;
    if (key == "list") {
      in >> a;
      if (a == "absent") data.sRVObjects.reset();
    } else if (key == "capacity") {
      in >> data.capacity;
    } else if (key == "version") {
      in >> data.version;
    } else if (key == "vehicle" && data.sRVObjects) {
      in >> a >> b;
      data.sRVObjects->push_back({fromToken(a), fromToken(b).value_or("~")});
    } else {
      return std::nullopt;
    }
  }
  return data;
}

}  // namespace Ostrevan::Kestrune::testing
