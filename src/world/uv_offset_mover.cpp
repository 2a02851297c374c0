/*
 * Registers the scroll speed as scene data and lets UpperRef fields hold this type.
 */
#include "world/uv_offset_mover.h"

#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

ENGINE_REGISTER(UVOffsetMover) { t.Field("speed", &UVOffsetMover::speed); }
static const bool kLoadersReachConveyors = Ostrevan::Kestrune::ProvideUpperRef<UVOffsetMover>();
