/*
 * Compares the complete snapshot of one small scene character by character, with its header,
 * objects, preferences and log, so any change in key order, number format or line breaks shows up
 * here.
 */
#include <gmock/gmock.h>

#include "engine/data/snapshot.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/data/content_fixture.h"

namespace islet::testing {
namespace {

class SnapshotTest : public ContentFixture {};

TEST_F(SnapshotTest, WritesTheDocumentedFormatInAStableOrder) {
    files["scene.yaml"] = R"(
objects:
  - name: Player
    tag: Player
    position: [12, 0.08, 3.6]
    rotation: [0, 90, 0]
    components: [{type: Marker, id: 3, next: "/Player/Hand#Marker"}]
    children:
      - {name: Hand, active: false, position: [1, 0, 0], components: [{type: Marker, enabled: false}]}
)";
    ASSERT_TRUE(Load()) << Problems();
    scene.SetCurrentScene(1, "island");
    Prefs::Of(scene).SetInt("Score", 500);
    Prefs::Of(scene).SetFloat("Volume", 0.1f);
    scene.log.Info("Switching to night!");
    // 540 frames of a sixtieth of a second make the time of 9.0 in the header.
    for (int i = 0; i < 540; ++i) Frame();

    std::string text = WriteSnapshot(scene);
    // Positions and rotations are in world space. Hand sits at local (1, 0, 0) under a parent
    // turned 90 degrees about y, which points its x axis along -z, so it lands at 3.6 - 1 = 2.6.
    // Adjacent literals join without a break, so the text has new lines only where "\n" is
    // written.
    EXPECT_EQ(text,
              R"({"time":9.0,"frame":540,"scene":{"index":1,"name":"island"},)" "\n"
              R"("objects":[)" "\n"
              R"({"path":"/Player","name":"Player","tag":"Player","layer":"Default","active":true,"activeInHierarchy":true,)"
              R"("position":[12.0,0.08,3.6],"rotation":[0.0,90.0,0.0],"scale":[1.0,1.0,1.0],)"
              R"("components":[{"type":"Marker","enabled":true,"fields":{"id":3,"next":"/Player/Hand#Marker"}}]},)" "\n"
              R"({"path":"/Player/Hand","name":"Hand","tag":"Untagged","layer":"Default","active":false,"activeInHierarchy":false,)"
              R"("position":[12.0,0.08,2.6],"rotation":[0.0,90.0,0.0],"scale":[1.0,1.0,1.0],)"
              R"("components":[{"type":"Marker","enabled":false,"fields":{"id":0,"next":null}}]}],)" "\n"
              R"("prefs":{)" "\n"
              R"("Score":{"type":"int","value":500},)" "\n"
              R"("Volume":{"type":"float","value":0.1}},)" "\n"
              R"("log":[)" "\n"
              R"({"level":"info","text":"Switching to night!"}]})" "\n");
    // Writing must not change the scene, so a second snapshot with no frame between is identical.
    EXPECT_EQ(WriteSnapshot(scene), text);
}

}  // namespace
}  // namespace islet::testing
