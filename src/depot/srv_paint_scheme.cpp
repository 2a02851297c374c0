#include "depot/srv_paint_scheme.h"

#include "platform/serialize.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(SRV_PaintScheme) {}
}  // namespace Ostrevan::Kestrune
