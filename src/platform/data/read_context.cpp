/*
 * Builds the place named in load errors, leaving out empty parts, as in "a.json: object 'A/B',
 * field 'x'", and throws them.
 */
#include "platform/data/read_context.h"

namespace engine {

std::string ReadContext::Where() const {
  std::string w = file.empty() ? std::string("<data>") : file;
  if (!object.empty()) w += ": object '" + object + "'";
  if (!component.empty()) w += ", component " + component;
  if (!field.empty()) w += ", field '" + field + "'";
  return w;
}

void ReadContext::Fail(std::string_view reason) const { throw LoadError(Where() + ": " + std::string(reason)); }

}  // namespace engine
