/*
 * Registers a component with one field per instance and two static ones, then clones its object
 * and writes a snapshot. Cloning has to copy the first kind and leave the statics alone. The
 * snapshot has to show the statics under every instance.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/data/snapshot.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

// A component with a process-wide total and a process-wide reference next to its own fields.
class Tally : public Component {
    ISLET_COMPONENT(Tally)
public:
    int own = 0;
    static int total;
    static Ref<SceneObject> shared;
};
int Tally::total = 0;
Ref<SceneObject> Tally::shared;

ISLET_REGISTER(Tally) {
    type.Field("own", &Tally::own).SharedField("total", &Tally::total).SharedField("shared", &Tally::shared);
}

class SharedFieldTest : public SceneFixture {};

TEST_F(SharedFieldTest, SnapshotsShowTheStaticOnEveryInstanceAndCloningLeavesIt) {
    SceneObject* original = scene.CreateObject("Counter");
    SceneObject* inside = scene.CreateObject("Inside", &original->transform());
    auto* tally = original->AddComponent<Tally>();
    tally->own = 4;
    Tally::total = 9;
    // The target is a child of the object being cloned, so the copy has an Inside of its own that
    // the reference could wrongly be moved to.
    Tally::shared = inside;

    SceneObject* copy = Clone(*original);
    EXPECT_EQ(copy->GetComponent<Tally>()->own, 4);
    EXPECT_EQ(Tally::shared.get(), inside) << "a shared reference is not pointed at the copy";
    EXPECT_EQ(Tally::total, 9);

    Json snapshot = Json::parse(WriteSnapshot(scene));
    int shown = 0;
    for (const Json& o : snapshot["objects"])
        for (const Json& c : o["components"])
            if (c["type"] == "Tally") {
                EXPECT_EQ(c["fields"]["total"], 9);
                EXPECT_EQ(c["fields"]["shared"], "/Counter/Inside");
                ++shown;
            }
    // One Tally on the original and one on the copy; without this count, a snapshot listing
    // neither would pass.
    EXPECT_EQ(shown, 2);
    // The static outlives this test's scene, so it must not keep referring to an object in it.
    Tally::shared.Reset();
}

}  // namespace
}  // namespace islet::testing
