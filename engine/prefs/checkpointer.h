#pragma once
// Checkpoints of a store's write-ahead log, away from the game's thread.
//
// The game's connection never checkpoints (SQLite's automatic checkpoint
// would stall one commit in several hundred by milliseconds). This thread,
// with a connection of its own, copies the log into the main file when the
// log has grown past a number of pages or the game has gone quiet.
//
// A checkpoint leaves the log to be rewound by the next writer, and the first
// frame written to a rewound log waits for a disk flush of its header. After a
// quiet checkpoint the thread writes that first frame itself, so a game that
// writes now and then never pays for it.
//
// While the game writes steadily, a checkpoint that copies without blocking
// never catches up with it, and the log would grow without end. Once the log
// holds twice its pages the thread waits for a gap between the game's
// commits, holds its writes off while it copies the few frames left, and
// rewinds the log. A game that leaves no gap at all stops for the thread to
// do it once the log holds four times its pages. Either way the game waits
// about two disk flushes, once per several logs' worth of writes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_handles.h"

namespace islet {

class Checkpointer {
public:
    // Opens a second connection to the store at path and starts the thread.
    static std::unique_ptr<Checkpointer> Start(const std::string& path, int pages, int idleMs, sqlite::Status& status);
    ~Checkpointer();  // stops and joins the thread

    // Called on the game's thread after each of its commits, with the log's size in pages.
    void Committed(int logPages) {
        commits_.fetch_add(1, std::memory_order_relaxed);
        logPages_.store(logPages, std::memory_order_relaxed);
        // After a pass that could not catch up, the next waits for half a log more.
        int passed = passedAt_.load(std::memory_order_relaxed);
        bool due = logPages >= pages_ && (logPages < passed || logPages - passed > pages_ / 2);
        if (due && !requested_.exchange(true, std::memory_order_relaxed)) Request();
    }
    // The log is so long that the game's next write must wait for it to be rewound.
    bool LogTooLong() const { return logPages_.load(std::memory_order_relaxed) >= 4LL * pages_; }
    // Has the thread checkpoint and rewind the log while the game waits (at most 100 ms).
    void RewindNow();
    bool HasProblem() const { return hasProblem_.load(std::memory_order_relaxed); }
    // The problem the thread met since the last call (empty when none), for the game's log.
    std::string TakeProblem();

    // Completed checkpoints so far (for tests and benchmarks).
    std::uint64_t checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }

private:
    Checkpointer(sqlite::Connection db, int pages, int idleMs);
    void Request();
    void Run();
    bool Checkpoint(int mode);
    void WriteFirstFrame();
    void Problem(const std::string& what, const sqlite::Status& status);

    sqlite::Connection db_;
    const int pages_;
    const int idleMs_;
    std::atomic<std::uint64_t> commits_{0};
    std::atomic<std::uint64_t> checkpoints_{0};
    std::atomic<int> logPages_{0};
    std::atomic<int> passedAt_{0};  // the log's pages at the last pass
    std::atomic<bool> requested_{false};
    std::atomic<bool> hasProblem_{false};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool rewind_ = false;  // the game waits for a rewound log
    std::condition_variable rewound_;
    bool stop_ = false;
    std::string problem_;
    std::thread thread_;
};

}  // namespace islet
