#pragma once
// NavBuildPool: worker threads that build tiles of the walkable mesh side by
// side with the calling thread. The workers start on the first build that
// can use them and then sleep between builds, so a handful of tiles (one new
// map tile and its neighbours) gains from them too: waking a sleeping worker
// costs microseconds, starting one costs about as much as building a tile on
// a busy machine. Each worker keeps its own buffers; the pool joins its
// workers when it goes.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/nav/nav_tile_build.h"

namespace islet {

class NavBuildPool {
public:
    NavBuildPool();
    ~NavBuildPool();
    NavBuildPool(const NavBuildPool&) = delete;
    NavBuildPool& operator=(const NavBuildPool&) = delete;

    // Builds every job on the calling thread and up to threads - 1 workers (0: one a usable core, up to 8);
    // outcomes in job order. One build at a time: call it from one thread.
    void Build(const std::vector<NavTileJob>& jobs, int threads, std::vector<NavTileOutcome>& outcomes);

    // Threads that would build side by side for a setting of threads (0: one a usable core, up to 8).
    static int ThreadsFor(int threads);
    // Workers started so far (they stay until the pool goes).
    int workerCount() const { return static_cast<int>(workers_.size()); }

private:
    void StartWorkers(std::size_t count);
    void WorkerLoop();
    // Builds jobs of the current batch until none is left; lock is held on entry and on return.
    void BuildJobs(std::unique_lock<std::mutex>& lock, NavTileScratch& scratch, std::uint64_t batch);

    std::vector<std::thread> workers_;
    NavTileScratch callerScratch_;

    // Everything below is shared with the workers and guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;  // workers wait here between builds
    std::condition_variable done_;  // the caller waits here for the last tile
    bool stopping_ = false;
    std::uint64_t batch_ = 0;  // counts builds, so a late worker never joins the next one unasked
    int seats_ = 0;            // workers still welcome in this build
    const std::vector<NavTileJob>* jobs_ = nullptr;
    std::vector<NavTileOutcome>* outcomes_ = nullptr;
    std::size_t next_ = 0;      // the first job nobody has taken
    std::size_t finished_ = 0;  // jobs whose outcome is written
};

}  // namespace islet
