#include "engine/prefs/checkpointer.h"

#include <chrono>
#include <utility>

namespace islet {
namespace {

// A game writing steadily leaves gaps of microseconds between its commits:
// poll finely, for a few milliseconds of real time; past that the game stops
// for the rewind itself.
int WaitForAGap(void*, int attempts) {
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point since;
    if (attempts == 0) since = Clock::now();
    if (Clock::now() - since > std::chrono::milliseconds(5)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return 1;
}

}  // namespace

std::unique_ptr<Checkpointer> Checkpointer::Start(const std::string& path, int pages, int idleMs,
                                                  sqlite::Status& status) {
    sqlite::Connection db;
    status = sqlite::Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, db);
    if (!status.ok()) return nullptr;
    // A checkpoint must never make the game wait, so this connection waits for nobody either.
    sqlite3_busy_timeout(db.get(), 0);
    // A connection checkpoints nothing until it has read the file and found it in write-ahead mode.
    std::string mode;
    status = sqlite::PragmaText(db.get(), "PRAGMA journal_mode", mode);
    if (status.ok() && mode != "wal") status = {SQLITE_ERROR, "the store is not in write-ahead mode (" + mode + ")"};
    if (!status.ok()) return nullptr;
    std::unique_ptr<Checkpointer> checkpointer(new Checkpointer(std::move(db), pages, idleMs));
    checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->Run(); });
    return checkpointer;
}

Checkpointer::Checkpointer(sqlite::Connection db, int pages, int idleMs)
    : db_(std::move(db)), pages_(pages < 1 ? 1 : pages), idleMs_(idleMs < 1 ? 1 : idleMs) {}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Checkpointer::RewindNow() {
    std::unique_lock lock(mutex_);
    rewind_ = true;
    wake_.notify_one();
    rewound_.wait_for(lock, std::chrono::milliseconds(100), [this] { return !rewind_; });
    // Whatever happened, the next write need not wait again until the log grows once more.
    logPages_.store(0, std::memory_order_relaxed);
}

void Checkpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

std::string Checkpointer::TakeProblem() {
    std::lock_guard lock(mutex_);
    hasProblem_.store(false, std::memory_order_relaxed);
    return std::exchange(problem_, std::string());
}

void Checkpointer::Problem(const std::string& what, const sqlite::Status& status) {
    std::lock_guard lock(mutex_);
    if (!problem_.empty()) return;
    problem_ = what + ": " + status.message;
    hasProblem_.store(true, std::memory_order_relaxed);
}

void Checkpointer::Run() {
    std::uint64_t seen = 0;
    std::uint64_t settled = 0;  // the game's commits at the last quiet checkpoint
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, std::chrono::milliseconds(idleMs_), [this] { return stop_ || wanted_ || rewind_; });
        if (stop_) break;
        if (rewind_) {
            // The game is waiting and writes nothing meanwhile: nothing can stop a full rewind.
            lock.unlock();
            sqlite3_busy_handler(db_.get(), &WaitForAGap, nullptr);
            if (Checkpoint(SQLITE_CHECKPOINT_RESTART)) WriteFirstFrame();
            sqlite3_busy_handler(db_.get(), nullptr, nullptr);
            lock.lock();
            rewind_ = false;
            rewound_.notify_one();
            continue;
        }
        bool full = std::exchange(wanted_, false);
        std::uint64_t commits = commits_.load(std::memory_order_relaxed);
        bool quiet = !full && commits == seen && commits != settled;
        seen = commits;
        if (!full && !quiet) continue;

        lock.unlock();
        passedAt_.store(logPages_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        bool complete = Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
        if (full && !complete && logPages_.load(std::memory_order_relaxed) >= 2LL * pages_) {
            // Waits for a gap between the game's commits, then holds its next one off.
            sqlite3_busy_handler(db_.get(), &WaitForAGap, nullptr);
            if (Checkpoint(SQLITE_CHECKPOINT_RESTART)) WriteFirstFrame();
            sqlite3_busy_handler(db_.get(), nullptr, nullptr);
        }
        if (full) requested_.store(false, std::memory_order_relaxed);
        if (quiet) {
            settled = commits;
            if (complete) WriteFirstFrame();
        }
        lock.lock();
    }
}

bool Checkpointer::Checkpoint(int mode) {
    int logFrames = 0;
    int copiedFrames = 0;
    int code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, &logFrames, &copiedFrames);
    // Busy means another checkpoint runs (a closing reader's); the next wake tries again.
    if (code == SQLITE_BUSY) return false;
    if (code != SQLITE_OK) {
        Problem("background checkpoint failed", sqlite::LastError(db_.get(), code));
        return false;
    }
    checkpoints_.fetch_add(1, std::memory_order_relaxed);
    return logFrames > 0 && logFrames == copiedFrames;
}

void Checkpointer::WriteFirstFrame() {
    sqlite3* db = db_.get();
    // Busy means the game is writing right now: it rewinds the log itself.
    int code = sqlite3_exec(db,
                            "BEGIN IMMEDIATE;"
                            "INSERT OR REPLACE INTO store_info(name, value) VALUES('checkpointed', unixepoch());"
                            "COMMIT;",
                            nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    sqlite::Status status = sqlite::LastError(db, code);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((code & 0xff) != SQLITE_BUSY) Problem("background write failed", status);
}

}  // namespace islet
