#include "platform/media/rendering.h"

#include "platform/data/reflect.h"

namespace engine {
ENGINE_REGISTER(MeshFilter) { t.Field("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER(MeshRenderer) { t.Field("material", &MeshRenderer::material); }
Material& MeshRenderer::OwnMaterial() {
  if (!ownMaterial_) ownMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
  return *ownMaterial_;
}
ENGINE_REGISTER(ParticleSystem) {
  t.Field("emissionEnabled", &ParticleSystem::emissionEnabled).Field("rateOverTime", &ParticleSystem::rateOverTime);
}
}  // namespace engine
