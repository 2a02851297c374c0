#pragma once
// Stand-ins for what the renderer would draw: meshes on objects and
// particle emitters. They hold the state the game sets, so tests and
// reports can see it.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/media/material.h"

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

  // The material instance it draws with, set by the game; null while it
  // draws the material of its data. Several renderers may share one.
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial_ = std::move(m);
    ownMaterial_.reset();
  }
  // The renderer's own copy, made from its shared instance at the first
  // call (an empty material without one); from then on it draws the copy,
  // so changes to it reach no other renderer.
  Material& OwnMaterial();
  // What it draws with: its own copy, else its shared instance, else null.
  const Material* drawnMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get(); }
  // The drawn material's main texture address ("" for none) and its
  // "_DamageIntensity" (0 for none), as reports and scripts read them.
  // Setting either changes the renderer's own copy.
  std::string textureAddress() const;
  void SetTextureAddress(const std::string& address);
  float damageIntensity() const;
  void SetDamageIntensity(float value);

 private:
  std::shared_ptr<Material> sharedMaterial_;  // no unit
  std::shared_ptr<Material> ownMaterial_;  // no unit: made by OwnMaterial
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
