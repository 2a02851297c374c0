#pragma once
// A texture as the asset loader hands it over. Nothing is drawn headless, so
// it keeps only what tells one texture from another: where it came from,
// its size and its colour.
#include <string>

#include "platform/math/math.h"

namespace engine {

class Texture {
 public:
  std::string address;  // no unit: asset address it was loaded from
  int width = 0;  // pixels
  int height = 0;  // pixels
  Color color = Color::white();  // no unit: RGBA, each 0..1, of the whole texture
};

}  // namespace engine
