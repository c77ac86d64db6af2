#pragma once
// Randomizer: shuffles an array in place, every order equally likely, with
// the scene's random generator.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace game {

class Randomizer {
public:
    // Swaps each item but the last with one at or after it; 0 or 1 items stay as they are.
    template <class Items>
    static void Randomize(Items& items, islet::Random& random) {
        const int n = static_cast<int>(std::size(items));
        for (int i = 0; i + 1 < n; ++i) {
            int j = random.Range(i, n);  // i to n - 1, both ends included
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace game
