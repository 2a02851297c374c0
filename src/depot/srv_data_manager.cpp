#include "depot/srv_data_manager.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(SRVDataManager) {}

