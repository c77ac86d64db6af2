#include "engine/nav/nav_build_pool.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <exception>
#include <new>

#include "engine/core/cores.h"

namespace islet {

namespace {

constexpr int kMaxThreads = 8;

void BuildOne(const NavTileJob& job, NavTileScratch& scratch, NavTileOutcome& outcome) {
    outcome = {};
    // A worker that throws would end the program; a tile that runs out of memory is an error like any other.
    try {
        outcome.ok = BuildNavTile(job, scratch, &outcome.tile, &outcome.error);
    } catch (const std::exception& e) {
        if (outcome.tile.data) dtFree(outcome.tile.data);
        outcome.tile = {};
        outcome.ok = false;
        outcome.error = std::string("walkable mesh: tile (") + std::to_string(job.tileX) + ", " +
                        std::to_string(job.tileZ) + "): " + e.what();
    }
}

}  // namespace

NavBuildPool::NavBuildPool() = default;

NavBuildPool::~NavBuildPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

int NavBuildPool::ThreadsFor(int threads) {
    if (threads > 0) return threads;
    return std::clamp(UsableCores(), 1, kMaxThreads);
}

void NavBuildPool::StartWorkers(std::size_t count) {
    workers_.reserve(count);
    while (workers_.size() < count) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            return;  // the system has no more threads to give: build with those there are
        }
    }
}

void NavBuildPool::Build(const std::vector<NavTileJob>& jobs, int threads, std::vector<NavTileOutcome>& outcomes) {
    outcomes.resize(jobs.size());
    if (jobs.empty()) return;
    const std::size_t helpers = std::min(static_cast<std::size_t>(ThreadsFor(threads) - 1), jobs.size() - 1);
    if (helpers > workers_.size()) StartWorkers(helpers);
    const int seats = static_cast<int>(std::min(helpers, workers_.size()));

    std::unique_lock lock(mutex_);
    const std::uint64_t batch = ++batch_;
    jobs_ = &jobs;
    outcomes_ = &outcomes;
    next_ = 0;
    finished_ = 0;
    seats_ = seats;
    lock.unlock();
    for (int i = 0; i < seats; ++i) wake_.notify_one();

    lock.lock();
    BuildJobs(lock, callerScratch_, batch);
    // Workers that woke too late to take a tile do not hold the build up; only tiles in hand do.
    seats_ = 0;
    done_.wait(lock, [&] { return finished_ == jobs.size(); });
    jobs_ = nullptr;
    outcomes_ = nullptr;
}

void NavBuildPool::BuildJobs(std::unique_lock<std::mutex>& lock, NavTileScratch& scratch, std::uint64_t batch) {
    while (batch_ == batch && jobs_ && next_ < jobs_->size()) {
        const std::size_t i = next_++;
        const NavTileJob& job = (*jobs_)[i];
        NavTileOutcome& outcome = (*outcomes_)[i];
        lock.unlock();
        // Tiles are independent of each other, so the mesh does not depend on who built which.
        BuildOne(job, scratch, outcome);
        lock.lock();
        if (++finished_ == jobs_->size()) done_.notify_one();
    }
}

void NavBuildPool::WorkerLoop() {
    NavTileScratch scratch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || seats_ > 0; });
        if (stopping_) return;
        --seats_;
        BuildJobs(lock, scratch, batch_);
    }
}

}  // namespace islet
