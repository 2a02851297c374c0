#include "shell/unit_system_checker.h"

#include "platform/data/serialize.h"

ENGINE_REGISTER(UnitSystemChecker) {}
