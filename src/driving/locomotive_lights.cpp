#include "driving/locomotive_lights.h"

#include "platform/serialize.h"

ENGINE_REGISTER(LocomotiveLights) {}

