#pragma once
// The owned fleet as the inventory file holds it: one root object with the
// list of references to owned vehicles. The list keeps the state of the
// platform list it is stored as (its capacity and change counter), so a
// fleet read from a file is written back the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ostrevan::Kestrune {

class InventoryData {
 public:
  // One owned vehicle in the file.
  class SRVObjectReference {
   public:
    // no unit: the catalogue srvID of the vehicle's model; absent when the
    // file stores none (no catalogue entry matches it then)
    std::optional<std::string> prefabId;
    std::string uniqePrefID;  // no unit: the vehicle's own 8-character id

    bool operator==(const SRVObjectReference&) const = default;
  };

  // no unit: the owned vehicles in fleet order; absent when a file stores no
  // list (its reader's caller replaces that by an empty one)
  std::optional<std::vector<SRVObjectReference>> sRVObjects = std::vector<SRVObjectReference>{};
  // slots: length of the list's internal array; the writer writes at least
  // as many slots as there are vehicles, the ones beyond them empty
  int32_t capacity = 0;
  // no unit: the list's change counter, written as the list's `_version`
  // (readers ignore it; a fleet read from a file keeps the file's value)
  int32_t version = 0;

  // Appends as the platform list does: a full array grows to 4 slots, then
  // to twice its length; every call counts as a change.
  void Add(SRVObjectReference reference);
  // Empties the list and counts a change; the capacity stays.
  void Clear();

  bool operator==(const InventoryData&) const = default;
};

}  // namespace Ostrevan::Kestrune
