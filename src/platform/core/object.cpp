/*
 * Gives each object a shared handle and clears it on destruction, so remaining references read
 * absent.
 */
#include "platform/core/object.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : handle_(std::make_shared<detail::Handle>()), instanceId_(g_nextInstanceId++) {
  handle_->object = this;
}

Object::~Object() {
  handle_->object = nullptr;
  NoteDestruction();
}

}  // namespace engine
