#include "engine/prefs/checkpointer.h"

#include <chrono>
#include <utility>

namespace islet {

std::unique_ptr<Checkpointer> Checkpointer::Start(const std::string& path, int pages, int idleMs,
                                                  sqlite::Status& status) {
    sqlite::Connection db;
    status = sqlite::Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, db);
    if (!status.ok()) return nullptr;
    // A checkpoint must never make the game wait, so this connection waits for nobody either.
    sqlite3_busy_timeout(db.get(), 0);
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
    std::uint64_t checkpointed = 0;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, std::chrono::milliseconds(idleMs_), [this] { return stop_ || wanted_; });
        if (stop_) break;
        bool full = std::exchange(wanted_, false);
        std::uint64_t commits = commits_.load(std::memory_order_relaxed);
        bool quiet = !full && commits == seen && commits != checkpointed;
        seen = commits;
        if (!full && !quiet) continue;

        lock.unlock();
        bool complete = Checkpoint();
        if (full) requested_.store(false, std::memory_order_relaxed);
        if (quiet && complete) WriteFirstFrame();
        lock.lock();
        checkpointed = commits;
    }
}

bool Checkpointer::Checkpoint() {
    int logFrames = 0;
    int copiedFrames = 0;
    int code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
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
