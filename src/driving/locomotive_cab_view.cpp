#include "driving/locomotive_cab_view.h"

#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(LocomotiveCabView) {}
}  // namespace Ostrevan::Kestrune
