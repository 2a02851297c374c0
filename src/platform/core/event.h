#pragma once
// Event lists with zero to two arguments. Listeners bound in scene data call
// public operations of components; listeners added in code belong to an
// owner object and are dropped once that owner is destroyed, so a static
// event neither dangles nor grows with every scene load.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace engine {

struct ListenerId {
  uint64_t id = 0;  // no unit: 0 names no listener
  explicit operator bool() const { return id != 0; }
};

namespace detail {
uint64_t NextListenerId();
}

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  // owner may be null: the listener then stays until removed.
  ListenerId AddListener(const Object* owner, Function fn) {
    Prune();
    Listener l;
    l.id = detail::NextListenerId();
    if (owner) {
      l.owner = owner->handle();
      l.owned = true;
    }
    l.fn = std::move(fn);
    listeners_.push_back(std::move(l));
    return ListenerId{listeners_.back().id};
  }
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id.id) l.fn = nullptr;
    if (depth_ == 0) Prune();
  }
  // Drops the listeners added in code; those bound in data stay.
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
    if (depth_ == 0) Prune();
  }

  // Data-bound calls, set by the scene loader.
  void AddPersistent(Function fn) { persistent_.push_back(std::move(fn)); }
  size_t PersistentCount() const { return persistent_.size(); }
  size_t ListenerCount() const {
    size_t n = 0;
    for (auto& l : listeners_)
      if (Alive(l)) ++n;
    return n;
  }

  // Data-bound calls first, then listeners in the order they were added. A
  // listener added during the call is not called until the next one.
  void Invoke(Args... args) {
    // A listener that throws still ends this call's nesting, or the list
    // would never be pruned again.
    struct Nesting {
      Event& event;
      explicit Nesting(Event& e) : event(e) { ++event.depth_; }
      ~Nesting() {
        if (--event.depth_ == 0) event.Prune();
      }
    } nesting(*this);
    for (size_t i = 0, n = persistent_.size(); i < n; ++i) persistent_[i](args...);
    for (size_t i = 0, n = listeners_.size(); i < n; ++i) {
      if (!Alive(listeners_[i])) continue;
      Function fn = listeners_[i].fn;  // the listener may remove itself
      fn(args...);
    }
  }

 private:
  struct Listener {
    uint64_t id = 0;  // no unit
    bool owned = false;  // no unit: dropped once owner is gone
    std::shared_ptr<detail::Handle> owner;  // no unit
    Function fn;  // no unit: empty once removed
  };
  static bool Alive(const Listener& l) { return l.fn && (!l.owned || (l.owner && l.owner->object)); }
  void Prune() {
    if (depth_ != 0) return;
    std::erase_if(listeners_, [](const Listener& l) { return !Alive(l); });
  }

  std::vector<Function> persistent_;  // no unit: data-bound calls
  std::vector<Listener> listeners_;  // no unit: in the order added
  int depth_ = 0;  // no unit: nesting of Invoke calls under way
};

}  // namespace engine
