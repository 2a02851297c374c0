/*
 * Registers LocomotiveLights without fields and calls ProvideUpperRef for it during static
 * initialisation.
 */
#include "driving/locomotive_lights.h"

#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

ENGINE_REGISTER(LocomotiveLights) {}
static const bool kVehiclesReachLights = Ostrevan::Kestrune::ProvideUpperRef<LocomotiveLights>();

