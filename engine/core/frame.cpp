// The frame, step by step. Each block below is one step of the frame in
// scene.h; a newcomer should be able to read the whole frame here.

#include <atomic>
#include <cmath>

#include "engine/core/scene.h"

namespace islet {

// A stage may add a system (a routine's first use of the tweens or the store): it walks a copy of
// the list, so the list can grow underneath it; a system added mid-stage joins from the next stage.
template <class F>
void Scene::ForEachSystem(F&& call) {
    stageSystems_.clear();
    for (const auto& s : systems_) stageSystems_.push_back(s.get());
    for (System* s : stageSystems_) call(*s);
}

void Scene::RunFrame(float deltaTime) {
    // Time is sampled once: every callback of this frame sees the same values.
    time.unscaledDeltaTime = deltaTime;
    time.deltaTime = deltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += deltaTime;
    ++time.frameCount;

    // 1. Input.
    ForEachSystem([this](System& s) { s.LatchInput(*this); });

    // 2. Physics steps, as many as the accumulated scaled time holds, at most the cap.
    physicsAccumulator_ += time.deltaTime;
    time.physicsStepsThisFrame = 0;
    const double step = time.fixedDeltaTime;
    while (step > 0 && physicsAccumulator_ + 1e-9 >= step && time.physicsStepsThisFrame < time.maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        RunPhysicsStep();
        ++time.physicsStepsThisFrame;
    }
    // A long hitch drops what the cap did not run instead of catching up later.
    if (step > 0 && physicsAccumulator_ >= step) physicsAccumulator_ = std::fmod(physicsAccumulator_, step);

    // 3. First frames, in the order the components were enabled.
    RunFirstFrames();

    // 4. Per-frame work.
    RunList(kFrameList, &Component::OnFrame, "OnFrame");

    // 5. Routines and timed calls.
    ForEachSystem([this](System& s) { s.RunRoutines(*this); });

    // 6. Animation, tweens and navigation.
    ForEachSystem([this](System& s) { s.Advance(*this, time.deltaTime); });

    // 7. Late-frame work.
    RunList(kLateList, &Component::OnLateFrame, "OnLateFrame");

    // 8. Removals.
    FlushRemovals();
    CompactLists();

    // 9. Drawing.
    if (draw_) draw_();

    // 10. End of frame: routines waiting for it, the removals they ask for, a scene load.
    ForEachSystem([this](System& s) { s.EndOfFrame(*this); });
    FlushRemovals();
    if (pendingLoad_ >= 0) LoadSceneNow(pendingLoad_);
    CompactLists();
}

void Scene::RunPhysicsStep() {
    float frameDelta = time.deltaTime;
    time.deltaTime = time.fixedDeltaTime;
    time.fixedTime += time.fixedDeltaTime;
    time.inPhysicsStep = true;
    RunList(kPhysicsList, &Component::OnPhysicsStep, "OnPhysicsStep");
    ForEachSystem([this](System& s) { s.Simulate(*this, time.fixedDeltaTime); });
    time.inPhysicsStep = false;
    time.deltaTime = frameDelta;
}

void Scene::RunFirstFrames() {
    // Components enabled while first frames run get theirs next frame.
    firstFrameBatch_.swap(firstFrameQueue_);
    for (Ref<Component>& ref : firstFrameBatch_) {
        Component* c = ref.get();
        if (!c) continue;
        c->queuedFirstFrame_ = false;
        if (!c->on_ || c->hadFirstFrame_) continue;
        c->hadFirstFrame_ = true;
        Guard(*c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
    }
    firstFrameBatch_.clear();
}

void Scene::RunList(List list, void (Component::*hook)(), const char* name) {
    auto& components = lists_[list];
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || !c->hadFirstFrame_) continue;
        Guard(*c, name, [c, hook] { (c->*hook)(); });
    }
}

void Scene::CompactLists() {
    for (int list = 0; list < 3; ++list) {
        if (holes_[list] == 0) continue;
        auto& components = lists_[list];
        std::size_t keep = 0;
        for (Component* c : components) {
            if (!c) continue;
            components[keep++] = c;
            c->listSlot_[list] = static_cast<std::uint32_t>(keep);
        }
        components.resize(keep);
        holes_[list] = 0;
    }
}

std::size_t Scene::NewSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

System& Scene::AddSystem(std::unique_ptr<System> system) {
    System& added = *system;
    systemLookups_.clear();
    auto at = systems_.begin();
    while (at != systems_.end() && (*at)->order() <= added.order()) ++at;
    systems_.insert(at, std::move(system));
    return added;
}

}  // namespace islet
