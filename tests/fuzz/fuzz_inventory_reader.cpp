// libFuzzer target: the inventory file's reader on arbitrary bytes. Every
// input must end in a fleet or in a refusal that gives a reason and an
// offset inside the input; a fleet it accepts must write back to bytes that
// read as the same fleet. Crashes, leaks and sanitizer reports are failures
// of the run. Seeds: corpus/inventory_reader/, the writer's output for the
// depot tests' table of fleets.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "depot/inventory_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ostrevan::Kestrune;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const InventoryReadResult read = DecodeInventory(bytes);
  if (!read.ok()) {
    if (read.reason.empty() || read.offset > size) __builtin_trap();
    return 0;
  }
  const InventoryReadResult again = DecodeInventory(EncodeInventory(read.data));
  if (!again.ok() || !(again.data == read.data)) __builtin_trap();
  return 0;
}
