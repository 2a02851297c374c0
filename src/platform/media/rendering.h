#pragma once
// Stand-ins for what the renderer would draw: meshes on objects and
// particle emitters. They hold the state the game sets, so tests and
// reports can see it.
#include "platform/core/component.h"
#include "platform/data/asset_ref.h"

namespace engine {

class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter, Component, "Rendering.MeshFilter")
 public:
  AssetRef mesh;  // no unit
};

// Draws its object's mesh with one material; switched off, it draws nothing.
class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer, Component, "Rendering.MeshRenderer")
 public:
  AssetRef material;  // no unit
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem, Component, "Rendering.ParticleSystem")
 public:
  // The emission part of an emitter: switched on and off and given a rate.
  struct EmissionModule {
    ParticleSystem* system = nullptr;  // no unit: the emitter, null for a detached module
    bool enabled() const { return system && system->emissionEnabled; }
    void SetEnabled(bool on) const {
      if (system) system->emissionEnabled = on;
    }
    float rateOverTime() const { return system ? system->rateOverTime : 0; }
    void SetRateOverTime(float rate) const {
      if (system) system->rateOverTime = rate;
    }
  };
  EmissionModule emission() { return EmissionModule{this}; }

  bool emissionEnabled = true;  // no unit
  float rateOverTime = 10;  // particles per s
};

}  // namespace engine
