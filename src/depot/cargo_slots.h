#pragma once
// The cargo slots of the depot's and the shop's railcar panels: one image per
// cargo type the railcar can carry, the spare slots made see-through.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace Ostrevan::Kestrune {

class WagonCargo;

// Fills `slots` from the railcar's cargo profiles and returns their names,
// each after ", " (so the text starts with a comma: ", Coal, Ore").
std::string ShowCargoSlots(const std::vector<engine::Ref<engine::RawImage>>& slots, const WagonCargo* cargo);

}  // namespace Ostrevan::Kestrune
