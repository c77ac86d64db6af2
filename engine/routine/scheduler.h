#pragma once
// RoutineScheduler: the scene's timed routines and repeated timed calls.
// Resume order is stable: routines resume in the order they began waiting,
// and timed calls run in the order they were scheduled.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/system.h"
#include "engine/routine/routine.h"

namespace islet {

class Component;
class Scene;

struct RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineId id = 0;
    double wakeTime = 0;
    std::int64_t beganFrame = 0;
    bool stopped = false;
    bool running = false;
    std::size_t allSlot = 0;  // index in the scheduler's list of live entries
};

class RoutineScheduler : public System {
public:
    ~RoutineScheduler() override;

    static RoutineScheduler& Of(Scene& scene);

    // Runs the routine's first step now; returns its id, or 0 when it ended in that step or could not start.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Component& owner);

    void Invoke(Component& owner, const std::string& name, double delay, double period, std::function<void()> call);
    void Cancel(Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;

    std::size_t waitingCount() const;
    std::size_t timedCallCount() const { return calls_.size(); }

    void RunRoutines(Scene& scene) override;
    void EndOfFrame(Scene& scene) override;
    void StopTimedWork(Component& component) override;
    void SceneClearing(Scene& scene) override;

private:
    struct TimedCall {
        Component* owner;
        std::string name;
        double due;
        double period;  // <= 0: once
        std::function<void()> call;
        bool cancelled;
    };

    RoutineEntry* NewEntry();
    void Recycle(RoutineEntry* entry);
    // Resumes an entry and files it by what it waits for next.
    void Resume(RoutineEntry* entry, Scene& scene);
    void File(RoutineEntry* entry, Scene& scene);
    void Destroy(RoutineEntry* entry);

    std::vector<RoutineEntry*> waiting_;   // seconds and next-frame waits, in order
    std::vector<RoutineEntry*> incoming_;  // began waiting during this pass
    std::vector<RoutineEntry*> nextWaiting_;
    std::vector<RoutineEntry*> endOfFrame_;
    std::vector<RoutineEntry*> endOfFrameBatch_;
    std::vector<RoutineEntry*> pool_;
    std::vector<RoutineEntry*> all_;  // every live entry, for stop by id or owner
    bool resuming_ = false;
    RoutineId nextId_ = 1;

    std::vector<TimedCall> calls_;
    std::vector<TimedCall> newCalls_;
    bool runningCalls_ = false;
};

}  // namespace islet
