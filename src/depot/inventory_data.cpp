#include "depot/inventory_data.h"

#include <utility>

namespace Ostrevan::Kestrune {

void InventoryData::Add(SRVObjectReference reference) {
  if (!sRVObjects) sRVObjects.emplace();
  const auto size = static_cast<int32_t>(sRVObjects->size());
  if (size >= capacity) capacity = capacity == 0 ? 4 : capacity * 2;
  sRVObjects->push_back(std::move(reference));
  ++version;
}

void InventoryData::Clear() {
  if (!sRVObjects) sRVObjects.emplace();
  sRVObjects->clear();
  ++version;
}

}  // namespace Ostrevan::Kestrune
