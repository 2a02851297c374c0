#include "depot/srv_data_manager.h"

#include "platform/serialize.h"

ENGINE_REGISTER(SRVDataManager) {}

