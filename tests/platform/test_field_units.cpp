// What a field's registration tells listings and traces: its type in words
// and, where the registration gives one, its unit.
#include <gtest/gtest.h>

#include "platform/data/reflect.h"
#include "platform/data/template_ref.h"
#include "test_components.h"

namespace engine {
namespace {

TEST(FieldUnits, RegistrationGivesTypesAndOptionalUnits) {
  const TypeInfo& t = enginetest::Recorder::StaticType();
  struct Case {
    const char* field;
    const char* type;
    const char* unit;
  };
  const Case cases[] = {
      {"number", "int", ""},
      {"speed", "float", "m/s"},
      {"flag", "bool", ""},
      {"label", "string", ""},
      {"kind", "enumeration", ""},
      {"offset", "Vector3", ""},
      {"tint", "Color", ""},
      {"curve", "curve", ""},
      {"values", "list of float", ""},
      {"parts", "list of record", ""},
      {"other", "reference to GameObject", ""},
      {"peer", "reference to Tests.Recorder", ""},
      {"prefab", "template", ""},
  };
  for (const Case& c : cases) {
    const FieldInfo* f = t.FindField(c.field);
    ASSERT_TRUE(f) << c.field;
    EXPECT_EQ(f->type, c.type) << c.field;
    EXPECT_EQ(f->unit, c.unit) << c.field;
  }
}

}  // namespace
}  // namespace engine
