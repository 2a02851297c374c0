#include "platform/core/profiler.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUNE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUNE_ASAN 1
#endif
#if defined(KESTRUNE_ASAN)
#include <cstddef>
// The sanitizer runtime's own count; declared here as not every compiler
// ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine::Profiler {

std::int64_t GetTotalAllocatedMemoryLong() {
#if defined(KESTRUNE_ASAN)
  // The sanitizer's allocator serves every allocation; the C library's
  // heap then holds next to nothing.
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  // In-use heap blocks and the blocks mapped apart from the heap.
  return static_cast<std::int64_t>(info.uordblks) + static_cast<std::int64_t>(info.hblkhd);
#endif
}

}  // namespace engine::Profiler
