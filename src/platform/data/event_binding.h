#pragma once
// Event binding: an event field's list of calls,
//   [{"target": {"ref": ..., "component": ...}, "method": "Name", "arg": ...}],
// bound to public operations once every object of the load exists.
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>

#include "platform/core/event.h"
#include "platform/data/codec.h"

namespace engine {

struct EventCall {
  Component* target = nullptr;        // the component whose operation is called; no unit
  const MethodInfo* method = nullptr;  // the operation; no unit
  const json* arg = nullptr;           // the fixed argument; null when the call has none; no unit
};
EventCall ResolveEventCall(const json& call, ReadContext& ctx);

template <class... Args>
struct Codec<Event<Args...>> {
  static void Read(const json& j, Event<Args...>& e, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of calls, got " + JsonKind(j));
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext where = ctx;
      where.field = ctx.field + "[" + std::to_string(i) + "]";
      json call = j[i];
      ctx.Later([&e, call, where]() mutable {
        where.deferred = nullptr;
        EventCall c = ResolveEventCall(call, where);
        Ref<Component> target(c.target);
        const MethodInfo* m = c.method;
        if (c.arg || m->argCount == 0) {
          auto fn = m->bind(c.target, c.arg, where);
          e.AddPersistent([fn](Args...) { fn(); });
          return;
        }
        if constexpr (sizeof...(Args) == 1) {
          using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
          if (m->argType == std::type_index(typeid(A))) {
            e.AddPersistent([target, m](Args... a) {
              if (Component* t = target.get()) {
                A value(a...);
                m->invokeRaw(t, &value);
              }
            });
            return;
          }
        }
        where.Fail("operation " + m->name + " takes a " + m->argTypeName +
                   " and the event passes no matching value; give \"arg\"");
      });
    }
  }
  static json Write(const Event<Args...>& e) {
    return json{{"bound", e.PersistentCount()}, {"listeners", e.ListenerCount()}};
  }
};

}  // namespace engine
