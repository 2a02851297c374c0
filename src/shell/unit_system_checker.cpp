#include "shell/unit_system_checker.h"

#include "platform/serialize.h"

ENGINE_REGISTER(UnitSystemChecker) {}
