/*
 * Keeps containers stacked as child objects and handles one falling off. The children under
 * Parent() are the stack itself, with no separate list, so a container must be detached from its
 * parent before Unstack announces the change.
 */
#include "freight/intermodal_container.h"

#include "freight/intermodal_container_stacker.h"
#include "platform/data/reflect.h"
#include "platform/data/event_binding.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(IntermodalContainer) {
  t.Field("weight", &IntermodalContainer::weight).Field("parentStacker", &IntermodalContainer::parentStacker);
  t.Method("Derail", &IntermodalContainer::Derail);
}

ENGINE_REGISTER(IntermodalContainerStacker) {
  t.Field("stackerParent", &IntermodalContainerStacker::stackerParent)
      .Field("containerHeight", &IntermodalContainerStacker::containerHeight)
      .Field("onContainersUpdate", &IntermodalContainerStacker::onContainersUpdate);
}

void IntermodalContainer::Derail(engine::Vector3 _vel) {
  // A second derailment is ignored, so the first velocity is kept and the stack hears of the loss
  // once.
  if (destroyed) return;
  destroyed = true;
  wreckVelocity = _vel;
  transform()->SetParent(nullptr, true);
  if (IntermodalContainerStacker* stack = parentStacker.get()) stack->Unstack(this);
}

engine::Transform* IntermodalContainerStacker::Parent() const {
  engine::Transform* p = stackerParent.get();
  return p ? p : transform();
}

std::vector<IntermodalContainer*> IntermodalContainerStacker::GetContainers() const {
  return Parent()->GetComponentsInChildren<IntermodalContainer>();
}

void IntermodalContainerStacker::Stack(IntermodalContainer* container) {
  if (!container) return;
  // Counted before the new container becomes a child, or it would count itself. With two already
  // stacked, it sits at 2.6 * 2 = 5.2 m by default.
  const size_t below = GetContainers().size();
  container->transform()->SetParent(Parent(), true);
  container->transform()->SetLocalPosition({0, containerHeight * static_cast<float>(below), 0});
  container->transform()->SetLocalRotation(engine::Quaternion::identity());
  container->parentStacker = this;
  onContainersUpdate.Invoke(true);
}

void IntermodalContainerStacker::Unstack(IntermodalContainer* container) {
  if (!container || container->parentStacker.get() != this) return;
  container->parentStacker.reset();
  onContainersUpdate.Invoke(false);
}

}  // namespace Ostrevan::Kestrune
