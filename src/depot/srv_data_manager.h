#pragma once
// A vehicle's custom-data store.
#include "platform/core/component.h"


class SRVDataManager : public engine::Component {
  ENGINE_COMPONENT(SRVDataManager, engine::Component, "SRVDataManager")
};

