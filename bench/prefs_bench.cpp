// The preference store: the cost of one write as the game sees it (median,
// 99.9th percentile, worst), for the memory store, the SQLite store as the
// game opens it, and the SQLite store syncing every commit; and of one read.
//
// Writes go to a few hundred keys, each with a new value, as many as the
// machine takes. The "bursts" case writes in short bursts with pauses, as a
// game does, with the quiet time scaled down; the same bursts on a bare
// SQLite connection set up as the store's show what a commit itself costs
// after a pause on this machine, to compare the store with in the same run.
// log_problems counts the warnings and errors the store logged (a write that
// could not be saved).

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

using namespace islet;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int keyCount = 300;

enum class Backend { Memory, Sqlite, SqliteFullSync, SqliteNeverCheckpointed };

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i) keys.push_back("MapTile" + std::to_string(i));
    return keys;
}

// A store in a fresh folder (ISLET_BENCH_DIR or the system's temporary folder), removed afterwards.
class BenchStore {
public:
    BenchStore(Backend backend, const SqliteStoreOptions& base = {}) {
        const char* where = std::getenv("ISLET_BENCH_DIR");
        std::string pattern = (fs::path(where ? where : fs::temp_directory_path().string()) / "islet-bench-XXXXXX");
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        if (backend == Backend::Memory) {
            store_ = MakeMemoryStore();
            return;
        }
        SqliteStoreOptions options = base;
        options.fullSync = backend == Backend::SqliteFullSync;
        if (backend == Backend::SqliteNeverCheckpointed) {
            options.checkpointPages = 1 << 30;
            options.idleCheckpointMs = 1 << 30;
        }
        StoreOpening opening = OpenSqliteStore(folder_ + "/bench.sqlite3", log_, options);
        store_ = std::move(opening.store);
        error_ = opening.message;
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    PreferenceStore* get() { return store_.get(); }
    const std::string& error() const { return error_; }
    std::size_t problems() const { return log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error); }

private:
    std::string folder_;
    Log log_;
    std::unique_ptr<PreferenceStore> store_;
    std::string error_;
};

// With ISLET_BENCH_GAME_CPU=N the writing thread runs on CPU N while it
// writes (the store's own thread stays free): the CPU that takes the disk's
// interrupts shows what a game there pays for the disk's work.
class PinnedToGameCpu {
public:
    PinnedToGameCpu() {
        const char* cpu = std::getenv("ISLET_BENCH_GAME_CPU");
        if (!cpu || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::atoi(cpu), &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~PinnedToGameCpu() {
        if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
    }

private:
    cpu_set_t before_;
    bool pinned_ = false;
};

void ReportLatencies(benchmark::State& state, std::vector<double>& microseconds) {
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    auto at = [&](double fraction) {
        std::size_t index = static_cast<std::size_t>(fraction * static_cast<double>(microseconds.size() - 1));
        return microseconds[index];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = microseconds.back();
    state.counters["over_100us"] =
        static_cast<double>(microseconds.end() - std::upper_bound(microseconds.begin(), microseconds.end(), 100.0));
}

void BM_Write(benchmark::State& state, Backend backend) {
    BenchStore bench(backend);
    if (!bench.get()) return state.SkipWithError(bench.error().c_str());
    PreferenceStore& store = *bench.get();
    std::vector<std::string> keys = Keys();
    PinnedToGameCpu pinned;
    for (int i = 0; i < keyCount; ++i) store.SetInt(keys[i], -1);
    std::vector<double> microseconds;
    microseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t value = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(value) % keyCount];
        auto start = Clock::now();
        store.SetInt(key, value);
        auto end = Clock::now();
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++value;
    }
    ReportLatencies(state, microseconds);
    state.counters["log_problems"] = static_cast<double>(bench.problems());
}

// Bursts of 50 writes, then 100 ms of quiet.
void RunBursts(benchmark::State& state, const std::function<void(const std::string& key, std::int32_t value)>& write) {
    std::vector<std::string> keys = Keys();
    std::vector<double> microseconds;
    std::int32_t value = 0;
    PinnedToGameCpu pinned;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i, ++value) {
            auto start = Clock::now();
            write(keys[static_cast<std::size_t>(value) % keyCount], value);
            auto end = Clock::now();
            microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state.ResumeTiming();
    }
    // The first write of a burst runs with the caches gone cold over the pause.
    std::vector<double> firsts;
    for (std::size_t i = 0; i < microseconds.size(); i += 50) firsts.push_back(microseconds[i]);
    std::sort(firsts.begin(), firsts.end());
    if (!firsts.empty()) state.counters["first_of_burst_median_us"] = firsts[firsts.size() / 2];
    ReportLatencies(state, microseconds);
}

// The store as the game opens it, with quiet checkpoints after 20 ms.
void BM_WriteInBursts(benchmark::State& state) {
    SqliteStoreOptions options;
    options.idleCheckpointMs = 20;
    BenchStore bench(Backend::Sqlite, options);
    if (!bench.get()) return state.SkipWithError(bench.error().c_str());
    PreferenceStore& store = *bench.get();
    RunBursts(state, [&](const std::string& key, std::int32_t value) { store.SetInt(key, value); });
    state.counters["log_problems"] = static_cast<double>(bench.problems());
}

// One connection with the store's settings and its prepared write, no checkpoints and no store around it.
void BM_BareSqliteInBursts(benchmark::State& state) {
    const char* where = std::getenv("ISLET_BENCH_DIR");
    std::string folder = (fs::path(where ? where : fs::temp_directory_path().string()) / "islet-bench-XXXXXX");
    if (!mkdtemp(folder.data())) return state.SkipWithError("no folder");
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool ready =
        sqlite3_open_v2((folder + "/bare.sqlite3").c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL CHECK(typeof(key) = 'text'), "
                     "type TEXT NOT NULL, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 'int', ?2)", -1,
                           SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK;
    if (ready) {
        RunBursts(state, [&](const std::string& key, std::int32_t value) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, value);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        });
    } else {
        state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void BM_Read(benchmark::State& state, Backend backend) {
    BenchStore bench(backend);
    if (!bench.get()) return state.SkipWithError(bench.error().c_str());
    PreferenceStore& store = *bench.get();
    std::vector<std::string> keys = Keys();
    for (int i = 0; i < keyCount; ++i) store.SetInt(keys[i], i);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_Write, memory, Backend::Memory)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Write, sqlite, Backend::Sqlite)->Iterations(100000)->Unit(benchmark::kMicrosecond);
// The same writes with the log left to grow: what the machine itself adds to the tail.
BENCHMARK_CAPTURE(BM_Write, sqlite_never_checkpointed, Backend::SqliteNeverCheckpointed)
    ->Iterations(100000)
    ->Unit(benchmark::kMicrosecond);
// A disk flush per write: fewer writes, or the run takes minutes.
BENCHMARK_CAPTURE(BM_Write, sqlite_full_sync, Backend::SqliteFullSync)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteInBursts)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteInBursts)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read, memory, Backend::Memory);
BENCHMARK_CAPTURE(BM_Read, sqlite, Backend::Sqlite);

}  // namespace

BENCHMARK_MAIN();
