#include "driving/locomotive_lights.h"

#include "platform/data/serialize.h"

ENGINE_REGISTER(LocomotiveLights) {}

