#pragma once
// What the process holds in memory, as a debug overlay shows it.
#include <cstdint>

namespace engine::Profiler {
// Bytes the program has allocated and not yet freed: the C++ and C heaps,
// large blocks mapped for them included. 64-bit, so figures past 2 GiB stay
// right.
std::int64_t GetTotalAllocatedMemoryLong();
}  // namespace engine::Profiler
