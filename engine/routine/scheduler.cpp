/*
 * Keeps suspended coroutines in wait lists that the frame's passes resume, next to a list of named
 * calls that fall due by scene time. A started routine runs to its first wait at once; what it
 * awaits decides the list it is filed in, and the matching pass resumes and files it again until
 * it ends. Stopping a waiting routine destroys the coroutine but leaves its entry, marked stopped,
 * in the wait list. Only the pass that meets it there moves it to the pool, so an entry is not
 * reused while it is still queued.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/scene.h"

namespace islet {
namespace {

// Slack in seconds for rounding in summed frame times: a wait due at 1.3 resumes in a frame whose
// time came out as 1.2999995.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (RoutineEntry* e : all_)
        if (e->handle) e->handle.destroy();
    // An entry can stand in several lists: a waiting one is also in all_, and nextWaiting_ still
    // holds pointers from the previous pass. Without removing duplicates it would be deleted
    // twice.
    std::vector<RoutineEntry*> lists[] = {waiting_, incoming_, nextWaiting_, endOfFrame_, endOfFrameBatch_, pool_};
    std::vector<RoutineEntry*> unique;
    for (auto& list : lists) unique.insert(unique.end(), list.begin(), list.end());
    unique.insert(unique.end(), all_.begin(), all_.end());
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    for (RoutineEntry* e : unique) delete e;
}

RoutineScheduler& RoutineScheduler::Of(Scene& scene) { return scene.GetOrAddSystem<RoutineScheduler>(); }

RoutineEntry* RoutineScheduler::NewEntry() {
    RoutineEntry* e;
    if (!pool_.empty()) {
        e = pool_.back();
        pool_.pop_back();
    } else {
        e = new RoutineEntry();
    }
    *e = RoutineEntry{};
    // Entries are reused but ids are not, so an id kept after its routine ended matches nothing in
    // Stop.
    e->id = nextId_++;
    e->allSlot = all_.size();
    all_.push_back(e);
    return e;
}

void RoutineScheduler::Destroy(RoutineEntry* e) {
    if (e->handle) {
        e->handle.destroy();
        e->handle = {};
    }
    // The last entry fills the hole, so removal needs no search. The test on the slot makes a
    // second Destroy of the same entry leave all_ alone.
    if (e->allSlot < all_.size() && all_[e->allSlot] == e) {
        all_[e->allSlot] = all_.back();
        all_[e->allSlot]->allSlot = e->allSlot;
        all_.pop_back();
    }
    e->stopped = true;
}

void RoutineScheduler::Recycle(RoutineEntry* e) {
    Destroy(e);
    pool_.push_back(e);
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Scene& scene = owner.scene();
    // Release hands the frame over to this method, so a refusal below has to destroy it or it
    // would leak.
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    // A removed component is freed at the end of the frame: nothing of it may wait beyond that.
    if (owner.isRemoved() || !owner.object().isLive() || !owner.object().activeInHierarchy()) {
        handle.destroy();
        scene.log.Warning(owner.object().Path() + " " + owner.TypeName() + ": a routine cannot start " +
                          (owner.isRemoved() ? "on a removed component" : "while the object is inactive"));
        return 0;
    }
    RoutineEntry* e = NewEntry();
    e->handle = handle;
    e->owner = &owner;
    handle.promise().entry = e;
    owner.hasTimedWork_ = true;
    RoutineId id = e->id;
    Resume(e, scene);
    return id;
}

void RoutineScheduler::Resume(RoutineEntry* e, Scene& scene) {
    Routine::promise_type& promise = e->handle.promise();
    promise.wait = RoutineWait::None;
    // While this is set, Stop and StopAll only mark the entry, because an executing coroutine must
    // not be destroyed; the mark is acted on once resume returns.
    e->running = true;
    e->handle.resume();
    e->running = false;
    // An exception also leaves the coroutine done, so the fault is looked at first, or it would be
    // dropped without a report.
    if (promise.fault) {
        std::exception_ptr fault = promise.fault;
        promise.fault = nullptr;
        try {
            std::rethrow_exception(fault);
        } catch (const std::exception& ex) {
            scene.ReportFault(*e->owner, "routine", ex.what());
        } catch (...) {
            scene.ReportFault(*e->owner, "routine", "unknown fault");
        }
        Recycle(e);
        return;
    }
    if (e->stopped || e->handle.done()) {
        Recycle(e);
        return;
    }
    File(e, scene);
}

void RoutineScheduler::File(RoutineEntry* e, Scene& scene) {
    Routine::promise_type& promise = e->handle.promise();
    e->beganFrame = scene.time.frameCount;
    switch (promise.wait) {
        case RoutineWait::Seconds:
            e->wakeTime = scene.time.time + promise.seconds;
            incoming_.push_back(e);
            break;
        case RoutineWait::NextFrame:
            // Already due by time; beganFrame is what holds it back until the next frame.
            e->wakeTime = scene.time.time;
            incoming_.push_back(e);
            break;
        case RoutineWait::EndOfFrame:
            endOfFrame_.push_back(e);
            break;
        case RoutineWait::None:
            ISLET_ASSERT(false, "a routine suspends only by awaiting Seconds, NextFrame or EndOfFrame");
            break;
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id == 0) return;
    for (RoutineEntry* e : all_) {
        if (e->id != id) continue;
        if (e->running)
            e->stopped = true;
        else
            Destroy(e);
        return;
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    // Destroy swaps entries within all_, so walk it backwards.
    for (std::size_t i = all_.size(); i-- > 0;) {
        // Destroying a frame runs the destructors of its locals, which may stop further routines
        // and shrink all_ below i.
        if (i >= all_.size()) continue;
        RoutineEntry* e = all_[i];
        if (e->owner != &owner) continue;
        if (e->running)
            e->stopped = true;
        else
            Destroy(e);
    }
}

void RoutineScheduler::RunRoutines(Scene& scene) {
    const std::int64_t frame = scene.time.frameCount;
    const double now = scene.time.time + kTimeEpsilon;
    // Routines that began waiting since the last pass join in the order they began.
    waiting_.insert(waiting_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    nextWaiting_.clear();
    // Resume files into incoming_ or endOfFrame_, so waiting_ does not change under this loop, and
    // a routine that waits again goes behind those still waiting.
    for (RoutineEntry* e : waiting_) {
        if (e->stopped) {
            pool_.push_back(e);
            continue;
        }
        if (e->beganFrame >= frame || now < e->wakeTime) {
            nextWaiting_.push_back(e);
            continue;
        }
        Resume(e, scene);
    }
    waiting_.swap(nextWaiting_);

    // Timed calls: those scheduled while these run wait for the next frame.
    runningCalls_ = true;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        TimedCall& call = calls_[i];
        if (call.cancelled || now < call.due) continue;
        // A repeating call runs at most once a pass and skips the turns it missed: with period
        // 0.5, due 1.0 and now 2.2, it runs once and is next due at 2.5.
        if (call.period > 0) {
            while (call.due <= now) call.due += call.period;
        } else {
            // Marked before it runs, so IsInvoking no longer counts it inside its own call.
            call.cancelled = true;
        }
        std::function<void()> fn = call.call;  // the call may cancel or add calls
        Component* owner = call.owner;
        scene.Guard(*owner, call.name.c_str(), fn);
    }
    runningCalls_ = false;
    std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled; });
    for (auto& c : newCalls_) calls_.push_back(std::move(c));
    newCalls_.clear();
}

void RoutineScheduler::EndOfFrame(Scene& scene) {
    // The swap leaves endOfFrame_ empty, so a routine that awaits EndOfFrame again is resumed by
    // the next such pass, not by this loop.
    endOfFrameBatch_.swap(endOfFrame_);
    for (RoutineEntry* e : endOfFrameBatch_) {
        if (e->stopped) {
            pool_.push_back(e);
            continue;
        }
        Resume(e, scene);
    }
    endOfFrameBatch_.clear();
}

void RoutineScheduler::Invoke(Component& owner, const std::string& name, double delay, double period,
                              std::function<void()> call) {
    if (owner.isRemoved()) {
        owner.scene().log.Warning(owner.object().Path() + " " + owner.TypeName() + ": " + name +
                                  " cannot be scheduled on a removed component");
        return;
    }
    owner.hasTimedWork_ = true;
    TimedCall entry{&owner, name, owner.scene().time.time + std::max(0.0, delay), period, std::move(call), false};
    (runningCalls_ ? newCalls_ : calls_).push_back(std::move(entry));
}

void RoutineScheduler::Cancel(Component& owner, const std::string& name) {
    for (auto* list : {&calls_, &newCalls_})
        for (TimedCall& c : *list)
            if (c.owner == &owner && (name.empty() || c.name == name)) c.cancelled = true;
    // RunRoutines holds a reference into calls_ while a call runs, so marked ones then stay until
    // its loop is over; newCalls_ can be trimmed at once.
    if (!runningCalls_) std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled; });
    std::erase_if(newCalls_, [](const TimedCall& c) { return c.cancelled; });
}

bool RoutineScheduler::IsInvoking(const Component& owner, const std::string& name) const {
    for (const auto* list : {&calls_, &newCalls_})
        for (const TimedCall& c : *list)
            if (!c.cancelled && c.owner == &owner && (name.empty() || c.name == name)) return true;
    return false;
}

std::size_t RoutineScheduler::waitingCount() const {
    std::size_t n = 0;
    for (const auto* list : {&waiting_, &incoming_, &endOfFrame_})
        for (const RoutineEntry* e : *list) n += e->stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::StopTimedWork(Component& component) {
    StopAll(component);
    Cancel(component, {});
}

void RoutineScheduler::SceneClearing(Scene&) {
    // A routine that is running, perhaps the one that led to the clearing, cannot be destroyed
    // under itself and is passed over.
    for (std::size_t i = all_.size(); i-- > 0;)
        if (i < all_.size() && !all_[i]->running) Destroy(all_[i]);
}

}  // namespace islet
