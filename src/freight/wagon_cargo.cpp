#include "freight/wagon_cargo.h"

#include "platform/serialize.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(WagonCargo) {}
}  // namespace Ostrevan::Kestrune
