#include "depot/srv_data_manager.h"

#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

ENGINE_REGISTER(SRVDataManager) {}
static const bool kVehiclesReachDataManagers = Ostrevan::Kestrune::ProvideUpperRef<SRVDataManager>();

