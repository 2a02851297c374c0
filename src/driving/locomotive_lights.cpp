#include "driving/locomotive_lights.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(LocomotiveLights) {}

