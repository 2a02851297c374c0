#pragma once
// The process-wide random generator. Draws are deterministic for a seed on
// every platform: the generator (xoshiro128**) and the mapping of its bits to
// ranges are our own, never the standard library's distributions. It holds one
// state for the whole process and is meant for the main thread.
#include <cstdint>

#include "platform/math/math.h"

namespace engine {

namespace Random {

// Restarts the sequence; the same seed replays the same draws. Until the
// first call the generator runs as if seeded with 0.
void InitState(uint32_t seed);

// minInclusive .. maxExclusive - 1; minInclusive when both are equal. With
// the bounds reversed (max < min) the draw is from max + 1 .. min.
int Range(int minInclusive, int maxExclusive);
// min .. max with both ends reachable (either order of the bounds).
float Range(float min, float max);
// 0 .. 1, both ends included.
float value();
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();

// The raw 32-bit output, for code that needs bits rather than a range.
uint32_t NextUInt();

namespace detail {
// 24 random bits (0 .. 2^24 - 1) mapped onto 0 .. 1 inclusive.
float UnitFromBits(uint32_t bits24);
// t in 0..1 mapped onto min .. max, exactly min at 0 and exactly max at 1.
float RangeFromUnit(float min, float max, float t);
// A uniform whole number 0 .. span - 1 (span >= 1) from the generator.
uint32_t Below(uint32_t span);
}  // namespace detail

}  // namespace Random

}  // namespace engine
