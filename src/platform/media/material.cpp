/*
 * Float properties sit in a vector searched front to back by exact name, so the setter, the getter
 * and the presence test agree on the first match. Reflection covers the name, texture address and
 * floats, but not the loaded texture pointer.
 */
#include "platform/media/material.h"

#include <utility>

#include "platform/data/reflect.h"

namespace engine {

void Material::FloatProperty::Reflect(RecordBuilder<FloatProperty>& r) {
  r.Field("name", &FloatProperty::name).Field("value", &FloatProperty::value);
}

void Material::Reflect(RecordBuilder<Material>& r) {
  r.Field("name", &Material::name)
      .Field("mainTexture", &Material::mainTextureAddress)
      .Field("floats", &Material::floats);
}

void Material::SetMainTexture(std::shared_ptr<const Texture> texture) {
  // The address must be read before the move below, which leaves the parameter null; the other way
  // round, the stored address would come out empty.
  mainTextureAddress.address = texture ? texture->address : std::string();
  mainTexture_ = std::move(texture);
}

void Material::SetFloat(const std::string& property, float value) {
  for (FloatProperty& f : floats)
    if (f.name == property) {
      f.value = value;
      return;
    }
  floats.push_back({property, value});
}

float Material::GetFloat(const std::string& property, float fallback) const {
  for (const FloatProperty& f : floats)
    if (f.name == property) return f.value;
  return fallback;
}

bool Material::HasProperty(const std::string& property) const {
  for (const FloatProperty& f : floats)
    if (f.name == property) return true;
  return false;
}

}  // namespace engine
