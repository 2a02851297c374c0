#pragma once
// A material: a main texture and named float values of its shader. A
// material template is plain data (its name, the address of the texture it
// starts with, its floats); `Material(template)` makes an instance that the
// game changes without touching the template or other instances.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/media/texture.h"

namespace engine {

class Material {
 public:
  // One float value of the shader, "_DamageIntensity" and the like.
  struct FloatProperty {
    std::string name;  // no unit: the shader's name for it
    float value = 0;  // no unit: as the shader reads it

    static void Reflect(RecordBuilder<FloatProperty>& r);
  };

  Material() = default;

  std::string name;  // no unit: shown in reports
  AssetRef mainTextureAddress;  // no unit: the main texture's address; empty for none
  std::vector<FloatProperty> floats;  // no unit: in the order first set

  // The loaded main texture; null while the material names only an address.
  const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
  // Sets the main texture and its address (empty for none).
  void SetMainTexture(std::shared_ptr<const Texture> texture);

  // Sets a float, adding it when the material has none of that name.
  void SetFloat(const std::string& property, float value);
  // The float of that name, or `fallback` when the material has none.
  float GetFloat(const std::string& property, float fallback = 0) const;
  bool HasProperty(const std::string& property) const;

  static void Reflect(RecordBuilder<Material>& r);

 private:
  std::shared_ptr<const Texture> mainTexture_;  // no unit: shared with the asset loader's load
};

}  // namespace engine
