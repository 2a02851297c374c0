#pragma once
// An asset named by address (meshes, textures, clips, materials); the
// rendering and audio layers give it meaning. Its codec is in codec.h.
#include <string>

namespace engine {

struct AssetRef {
  std::string address;  // asset address as written in data; empty for none; no unit
  bool empty() const { return address.empty(); }
  friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

}  // namespace engine
