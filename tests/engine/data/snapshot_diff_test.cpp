/*
 * Compares pairs of snapshot texts with FirstDifference and checks the place, the two values and
 * the line number it reports. Snapshot builds texts that differ in chosen spots, and kBase is the
 * expected side for the snapshot cases. Equal texts give no result, and text that is not a
 * snapshot is compared by plain lines.
 */
#include "engine/data/snapshot_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace islet::testing {
namespace {

// A snapshot as WriteSnapshot lays it out: each object, stored key and log line on its own line.
// clang-format off
std::string Snapshot(const std::string& head, const std::string& hand, const std::string& prefs, const std::string& log,
                     const std::string& extraObject = "") {
    return R"({"time":)" + head + R"(,"frame":540,"scene":{"index":1,"name":"island"},)" "\n"
           R"("objects":[)" "\n"
           R"({"path":"/Player","name":"Player","tag":"Player","layer":"Default","active":true,"activeInHierarchy":true,)"
           R"("position":[12.0,0.08,3.6],"rotation":[0.0,90.0,0.0],"scale":[1.0,1.0,1.0],)"
           R"("components":[{"type":"Marker","enabled":true,"fields":{"id":3,"next":"/Player/Hand#Marker"}}]},)" "\n" +
           extraObject +
           R"({"path":"/Player/Hand","name":"Hand","tag":"Untagged","layer":"Default","active":false,"activeInHierarchy":false,)"
           R"("position":[12.0,0.08,2.6],"rotation":[0.0,90.0,0.0],"scale":[1.0,1.0,1.0],)"
           R"("components":[)" + hand + R"(]}],)" "\n"
           R"("prefs":{)" "\n"
           R"("Score":{"type":"int","value":)" + prefs + R"(},)" "\n"
           R"("Volume":{"type":"float","value":0.1}},)" "\n"
           R"("log":[)" "\n"
           R"({"level":"info","text":"Switching to night!"},)" "\n"
           R"({"level":"info","text":)" + log + R"(}]})" "\n";
}
// clang-format on

const std::string kHand = R"({"type":"Marker","enabled":false,"fields":{"id":0,"next":null}})";
// Built from kHand, which must stay above it: globals in one source file are initialised from top
// to bottom.
const std::string kBase = Snapshot("9.0", kHand, "500", R"("Dawn")");

TEST(SnapshotDiffTest, TheSameTextHasNoDifference) {
    EXPECT_FALSE(FirstDifference(kBase, kBase));
}

TEST(SnapshotDiffTest, TheFirstDifferenceIsNamedByObjectComponentAndFieldOrByKey) {
    // The closing comma and newline give the extra object a line of its own and keep the text
    // valid JSON.
    const std::string extra =
        R"({"path":"/Enemy","name":"Enemy","tag":"Enemy","layer":"Default","active":true,"activeInHierarchy":true,)"
        R"("position":[0.0,0.0,0.0],"rotation":[0.0,0.0,0.0],"scale":[1.0,1.0,1.0],"components":[]},)"
        "\n";
    // Two changes on one line: the one the line writes first is the first difference ("tag" before "active").
    std::string twice = kBase;
    // The search text runs on from the tag to the active flag, so one replacement changes both.
    twice.replace(twice.find(R"("tag":"Player","layer":"Default","active":true)"),
                  std::string(R"("tag":"Player","layer":"Default","active":true)").size(),
                  R"("tag":"Enemy","layer":"Default","active":false)");
    // Components and log lines are counted from 1 in "where". Field values keep their JSON form,
    // quotes included, while object paths and component types appear bare. A log line is given as
    // written, so the last one carries the brackets that close the list and the document.
    struct Case {
        const char* name;
        std::string actual;
        std::string where, expected, got;
        int line;
    } cases[] = {
        {"a field",
         Snapshot("9.0", R"({"type":"Marker","enabled":false,"fields":{"id":4,"next":null}})", "500", R"("Dawn")"),
         "/Player/Hand Marker.id", "0", "4", 4},
        {"an enabled flag",
         Snapshot("9.0", R"({"type":"Marker","enabled":true,"fields":{"id":0,"next":null}})", "500", R"("Dawn")"),
         "/Player/Hand Marker enabled", "false", "true", 4},
        {"a component more", Snapshot("9.0", kHand + "," + kHand, "500", R"("Dawn")"), "/Player/Hand component 2",
         "(none)", "Marker", 4},
        {"an object more", Snapshot("9.0", kHand, "500", R"("Dawn")", extra),
         "the object list (an object more or fewer, or in another order)", "/Player/Hand", "/Enemy", 4},
        {"two fields of an object", twice, "/Player tag", R"("Player")", R"("Enemy")", 3},
        {"the time", Snapshot("9.5", kHand, "500", R"("Dawn")"), "time", "9.0", "9.5", 1},
        {"a stored value", Snapshot("9.0", kHand, "501", R"("Dawn")"), "prefs Score", R"({"type":"int","value":500})",
         R"({"type":"int","value":501})", 6},
        {"a log line", Snapshot("9.0", kHand, "500", R"("Dusk")"), "log line 2", R"({"level":"info","text":"Dawn"}]})",
         R"({"level":"info","text":"Dusk"}]})", 10},
        {"a text cut short", kBase.substr(0, kBase.find("\"log\"")), "the end of the text", R"("log":[)", "(ends)", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the expected text and the second the actual one; swapping them
        // would swap the two reported values.
        std::optional<SnapshotDifference> d = FirstDifference(kBase, c.actual);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->where, c.where);
        EXPECT_EQ(d->expected, c.expected);
        EXPECT_EQ(d->actual, c.got);
        EXPECT_EQ(d->line, c.line);
    }
}

TEST(SnapshotDiffTest, TextThatIsNoSnapshotIsToldByLine) {
    std::optional<SnapshotDifference> d = FirstDifference("alpha\nbeta\n", "alpha\nbetter\n");
    ASSERT_TRUE(d);
    // The line number appears twice because it serves as the name of the place and is also added
    // at the end.
    EXPECT_EQ(Describe(*d), "line 2: expected beta, got better (line 2)");
}

}  // namespace
}  // namespace islet::testing
