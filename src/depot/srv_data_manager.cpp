#include "depot/srv_data_manager.h"

#include "platform/data/serialize.h"
#include "track/upper_ref.h"

ENGINE_REGISTER(SRVDataManager) {}
static const bool kVehiclesReachDataManagers = Ostrevan::Kestrune::ProvideUpperRef<SRVDataManager>();

