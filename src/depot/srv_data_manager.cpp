#include "depot/srv_data_manager.h"

#include "platform/data/serialize.h"

ENGINE_REGISTER(SRVDataManager) {}

