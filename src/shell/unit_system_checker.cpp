/*
 * Registers a component type that has no fields and no behaviour.
 */
#include "shell/unit_system_checker.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(UnitSystemChecker) {}
