#pragma once
// Checkpoints of a store's write-ahead log, away from the game's thread.
//
// The game's connection never checkpoints (SQLite's automatic checkpoint
// would stall one commit in several hundred by milliseconds). This thread,
// with a connection of its own, copies the log into the main file when the
// log has grown past a number of pages or the game has gone quiet.
//
// A commit costs the game tens of microseconds only while nothing else
// touches the disk at the same moment. What does touch it:
// - A checkpoint syncs the log to disk before copying it. When a sync writes
//   out megabytes at once, their completion is handled in one go on one CPU,
//   and a game thread running there stops for hundreds of microseconds. So
//   the thread writes the log out behind the game in small pieces while the
//   game writes, and a checkpoint's sync finds little left to write.
// - Rewinding the log to its start needs every frame copied, which a game
//   that writes without pause never allows. Once the log holds twice its
//   pages the thread copies all but the last few frames without holding the
//   game up, then holds its writes off while it copies those and rewinds.
//   The game waits for that, about two small disk flushes, and its waiting
//   write starts the log again with a third, once per two logs' worth of
//   writes. A game that writes with pauses gets its log rewound in a pause
//   and never waits.
// - The first frame written to a rewound log waits for a disk flush of its
//   header. After a quiet checkpoint the thread writes that frame itself.
// - Waking the thread costs the waking write a system call and, on a
//   virtual machine, an interrupt to another CPU: after a pause, when every
//   path is cold, more than the commit itself. So a dozing thread looks at the
//   game's commits once per quiet period on its own, and only a long burst of
//   writes wakes it early.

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
        // Ordered with the thread's announcement that it dozes (see Run).
        std::uint64_t commits = commits_.fetch_add(1) + 1;
        logPages_.store(logPages, std::memory_order_relaxed);
        // After a pass, the next waits for half a log more (or for the log to start again).
        int passed = passedAt_.load(std::memory_order_relaxed);
        bool due = logPages >= pages_ && (logPages < passed || logPages - passed > pages_ / 2);
        if (due && !requested_.exchange(true, std::memory_order_relaxed)) Request();
        // A dozing thread looks in by itself once per quiet period, so a short burst never pays for waking it (on
        // a cold machine the wake costs the write more than the commit). A long burst wakes it once, so the log
        // goes to disk behind the game before a checkpoint has megabytes to sync.
        else if (commits - dozedAtCommit_.load(std::memory_order_relaxed) >= wakeAfterCommits && dozing_.load() &&
                 dozing_.exchange(false))
            Nudge();
    }
    // The log is so long that the game's next write must wait for it to be rewound.
    bool LogTooLong() const {
        int logPages = logPages_.load(std::memory_order_relaxed);
        return logPages >= 4LL * pages_ && logPages >= waitAt_.load(std::memory_order_relaxed);
    }
    // Has the thread checkpoint and rewind the log while the game waits (at most 100 ms).
    void RewindNow();
    bool HasProblem() const { return hasProblem_.load(std::memory_order_relaxed); }
    // The problem the thread met since the last call (empty when none), for the game's log.
    std::string TakeProblem();

    // Completed checkpoints so far (for tests and benchmarks).
    std::uint64_t checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }

private:
    Checkpointer(sqlite::Connection db, std::string walPath, int pageSize, int pages, int idleMs);
    void Request();
    void Nudge();
    void Run();
    void CatchUp();
    bool Rewind(bool writeFirstFrame);
    void QuietCheckpoint(std::uint64_t commits);
    // Checkpoints in mode; true when it copied every frame of the log. logFrames gets the log's frames.
    bool Checkpoint(int mode, int* logFrames = nullptr);
    void WriteFirstFrame();
    void WriteOutLog();
    void Problem(const std::string& what, const sqlite::Status& status);

    sqlite::Connection db_;
    const std::string walPath_;
    const int frameBytes_;  // one page and its frame header in the log
    const int pages_;
    const int idleMs_;
    // Writes after which a burst wakes a dozing thread rather than wait for it to look in.
    static constexpr std::uint64_t wakeAfterCommits = 128;

    std::atomic<std::uint64_t> commits_{0};
    std::atomic<std::uint64_t> dozedAtCommit_{0};  // the commits the thread had seen when it began to doze
    std::atomic<std::uint64_t> checkpoints_{0};
    std::atomic<int> logPages_{0};
    std::atomic<int> passedAt_{0};      // the log's pages at the last pass
    std::atomic<long long> waitAt_{0};  // after a wait in vain, the game waits again at this many pages
    std::atomic<bool> requested_{false};
    std::atomic<bool> dozing_{false};  // the thread waits for the game's next write
    std::atomic<bool> hasProblem_{false};

    // The log file as the thread writes it out; only the thread uses these.
    int walFd_ = -1;
    std::uint32_t walSequence_ = 0;  // the log's checkpoint sequence, which changes when it is rewound
    long long writtenOut_ = 0;       // bytes from the start of the log already on disk

    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;  // the log is long: copy it
    bool nudged_ = false;  // the game wrote after a pause
    bool rewind_ = false;  // the game waits for a rewound log
    std::condition_variable rewound_;
    bool stop_ = false;
    std::string problem_;
    std::thread thread_;
};

}  // namespace islet
