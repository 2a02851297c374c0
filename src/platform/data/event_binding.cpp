/*
 * Turns one call from an event's list into the component, operation and argument that the event
 * codec binds. The target must already be findable through ctx.resolve, so the codec runs this
 * through ctx.Later.
 */
#include "platform/data/event_binding.h"

namespace engine {

EventCall ResolveEventCall(const json& call, ReadContext& ctx) {
  if (!call.is_object()) ctx.Fail("expected a call {\"target\": ..., \"method\": ...}, got " + JsonKind(call));
  for (auto& [k, v] : call.items())
    if (k != "target" && k != "method" && k != "arg") ctx.Fail("unexpected key '" + k + "' in a call");
  if (!call.contains("method") || !call["method"].is_string()) ctx.Fail("a call needs \"method\"");
  if (!call.contains("target")) ctx.Fail("a call needs \"target\"");
  std::string method = call["method"].get<std::string>();
  std::string typeName;
  bool isNull = false;
  GameObject* go = ReadObjectReference(call["target"], ctx, &typeName, &isNull);
  if (isNull) ctx.Fail("a call needs a target");
  EventCall out;
  if (!typeName.empty()) {
    out.target = PickComponent(go, typeName, Component::StaticType(), ctx);
    out.method = out.target->GetType().FindMethod(method);
  } else {
    // With no component named, the first one whose type has the operation is taken.
    for (auto& c : go->components()) {
      if ((out.method = c->GetType().FindMethod(method))) {
        out.target = c.get();
        break;
      }
    }
  }
  if (!out.method) ctx.Fail("no operation '" + method + "' on '" + ObjectPath(go) + "'");
  if (call.contains("arg")) {
    if (out.method->argCount == 0) ctx.Fail("operation '" + method + "' takes no argument");
    // Points into call, so the caller must keep that JSON alive while it uses the result.
    out.arg = &call["arg"];
  }
  return out;
}

}  // namespace engine
