// The key order of a step's pairs, kept from step to step.
//
// Each step finds its pairs in the broadphase's order, which keeps from one
// step to the next but for the pairs that came or went. The order by key is
// made again from the last one: the pairs found where they were last time
// keep their sorted places, and only the others are sorted and merged in.
// The result is what sorting all of them gives: each key once, at the first
// place it was found.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace islet {

class PairOrder {
public:
    using Entry = std::pair<std::uint64_t, std::uint32_t>;  // key, a place where it was found

    // Takes this step's keys (keyAt(0) .. keyAt(total - 1), as found) and orders them.
    template <class KeyAt>
    void Update(std::size_t total, KeyAt&& keyAt);

    // (key, place), ascending by key, each key once.
    const std::vector<Entry>& order() const { return order_; }

private:
    static constexpr std::uint32_t kGone = 0xffffffffu;
    template <class KeyAt>
    void SortAll(std::size_t total, KeyAt& keyAt);
    void KeepFirstPlaces();

    std::vector<std::uint64_t> keys_;   // as found, last step
    std::vector<Entry> sorted_;         // every place, by key and place
    std::vector<Entry> order_;          // the first place of each key
    std::vector<std::uint32_t> moved_;  // last step's place -> this step's, or kGone
    std::vector<Entry> fresh_;          // keys not found where they were
    std::vector<Entry> merged_;
};

template <class KeyAt>
void PairOrder::SortAll(std::size_t total, KeyAt& keyAt) {
    keys_.clear();
    sorted_.clear();
    for (std::size_t k = 0; k < total; ++k) {
        keys_.push_back(keyAt(k));
        sorted_.emplace_back(keys_.back(), static_cast<std::uint32_t>(k));
    }
    std::sort(sorted_.begin(), sorted_.end());
    KeepFirstPlaces();
}

inline void PairOrder::KeepFirstPlaces() {
    order_.clear();
    for (const Entry& e : sorted_)
        if (order_.empty() || order_.back().first != e.first) order_.push_back(e);
}

template <class KeyAt>
void PairOrder::Update(std::size_t total, KeyAt&& keyAt) {
    bool same = total == keys_.size();
    for (std::size_t k = 0; same && k < total; ++k) same = keyAt(k) == keys_[k];
    if (same) return;
    // Walk both lists: a key where the last one had it keeps its sorted place; one that is not there is fresh, one
    // that was there and is not is gone. Any walk gives the same order; a close one leaves little to sort. The walk
    // keeps the order of the places it keeps, so a key found twice keeps the order of its places.
    const std::size_t last = keys_.size();
    moved_.assign(last, kGone);
    fresh_.clear();
    std::size_t i = 0;
    for (std::size_t j = 0; j < total; ++j) {
        const std::uint64_t key = keyAt(j);
        if (i + 1 < last && keys_[i] != key && keys_[i + 1] == key) ++i;
        if (i < last && keys_[i] == key)
            moved_[i++] = static_cast<std::uint32_t>(j);
        else
            fresh_.emplace_back(key, static_cast<std::uint32_t>(j));
    }
    if (fresh_.size() * 2 > total) return SortAll(total, keyAt);
    std::sort(fresh_.begin(), fresh_.end());
    merged_.clear();
    auto kept = sorted_.begin();
    auto skipGone = [&] {
        while (kept != sorted_.end() && moved_[kept->second] == kGone) ++kept;
    };
    skipGone();
    for (auto f = fresh_.begin(); kept != sorted_.end() || f != fresh_.end();) {
        if (kept != sorted_.end()) {
            const Entry now(kept->first, moved_[kept->second]);
            if (f == fresh_.end() || now < *f) {
                merged_.push_back(now);
                ++kept;
                skipGone();
                continue;
            }
        }
        merged_.push_back(*f++);
    }
    sorted_.swap(merged_);
    KeepFirstPlaces();
    keys_.resize(total);
    for (std::size_t k = 0; k < total; ++k) keys_[k] = keyAt(k);
}

}  // namespace islet
