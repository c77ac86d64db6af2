// Reference fields registered where the target type is only declared: files,
// cloning and snapshots treat them as any other reference, and the target's
// type is checked when the file is read.

#include "tests/engine/data/declared_only_ref.h"

#include <gmock/gmock.h>

#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "tests/engine/data/content_fixture.h"
#include "tests/engine/data/declared_only_ref_target.h"

namespace islet::testing {
namespace {

using ::testing::HasSubstr;

class DeclaredOnlyRefTest : public ContentFixture {};

TEST_F(DeclaredOnlyRefTest, ReadsCopiesAndWritesTheReference) {
    // Kit's beacon path names an object but no type, so the field's own type picks the component:
    // Lamp's Marker comes first and has to be passed over for its BrightBeacon. The list names its
    // types outright, once the field's own and once a derived one.
    files["scene.yaml"] = R"(
objects:
  - name: Lamp
    components: [{type: Marker}, {type: BrightBeacon, range: 4}]
  - name: Post
    components: [{type: Beacon}]
  - name: Kit
    components: [{type: Watcher, beacon: /Lamp, beacons: ["/Post#Beacon", "/Lamp#BrightBeacon"]}]
)";
    ASSERT_TRUE(Load()) << Problems();
    auto* watcher = Get<Watcher>("/Kit");
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->beacon.get(), Get<BrightBeacon>("/Lamp"));
    ASSERT_EQ(watcher->beacons.size(), 2u);
    EXPECT_EQ(watcher->beacons[0].get(), Get<Beacon>("/Post"));
    EXPECT_EQ(watcher->beacons[1].get(), Get<BrightBeacon>("/Lamp"));

    // Writes the object's bare name, so the expected text has no leading slash, then the
    // component's own type: Lamp#BrightBeacon, although the field is declared as a Beacon.
    struct Paths : WriteContext {
        std::string PathOf(const Object& target) override {
            auto* c = dynamic_cast<const Component*>(&target);
            return c ? c->object().name + "#" + c->TypeName() : "?";
        }
    } paths;
    EXPECT_EQ(ReadFieldJson(*watcher, "beacon", paths), "Lamp#BrightBeacon");
    EXPECT_EQ(ReadFieldJson(*watcher, "beacons", paths), Json::parse(R"(["Post#Beacon", "Lamp#BrightBeacon"])"));
}

TEST_F(DeclaredOnlyRefTest, ACloneRefersToItsOwnCopy) {
    // Inside a template a path starts at the template's root, so /Lamp is Kit's own child.
    files["templates/kit.yaml"] = R"(
name: Kit
components: [{type: Watcher, beacon: "/Lamp"}]
children:
  - name: Lamp
    components: [{type: Beacon, range: 2}]
)";
    ContentSource source = Source();
    SceneObject* kit = LoadTemplate(scene, source, "kit", errors);
    ASSERT_NE(kit, nullptr) << Problems();
    SceneObject* copy = Clone(*kit, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    Beacon* copiedLamp = copy->transform().GetChild(0)->object().GetComponent<Beacon>();
    // A pointer copied as it stands would still lead to the original's Lamp. The next line checks
    // the other side: cloning has not turned the original's reference towards the copy.
    EXPECT_EQ(copy->GetComponent<Watcher>()->beacon.get(), copiedLamp);
    EXPECT_NE(kit->GetComponent<Watcher>()->beacon.get(), copiedLamp);
}

TEST_F(DeclaredOnlyRefTest, AReferenceToAnObjectWithoutTheTypeIsAnError) {
    // In turn: no Beacon on the object, a named type that is no Beacon, a plain Beacon where the
    // derived type is asked for, and a type Post does not carry.
    struct Case {
        const char* path;
    } cases[] = {{"/Plain"}, {"/Plain#Marker"}, {"/Post#BrightBeacon"}, {"/Post#NoSuchType"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        files["scene.yaml"] = std::string(R"(
objects:
  - {name: Plain, components: [{type: Marker}]}
  - {name: Post, components: [{type: Beacon}]}
  - {name: Kit, components: [{type: Watcher, beacon: ")") +
                              c.path + R"("}]}
)";
        EXPECT_FALSE(Load());
        EXPECT_THAT(Problems(), HasSubstr("beacon"));
    }
}

}  // namespace
}  // namespace islet::testing
