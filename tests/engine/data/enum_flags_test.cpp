/*
 * Checks that a flags field can be written in YAML as a list of names. The named flags are joined
 * into one value, and one unknown name makes the whole load fail with a message that names the
 * field.
 */
#include <gmock/gmock.h>

#include "engine/physics/physics_body.h"
#include "tests/engine/data/content_fixture.h"

namespace islet::testing {
namespace {

class EnumFlagsTest : public ContentFixture {};

TEST_F(EnumFlagsTest, AListOfFlagsCombinesThem) {
    files["scene.yaml"] = R"(
objects:
  - {name: Slime, components: [{type: PhysicsBody, constraints: [PositionX, PositionZ, Rotation]}]}
  - {name: Crate, components: [{type: PhysicsBody, constraints: [PositionY]}]}
)";
    ASSERT_TRUE(Load()) << Problems();
    EXPECT_EQ(Get<PhysicsBody>("/Slime")->constraints, Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation);
    // A list of one gives that flag alone, with no bits from the other object.
    EXPECT_EQ(Get<PhysicsBody>("/Crate")->constraints, Freeze::PositionY);
}

TEST_F(EnumFlagsTest, AListWithAnUnknownNameIsRefused) {
    files["scene.yaml"] = R"(
objects:
  - {name: Slime, components: [{type: PhysicsBody, constraints: [PositionX, Sideways]}]}
)";
    EXPECT_FALSE(Load());
    EXPECT_THAT(Problems(), ::testing::HasSubstr("constraints"));
}

}  // namespace
}  // namespace islet::testing
