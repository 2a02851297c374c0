#pragma once
// The lobby's way to the full-screen advertisement shown before a scene of
// build index 2 or more loads. This program carries no advertising network,
// so no advertisement is ever ready: a request says so in the log, as the
// advertising manager does when it holds none.
#include "platform/core/component.h"
#include "platform/core/object.h"

class InterstitialShower : public engine::Component {
  ENGINE_COMPONENT(InterstitialShower, engine::Component, "InterstitialShower")
 public:
  static engine::Ref<InterstitialShower> instance;  // no unit: set when it starts

  void Start() override;
  void OnDestroy() override;
  void ShowInterstitialAd();
};
