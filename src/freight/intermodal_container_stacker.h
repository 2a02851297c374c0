#pragma once
// A stack of containers on a car or a terminal: the containers are child
// objects of `stackerParent`, and every change of the stack is announced.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Ostrevan::Kestrune {

class IntermodalContainer;

class IntermodalContainerStacker : public engine::Component {
  ENGINE_COMPONENT(IntermodalContainerStacker, engine::Component, "Ostrevan.Kestrune.IntermodalContainerStacker")
 public:
  engine::Ref<engine::Transform> stackerParent;  // no unit: holds the stacked containers; this object when unset
  float containerHeight = 2.6f;  // m, one container's height in the stack
  // True after a container was added, false after one was removed.
  engine::Event<bool> onContainersUpdate;  // no unit

  // The active containers on the stack, in order from the bottom.
  std::vector<IntermodalContainer*> GetContainers() const;
  void Stack(IntermodalContainer* container);
  // Only a container of this stack leaves it; callers detach it first.
  void Unstack(IntermodalContainer* container);

 private:
  engine::Transform* Parent() const;
};

}  // namespace Ostrevan::Kestrune
