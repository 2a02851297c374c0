/*
 * Registers the mesh and particle components' data fields, and offers a renderer's texture address
 * and damage intensity as properties backed by its materials. Reads look at whichever material is
 * drawn, while writes go through OwnMaterial, so a shared instance is not altered.
 */
#include "platform/media/rendering.h"

#include "platform/data/reflect.h"

namespace engine {
ENGINE_REGISTER(MeshFilter) { t.Field("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER(MeshRenderer) {
  t.Field("material", &MeshRenderer::material)
      .Property("texture", &MeshRenderer::textureAddress, &MeshRenderer::SetTextureAddress)
      .Property("damageIntensity", &MeshRenderer::damageIntensity, &MeshRenderer::SetDamageIntensity);
}
namespace {
constexpr const char* kDamageIntensity = "_DamageIntensity";
}

std::string MeshRenderer::textureAddress() const {
  const Material* m = drawnMaterial();
  return m ? m->mainTextureAddress.address : std::string();
}

void MeshRenderer::SetTextureAddress(const std::string& address) {
  Material& own = OwnMaterial();
  // Drops the old loaded texture so that it can't disagree with the new address. This call also
  // empties the address, so the assignment has to follow it.
  own.SetMainTexture(nullptr);
  own.mainTextureAddress.address = address;
}

float MeshRenderer::damageIntensity() const {
  const Material* m = drawnMaterial();
  return m ? m->GetFloat(kDamageIntensity) : 0.0f;
}

void MeshRenderer::SetDamageIntensity(float value) { OwnMaterial().SetFloat(kDamageIntensity, value); }

Material& MeshRenderer::OwnMaterial() {
  // The reference returned holds until SetSharedMaterial resets the copy.
  if (!ownMaterial_) ownMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
  return *ownMaterial_;
}
ENGINE_REGISTER(ParticleSystem) {
  t.Field("emissionEnabled", &ParticleSystem::emissionEnabled).Field("rateOverTime", &ParticleSystem::rateOverTime);
}
}  // namespace engine
