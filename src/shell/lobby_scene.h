#pragma once
// The lobby's own load operation: like the in-game menu's, but before a
// scene of build index 2 or more it shows the interstitial advertisement,
// and it sets the time scale back to 1 before loading. At its start it
// wakes every show-once panel of the lobby, each of which then decides by
// itself whether it stays.
#include "platform/core/component.h"

class LobbyScene : public engine::Component {
  ENGINE_COMPONENT(LobbyScene, engine::Component, "LobbyScene")
 public:
  void Start() override;
  void LoadScene(int sceneId);

 private:
  engine::Routine DelayedLoad(int sceneId);
};
