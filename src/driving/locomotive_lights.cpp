#include "driving/locomotive_lights.h"

#include "platform/data/serialize.h"
#include "track/upper_ref.h"

ENGINE_REGISTER(LocomotiveLights) {}
static const bool kVehiclesReachLights = Ostrevan::Kestrune::ProvideUpperRef<LocomotiveLights>();

