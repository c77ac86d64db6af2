/*
 * Recycles coroutine frames by size and gives Routine sole ownership of one frame. The promise's
 * operator new and delete go through a single shared FramePool, so a frame given up by one routine
 * serves a later one of the same size class.
 */
#include "engine/routine/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace islet {
namespace {

// Coroutine frames in size classes of 64 bytes, kept on free lists.
class FramePool {
public:
    void* Allocate(std::size_t size) {
        std::size_t bucket = Bucket(size);
        if (bucket < free_.size() && !free_[bucket].empty()) {
            void* frame = free_[bucket].back();
            free_[bucket].pop_back();
            return frame;
        }
        void* frame = std::malloc((bucket + 1) * kClass);
        if (!frame) throw std::bad_alloc();
        return frame;
    }
    void Free(void* frame, std::size_t size) noexcept {
        std::size_t bucket = Bucket(size);
        // Frames above 4096 bytes (64 classes of 64) go back to the heap, so Allocate never finds
        // one on a list.
        if (bucket >= kBuckets) {
            std::free(frame);
            return;
        }
        if (bucket >= free_.size()) free_.resize(bucket + 1);
        free_[bucket].push_back(frame);
    }
    ~FramePool() {
        for (auto& list : free_)
            for (void* frame : list) std::free(frame);
    }

private:
    static constexpr std::size_t kClass = 64;
    static constexpr std::size_t kBuckets = 64;
    // Rounds up to a class counted from 0: 65 bytes give (65 + 63) / 64 - 1 = 1, a 128-byte block.
    static std::size_t Bucket(std::size_t size) { return (size + kClass - 1) / kClass - 1; }
    std::vector<std::vector<void*>> free_;
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Pool().Free(frame, size); }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Null after a move or Release, when the frame belongs to someone else.
    if (handle_) handle_.destroy();
}

}  // namespace islet
