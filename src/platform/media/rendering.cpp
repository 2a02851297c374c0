#include "platform/media/rendering.h"

#include "platform/data/reflect.h"

namespace engine {
ENGINE_REGISTER(MeshFilter) { t.Field("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER(MeshRenderer) { t.Field("material", &MeshRenderer::material); }
ENGINE_REGISTER(ParticleSystem) {
  t.Field("emissionEnabled", &ParticleSystem::emissionEnabled).Field("rateOverTime", &ParticleSystem::rateOverTime);
}
}  // namespace engine
