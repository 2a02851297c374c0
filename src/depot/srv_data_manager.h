#pragma once
// A vehicle's custom-data store.
#include "platform/component.h"


class SRVDataManager : public engine::Component {
  ENGINE_COMPONENT(SRVDataManager, engine::Component, "SRVDataManager")
};

