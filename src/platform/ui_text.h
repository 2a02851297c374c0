#pragma once
// A text label holding rich text. The interface layer builds on it.
#include <string>

#include "platform/component.h"

namespace engine {

class Text : public Component {
  ENGINE_COMPONENT(Text, Component, "UI.Text")
 public:
  std::string text;
};

}  // namespace engine
