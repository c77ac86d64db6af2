/*
 * Gives each Object a slot in the handle table and recycles released slots through a free list
 * linked by nextFree.
 */
#include "engine/core/object.h"

#include "engine/core/assert.h"

namespace islet {

// Slot 0 is reserved, so index 0 can mean both no handle and the end of the free list.
HandleTable::HandleTable() { slots_.resize(1); }

std::uint32_t HandleTable::Acquire(Object* object, std::uint32_t& generation) {
    std::uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.object = object;
    slot.nextFree = 0;
    generation = slot.generation;
    ++live_;
    return index;
}

void HandleTable::Release(std::uint32_t index) {
    ISLET_ASSERT(index != 0 && index < slots_.size() && slots_[index].object, "release each handle once");
    Slot& slot = slots_[index];
    slot.object = nullptr;
    // The new generation makes old handles to this slot miss in Get, even after reuse; a wrap
    // skips 0.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = freeHead_;
    freeHead_ = index;
    --live_;
}

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

Object::Object() { handleIndex_ = Handles().Acquire(this, handleGeneration_); }

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    // The destructor calls this again after an early release, so a second call does nothing.
    if (handleIndex_ == 0) return;
    Handles().Release(handleIndex_);
    handleIndex_ = 0;
}

}  // namespace islet
