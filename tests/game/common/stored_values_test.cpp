/*
 * Puts a chosen int, float or nothing under one key and reads it back through the int and float
 * readers, checking both the result and whether a warning was logged. The two readers treat values
 * out of range differently: an int is moved to the nearest bound, a float is replaced by the
 * fallback.
 */
#include "game/common/stored_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/prefs/prefs.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;

constexpr int most = std::numeric_limits<int>::max();
constexpr int least = std::numeric_limits<int>::min();
constexpr float inf = std::numeric_limits<float>::infinity();
// Const rather than constexpr, because std::nanf is not a constexpr function.
const float nan = std::nanf("");

// What a hostile or damaged save may hold under a key: nothing, an int or a float.
struct Stored {
    std::optional<int> asInt;
    std::optional<float> asFloat;
};

class StoredValuesTest : public islet::testing::SceneFixture {
protected:
    // Empties the store first, so one case's value cannot leak into the next, and clears the log
    // last, so any warning seen afterwards comes from the read under test.
    void Store(const Stored& stored) {
        auto& prefs = Prefs::Of(scene);
        prefs.DeleteAll();
        if (stored.asInt) prefs.SetInt("Key", *stored.asInt);
        if (stored.asFloat) prefs.SetFloat("Key", *stored.asFloat);
        scene.log.Clear();
    }
};

// The range is 0 to 10 and the fallback 7. A float loses its fraction and is then held to the
// range: 6.75 gives 6, while -1.5 gives -1 and so 0. Infinity gives 7, not the bound 10.
TEST_F(StoredValuesTest, IntsReadAsStoredOrAsTheNearestUsableValue) {
    struct Case {
        const char* what;
        Stored stored;
        int expected;
        bool warns;
    } cases[] = {
        {"missing: the fallback", {}, 7, false},
        {"an ordinary value", {3, {}}, 3, false},
        {"zero is a value, not a missing key", {0, {}}, 0, false},
        {"the int maximum", {most, {}}, 10, true},
        {"the int minimum", {least, {}}, 0, true},
        {"-1 reads as the low end", {-1, {}}, 0, true},
        {"a float where an int belongs counts by its whole part", {{}, 6.75f}, 6, true},
        {"a negative float", {{}, -1.5f}, 0, true},
        {"a huge float is held to the range", {{}, 1e30f}, 10, true},
        {"NaN reads as missing", {{}, nan}, 7, true},
        {"infinity reads as missing", {{}, -inf}, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.stored);
        EXPECT_EQ(ReadStoredInt(scene, "Key", 7, 0, 10), c.expected);
        EXPECT_EQ(!Warnings().empty(), c.warns);
        // A warning has to name the key, so that the damaged entry can be found from the log.
        for (const std::string& line : Warnings()) EXPECT_NE(line.find("Key"), std::string::npos) << line;
    }
}

TEST_F(StoredValuesTest, UnboundedIntsKeepTheWholeRange) {
    for (int value : {most, least, -1, 0}) {
        SCOPED_TRACE(value);
        Store({value, {}});
        EXPECT_EQ(ReadStoredInt(scene, "Key", 5), value);
        EXPECT_TRUE(Warnings().empty());
    }
    // With no bounds given, the int range itself is the limit: 3e9 exceeds 2147483647 and stops
    // there.
    Store({{}, 3e9f});
    EXPECT_EQ(ReadStoredInt(scene, "Key", 5), most);
    Store({{}, -3e9f});
    EXPECT_EQ(ReadStoredInt(scene, "Key", 5), least);
}

// With the fallback 1.2, 10.5 reads as 1.2 and not as 10. A stored int 3 is used as 3.0 but still
// warns, since its type is not the expected one.
TEST_F(StoredValuesTest, FloatsReadAsStoredOrAsTheFallback) {
    struct Case {
        const char* what;
        Stored stored;
        float expected;
        bool warns;
    } cases[] = {
        {"missing: the fallback", {}, 1.2f, false},
        {"an ordinary value", {{}, 0.5f}, 0.5f, false},
        {"zero, the low end", {{}, 0}, 0, false},
        {"the high end", {{}, 10}, 10, false},
        {"above the range", {{}, 10.5f}, 1.2f, true},
        {"negative", {{}, -1}, 1.2f, true},
        {"NaN", {{}, nan}, 1.2f, true},
        {"infinity", {{}, inf}, 1.2f, true},
        {"an int where a float belongs counts as that number", {3, {}}, 3, true},
        {"an int past the range", {most, {}}, 1.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.stored);
        EXPECT_EQ(ReadStoredFloat(scene, "Key", 1.2f, 0, 10), c.expected);
        EXPECT_EQ(!Warnings().empty(), c.warns);
    }
}

}  // namespace
}  // namespace game
