/*
 * Changes the fleet list while keeping the capacity and change counter, which go into the
 * inventory file, in step with it.
 */
#include "depot/inventory_data.h"

#include <cstdint>
#include <utility>

namespace Ostrevan::Kestrune {

namespace {
// The change counter wraps round, as the platform list's does.
int32_t Next(int32_t version) { return static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }
}  // namespace

void InventoryData::Add(SRVObjectReference reference) {
  if (!sRVObjects) sRVObjects.emplace();
  const auto size = static_cast<int32_t>(sRVObjects->size());
  // From 0 the capacity runs 4, 8, 16; doubling past half of INT32_MAX would overflow.
  if (size >= capacity) capacity = capacity == 0 ? 4 : capacity > INT32_MAX / 2 ? size + 1 : capacity * 2;
  sRVObjects->push_back(std::move(reference));
  version = Next(version);
}

void InventoryData::Clear() {
  if (!sRVObjects) sRVObjects.emplace();
  sRVObjects->clear();
  version = Next(version);
}

}  // namespace Ostrevan::Kestrune
