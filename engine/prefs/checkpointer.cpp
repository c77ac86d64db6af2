#include "engine/prefs/checkpointer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace islet {
namespace {

using Clock = std::chrono::steady_clock;

// While the game writes, the thread looks at the log this often.
constexpr auto writingPeriod = std::chrono::milliseconds(1);
// ... and keeps looking for this long after the game's last write.
constexpr auto writingWindow = std::chrono::milliseconds(5);
// The log goes to disk in pieces this large: the completion of each costs
// whatever runs on the CPU that takes the disk's interrupts a few microseconds.
constexpr long long writeOutPiece = 32 * 1024;
// ... and at most this much at a time, so checkpoints are not put off.
constexpr long long writeOutAtOnce = 1024 * 1024;

// A game writing steadily leaves gaps of microseconds between its commits:
// poll finely, for a few milliseconds of real time; past that the game stops
// for the rewind itself.
int WaitForAGap(void*, int attempts) {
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
    std::string pageSize;
    status = sqlite::PragmaText(db.get(), "PRAGMA journal_mode", mode);
    if (status.ok() && mode != "wal") status = {SQLITE_ERROR, "the store is not in write-ahead mode (" + mode + ")"};
    if (status.ok()) status = sqlite::PragmaText(db.get(), "PRAGMA page_size", pageSize);
    if (!status.ok()) return nullptr;
    std::unique_ptr<Checkpointer> checkpointer(
        new Checkpointer(std::move(db), path + "-wal", std::atoi(pageSize.c_str()), pages, idleMs));
    checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->Run(); });
    return checkpointer;
}

Checkpointer::Checkpointer(sqlite::Connection db, std::string walPath, int pageSize, int pages, int idleMs)
    : db_(std::move(db)),
      walPath_(std::move(walPath)),
      frameBytes_(24 + pageSize),
      pages_(pages < 1 ? 1 : pages),
      idleMs_(idleMs < 1 ? 1 : idleMs) {}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (walFd_ >= 0) close(walFd_);
}

void Checkpointer::RewindNow() {
    std::unique_lock lock(mutex_);
    // A thread that cannot rewind in time is held up by the disk, and making every write wait would not
    // help it: unless the log is rewound, the game waits again only once it has grown by another checkpoint's pages.
    waitAt_.store(logPages_.load(std::memory_order_relaxed) + static_cast<long long>(pages_),
                  std::memory_order_relaxed);
    rewind_ = true;
    wake_.notify_one();
    rewound_.wait_for(lock, std::chrono::milliseconds(100), [this] { return !rewind_; });
}

void Checkpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void Checkpointer::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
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
    const auto idle = std::chrono::milliseconds(idleMs_);
    // Counted from the checkpointer's start, not the thread's: commits the game made before this thread first
    // ran are still to be checkpointed.
    std::uint64_t seen = 0;
    std::uint64_t settled = 0;  // the game's commits at the last quiet checkpoint
    Clock::time_point lastCommit = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // Dozing is announced before the last look at the commits, so a long burst after that look sees it and
        // nudges; a short one is found by the next look.
        dozing_.store(true);
        std::uint64_t commits = commits_.load();
        dozedAtCommit_.store(commits, std::memory_order_relaxed);
        Clock::time_point now = Clock::now();
        if (commits != seen) {
            seen = commits;
            lastCommit = now;
        }
        bool writing = now - lastCommit < writingWindow;
        if (writing) dozing_.store(false);
        Clock::duration wait = writing           ? Clock::duration(writingPeriod)
                               : seen != settled ? lastCommit + idle - now
                                                 : Clock::duration(idle);
        wake_.wait_for(lock, wait, [this] { return stop_ || wanted_ || rewind_ || nudged_; });
        dozing_.store(false, std::memory_order_relaxed);
        if (stop_) break;
        nudged_ = false;
        bool rewind = rewind_;
        bool full = std::exchange(wanted_, false);
        lock.unlock();

        commits = commits_.load(std::memory_order_relaxed);
        now = Clock::now();
        if (commits != seen) {
            seen = commits;
            lastCommit = now;
        }
        WriteOutLog();
        if (rewind) {
            // The game is waiting and writes nothing meanwhile: nothing can stop a full rewind.
            Rewind(true);
        } else if (full) {
            CatchUp();
        } else if (seen != settled && now - lastCommit >= idle) {
            settled = seen;
            QuietCheckpoint(seen);
        }

        lock.lock();
        if (rewind) {
            rewind_ = false;
            rewound_.notify_one();
        }
    }
}

void Checkpointer::CatchUp() {
    Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    passedAt_.store(logPages_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    // The game wrote during the pass; past twice its pages the log is rewound all the same.
    if (logPages_.load(std::memory_order_relaxed) >= 2LL * pages_) {
        WriteOutLog();
        // The game's waiting write rewinds the log: writing the first frame here would hold it up longer.
        Rewind(false);
    }
    requested_.store(false, std::memory_order_relaxed);
}

bool Checkpointer::Rewind(bool writeFirstFrame) {
    // Waits for a gap between the game's commits, then holds its next one off.
    sqlite3_busy_handler(db_.get(), &WaitForAGap, nullptr);
    bool rewound = Checkpoint(SQLITE_CHECKPOINT_RESTART);
    sqlite3_busy_handler(db_.get(), nullptr, nullptr);
    if (rewound) waitAt_.store(0, std::memory_order_relaxed);
    if (rewound && writeFirstFrame) WriteFirstFrame();
    return rewound;
}

void Checkpointer::QuietCheckpoint(std::uint64_t commits) {
    bool complete = Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    if (complete && commits_.load(std::memory_order_relaxed) == commits) WriteFirstFrame();
}

bool Checkpointer::Checkpoint(int mode, int* logFramesOut) {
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
    if (logFramesOut) *logFramesOut = logFrames;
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

void Checkpointer::WriteOutLog() {
#if defined(__linux__)
    // The log exists once the game has written; SQLite keeps no lock on it, so a descriptor of our own is harmless.
    if (walFd_ < 0) walFd_ = open(walPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (walFd_ < 0) return;
    unsigned char header[32];
    if (pread(walFd_, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return;
    std::uint32_t sequence = (std::uint32_t(header[12]) << 24) | (std::uint32_t(header[13]) << 16) |
                             (std::uint32_t(header[14]) << 8) | std::uint32_t(header[15]);
    if (sequence != walSequence_) {
        walSequence_ = sequence;
        writtenOut_ = 0;
    }
    // Whole pages behind the game's last frame; the page it writes into next stays in memory.
    long long end = (32 + static_cast<long long>(logPages_.load(std::memory_order_relaxed)) * frameBytes_) & ~4095LL;
    const unsigned flags = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    end = std::min(end, writtenOut_ + writeOutAtOnce);
    while (writtenOut_ < end) {
        long long piece = std::min(writeOutPiece, end - writtenOut_);
        if (sync_file_range(walFd_, writtenOut_, piece, flags) != 0) return;
        writtenOut_ += piece;
    }
#endif
}

}  // namespace islet
