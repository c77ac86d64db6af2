#pragma once
// Object: the base of everything a Ref can point at (scene objects, their
// transforms, components). Each object holds a slot in one process-wide
// handle table; a Ref stores the slot's index and generation, and reads as
// absent once the slot has been released, whatever lives at that address now.

#include <cstdint>
#include <vector>

namespace islet {

class Object;

class HandleTable {
public:
    HandleTable();

    // Takes a slot for the object; returns its index and sets its generation.
    std::uint32_t Acquire(Object* object, std::uint32_t& generation);
    // Releases a slot: every handle to it reads as absent from now on.
    void Release(std::uint32_t index);

    Object* Get(std::uint32_t index, std::uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

    std::size_t liveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = 0;  // 0: no free slot (slot 0 is never handed out)
    std::size_t live_ = 0;
};

HandleTable& Handles();

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return handleIndex_; }
    std::uint32_t handleGeneration() const { return handleGeneration_; }
    // False once the handle was released (the object is removed or being removed at once).
    bool hasHandle() const { return handleIndex_ != 0; }

protected:
    // Makes every Ref to this object absent before the object is deleted.
    void ReleaseHandle();

private:
    std::uint32_t handleIndex_ = 0;
    std::uint32_t handleGeneration_ = 0;
};

}  // namespace islet
