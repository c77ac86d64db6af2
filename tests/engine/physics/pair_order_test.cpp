// The pairs' key order kept from step to step must be the order a full sort
// gives (each key once, at its first place), whatever came, went, moved or
// came twice since the last step.

#include "engine/physics/pair_order.h"

#include <gtest/gtest.h>

#include <random>

namespace islet::testing {
namespace {

using Entries = std::vector<PairOrder::Entry>;

// Each key is paired with its place in the input, and pairs sort by key first and place second, so
// among equal keys the lowest place stands in front and unique keeps that one. Keys {5, 1, 5} sort
// to (1, 1), (5, 0), (5, 2) and come out as (1, 1), (5, 0).
Entries SortedFirstPlaces(const std::vector<std::uint64_t>& keys) {
    Entries all;
    for (std::size_t k = 0; k < keys.size(); ++k) all.emplace_back(keys[k], static_cast<std::uint32_t>(k));
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
              all.end());
    return all;
}

// Updates the caller's order in place, so what the last call left behind is the starting point of
// this one; the result is handed back by value and stays as it was when the order is updated
// again.
Entries Ordered(PairOrder& order, const std::vector<std::uint64_t>& keys) {
    order.Update(keys.size(), [&](std::size_t k) { return keys[k]; });
    return order.order();
}

TEST(PairOrderTest, FollowsEditsOfTheLastStepsKeys) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> before, after;
    };
    // A fresh order takes both lists of a case in turn: the first call starts from nothing, the
    // second from the order of the first list.
    const std::vector<Case> cases = {
        {"the same keys", {5, 1, 9, 3}, {5, 1, 9, 3}},
        {"a key came in the middle", {5, 1, 9, 3}, {5, 1, 7, 9, 3}},
        {"a key came first", {5, 1, 9, 3}, {0, 5, 1, 9, 3}},
        {"a key went", {5, 1, 9, 3}, {5, 9, 3}},
        {"the first key went", {5, 1, 9, 3}, {1, 9, 3}},
        {"the last key took the place of one that went", {5, 1, 9, 3, 8}, {5, 8, 9, 3}},
        {"a key was replaced", {5, 1, 9, 3}, {5, 2, 9, 3}},
        {"two neighbours swapped", {5, 1, 9, 3}, {1, 5, 9, 3}},
        {"a key comes twice, the copy later", {5, 1, 9, 3}, {5, 1, 9, 3, 1}},
        {"a key comes twice, the copy earlier", {5, 1, 9, 3}, {9, 5, 1, 9, 3}},
        {"a key that came twice comes once", {5, 1, 1, 9, 3}, {5, 1, 9, 3}},
        {"all keys new", {5, 1, 9, 3}, {6, 2, 10, 4}},
        {"nothing left", {5, 1, 9, 3}, {}},
        {"from nothing", {}, {5, 1, 9, 3}},
    };
    for (const Case& c : cases) {
        PairOrder order;
        EXPECT_EQ(Ordered(order, c.before), SortedFirstPlaces(c.before)) << c.what;
        EXPECT_EQ(Ordered(order, c.after), SortedFirstPlaces(c.after)) << c.what;
    }
}

// Steps of a busy world: a few pairs come (some twice) and go each step, the last taking a gone one's place.
TEST(PairOrderTest, MatchesAFullSortOverManySteps) {
    // A fixed seed makes each run take the same edits, so a failing step can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint64_t> keys;
    for (int k = 0; k < 300; ++k) keys.push_back(random() % 1000);
    PairOrder order;
    for (int step = 0; step < 500; ++step) {
        const int edits = static_cast<int>(random() % 6);
        // With no edits drawn, the step updates with unchanged keys. The check for empty keys also
        // guards the remainder by keys.size() below.
        for (int e = 0; e < edits && !keys.empty(); ++e) {
            const std::size_t at = random() % keys.size();
            switch (random() % 4) {
                case 0:
                    keys.push_back(random() % 1000);
                    break;
                case 1:
                    // The copy may land before the key it repeats, which moves that key's first
                    // place forward.
                    keys.insert(keys.begin() + static_cast<long>(at), keys[random() % keys.size()]);
                    break;
                case 2:
                    keys[at] = keys.back();
                    keys.pop_back();
                    break;
                default:
                    // Unlike the case above, this keeps the sequence and moves each later key down
                    // one place.
                    keys.erase(keys.begin() + static_cast<long>(at));
                    break;
            }
        }
        // Stops at the first difference, since later steps build on the same order.
        ASSERT_EQ(Ordered(order, keys), SortedFirstPlaces(keys)) << "step " << step;
    }
}

}  // namespace
}  // namespace islet::testing
