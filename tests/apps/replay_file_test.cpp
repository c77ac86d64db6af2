/*
 * Builds one replay full of awkward values, writes it to bytes and checks that reading returns the
 * same content, then checks that damaged or foreign bytes are refused with an exact message. The
 * sample goes through the writer in both tests, so the refused cases start from a well-formed file
 * with one thing altered. Edits meant to reach the content checks drop the old checksum and are
 * sealed again before reading; the others keep the bytes that make the outer checks fail.
 */
#include "apps/islet/replay_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/replay_seal.h"

namespace islet::app {
namespace {

Replay Sample() {
    Replay r;
    r.game = "main";
    r.startScene = 1;
    // Above 2147483647, so a seed passed through a signed 32-bit integer would not survive.
    r.seed = 4000000000u;
    r.frameTime = 1.0f / 60.0f;
    r.picksObjects = true;
    r.contentHash = "0123456789abcdef";
    r.recordedBy = "islet play";
    // The lowest 32-bit int is spelled as a subtraction because 2147483648 does not fit an int
    // literal before the minus applies.
    PrefEntry score{"Score", PrefType::Int, -2147483647 - 1, 0};
    // The explicit length 5 keeps the zero byte and what follows; without it the key would end
    // after "a". The 0xff byte is not valid UTF-8 and the quote needs escaping in quoted text.
    PrefEntry odd{std::string("a\0b\xff\"", 5), PrefType::Float, 0, std::numeric_limits<float>::quiet_NaN()};
    PrefEntry speed{"VacuumSpeed", PrefType::Float, 0, -std::numeric_limits<float>::infinity()};
    r.store = {score, odd, speed};
    OpArg text;
    text.kind = ArgKind::String;
    text.s = "hi \"there\"";
    OpArg number;
    number.kind = ArgKind::Float;
    // 0.1f has no exact binary form, so its text needs enough digits to give the same float back.
    number.f = 0.1f;
    r.inputs = {
        RecordedFrame{
            3,
            1.0f / 60.0f,
            {InputCall::Press("B"), InputCall::Pointer(Vec2(0.1f, 1919.5f), true), InputCall::ScreenSize(540, 960)}},
        RecordedFrame{
            4,
            0.0333f,
            {InputCall::Touches({Touch{7, Vec2(1, 2), Touch::Phase::Moved}, Touch{8, Vec2(3, 4), Touch::Phase::Ended}}),
             InputCall::Joystick(Vec2(-0.70710677f, 0.70710677f), true), InputCall::Release("B")}},
        RecordedFrame{9, 0.0f, {}},
        RecordedFrame{10,
                      1.0f / 60.0f,
                      {InputCall::Tap("/Hud/Buy Button[1]", "input script"),
                       InputCall::Call("/GameManager", "", "AddGoldDebug", OpArg{}, "autoplay"),
                       InputCall::Call("/A", "Thing", "Say", text, "input script"),
                       InputCall::Call("/A", "Thing", "Scale", number, "window"),
                       InputCall::Warning("input script: chase X finds nothing left to chase")}},
    };
    // Two frames past the last recorded input at frame 10: a run may go on after its inputs end.
    r.frames = 12;
    // The snapshot holds line breaks of its own and is 23 bytes long, a two-digit size that a case
    // below relies on.
    r.snapshot = "{\"time\":0.2,\n\"log\":[]}\n";
    return r;
}

std::string Written(const Replay& r) {
    std::string error;
    std::string bytes = WriteReplay(r, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

using islet::testing::Resealed;

// Searches from the end, so the same word inside the recorded content cannot cut the body short.
std::string Body(const std::string& bytes) {
    return bytes.substr(0, bytes.rfind("checksum "));
}

TEST(ReplayFileTest, EverythingWrittenReadsBackExactly) {
    const Replay r = Sample();
    std::string error;
    std::optional<Replay> back = ReadReplay(Written(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->game, r.game);
    EXPECT_EQ(back->startScene, r.startScene);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->frameTime, r.frameTime);
    EXPECT_EQ(back->picksObjects, r.picksObjects);
    EXPECT_EQ(back->contentHash, r.contentHash);
    EXPECT_EQ(back->recordedBy, r.recordedBy);
    ASSERT_EQ(back->store.size(), 3u);
    EXPECT_EQ(back->store[0].intValue, r.store[0].intValue);
    EXPECT_EQ(back->store[1].key, r.store[1].key);
    // NaN compares unequal even to itself, so equality would fail here on a correct read.
    EXPECT_TRUE(std::isnan(back->store[1].floatValue));
    EXPECT_EQ(back->store[2].floatValue, r.store[2].floatValue);
    EXPECT_EQ(back->store[2].type, PrefType::Float);
    ASSERT_EQ(back->inputs.size(), r.inputs.size());
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->inputs[i].frame, r.inputs[i].frame);
        EXPECT_EQ(back->inputs[i].dt, r.inputs[i].dt);
        EXPECT_EQ(back->inputs[i].calls, r.inputs[i].calls);
    }
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->snapshot, r.snapshot);
    // Writing the result again also covers what is not compared above, such as the first entry's
    // key.
    EXPECT_EQ(Written(*back), Written(r));
}

TEST(ReplayFileTest, AForeignNewerOrDamagedFileIsRefusedSayingWhy) {
    const std::string good = Written(Sample());
    std::string flipped = good;
    // Flips one bit and keeps the length and the old checksum, so the mismatch is what gets
    // reported.
    flipped[good.size() / 2] ^= 1;
    std::string badKey = Body(good);
    // 13 is the length of the text searched for. If the writer spelled the call differently, find
    // would return npos and replace would throw.
    badKey.replace(badKey.find("[\"press\",\"B\"]"), 13, "[\"press\",\"Bee\"]");
    std::string badOrder = Body(good);
    // Frame 9 becomes frame 2, which comes after frame 4 and so breaks the rising order.
    badOrder.replace(badOrder.find("\"f\":9"), 5, "\"f\":2");
    std::string shortSnapshot = Body(good);
    // 16 skips the quoted key and its colon, and 2 covers the digits of 23, which become 5.
    shortSnapshot.replace(shortSnapshot.find("\"snapshotBytes\":") + 16, 2, "5");
    // The format 2 row has no checksum either, yet expects the format message: the version has to
    // be judged before the checksum is looked for.
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", "not an islet replay (it does not begin \"islet-replay\")"},
        {"another kind of file", "{\"time\":1}\n", "not an islet replay (it does not begin \"islet-replay\")"},
        {"a newer format", "islet-replay 2\n{}\n", "a replay of format 2: this islet reads format 1 only"},
        {"cut short", good.substr(0, good.size() / 2), "a damaged replay: it ends without its checksum (cut short?)"},
        {"a byte changed", flipped, "a damaged replay: its checksum does not match its contents"},
        {"no key name", Resealed(badKey), "a damaged replay: line 3: 'Bee' is no key name"},
        {"frames out of order", Resealed(badOrder), "a damaged replay: line 5: the frame is out of range"},
        {"a snapshot of the wrong size", Resealed(shortSnapshot),
         "a damaged replay: line 8: the snapshot's size does not fit the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadReplay(c.bytes, error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace islet::app
