/*
 * Publishes the started component through a static reference and answers each advertisement
 * request with a logged error.
 */
#include "shell/interstitial_shower.h"

#include "platform/core/log.h"
#include "platform/data/reflect.h"

engine::Ref<InterstitialShower> InterstitialShower::instance;

ENGINE_REGISTER(InterstitialShower) { t.Method("ShowInterstitialAd", &InterstitialShower::ShowInterstitialAd); }

void InterstitialShower::Start() { instance = this; }

void InterstitialShower::OnDestroy() {
  // A later instance may have replaced this one, and its reference must stay.
  if (instance.get() == this) instance = nullptr;
}

void InterstitialShower::ShowInterstitialAd() { engine::Log::Error("Interstitial ad is not ready yet.", this); }
