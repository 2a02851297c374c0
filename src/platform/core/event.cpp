/*
 * Hands out listener ids counting up from 1, since 0 names no listener.
 */
#include "platform/core/event.h"

namespace engine::detail {
uint64_t NextListenerId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace engine::detail
