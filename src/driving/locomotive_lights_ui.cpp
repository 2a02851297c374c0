/*
 * Registers the lights panel and its one reflected field, target.
 */
#include "driving/locomotive_lights_ui.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(LocomotiveLightsUI) { t.Field("target", &LocomotiveLightsUI::target); }
