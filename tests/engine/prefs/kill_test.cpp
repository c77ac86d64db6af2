// A game killed at any moment loses no write that had returned, and leaves
// a sound file behind; killed while it moves an older store's keys to text,
// it leaves the store as it was or wholly moved.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "engine/prefs/store_schema.h"
#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

using KillTest = StoreFolder;

// The child: counts up from the stored counter, reporting each write once it has returned.
[[noreturn]] void CountForever(const std::string& path, int report) {
    Log log;
    SqliteStoreOptions options;
    // Checkpoints every few writes and at every pause, so kills land inside them too.
    options.checkpointPages = 8;
    options.idleCheckpointMs = 2;
    StoreOpening opening = OpenSqliteStore(path, log, options);
    if (!opening.store) _exit(3);
    PreferenceStore& store = *opening.store;
    for (std::int32_t counter = store.GetInt("counter") + 1;; ++counter) {
        store.SetInt("MapTile" + std::to_string(counter % 300), counter);
        store.SetInt("counter", counter);
        if (write(report, &counter, sizeof counter) != sizeof counter) _exit(4);
        if (counter % 64 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

TEST_F(KillTest, EveryReportedWriteSurvivesSigkill) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    std::int32_t lastSeen = 0;
    int trialsWithWrites = 0;
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int reports[2];
        ASSERT_EQ(pipe2(reports, O_CLOEXEC), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            CountForever(path, reports[1]);
        }
        close(reports[1]);
        std::int32_t reported = 0;
        std::int32_t lastReported = -1;
        // Every fifth game dies while it starts; the others once they are writing.
        bool whileStarting = trial % 5 == 0;
        if (!whileStarting && read(reports[0], &reported, sizeof reported) == sizeof reported) lastReported = reported;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random) / (whileStarting ? 8 : 1)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

        while (read(reports[0], &reported, sizeof reported) == sizeof reported) lastReported = reported;
        close(reports[0]);
        if (lastReported >= 0) ++trialsWithWrites;

        // A kill before the first write may come before the file exists.
        if (access(path.c_str(), F_OK) == 0) {
            ASSERT_EQ(IntegrityOf(path), "ok");
        }
        auto store = Open();
        ASSERT_TRUE(store);
        std::int32_t stored = store->GetInt("counter");
        EXPECT_GE(stored, lastReported);
        EXPECT_GE(stored, lastSeen);
        // A write may have committed without being reported, never more than one.
        if (lastReported >= 0) {
            EXPECT_LE(stored, lastReported + 1);
        }
        EXPECT_EQ(store->GetInt("MapTile" + std::to_string(stored % 300)), stored);
        lastSeen = stored;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_GE(trialsWithWrites, 20);
}

// The child: opens the store (which moves its keys), saying when it starts and when it is done.
[[noreturn]] void OpenAndWait(const std::string& path, int report) {
    char byte = 's';
    if (write(report, &byte, 1) != 1) _exit(4);
    Log log;
    StoreOpening opening = OpenSqliteStore(path, log);
    if (!opening.store) _exit(3);
    byte = 'd';
    if (write(report, &byte, 1) != 1) _exit(4);
    pause();
    _exit(0);
}

TEST_F(KillTest, AGameKilledWhileMovingKeysToTextLosesNone) {
    constexpr int keys = 20000;
    std::vector<OlderRow> rows;
    for (int i = 0; i < keys; ++i) rows.push_back({"MapTile" + std::to_string(i), "int", std::to_string(i)});
    MakeOlderStore(path, rows);
    const std::string older = ReadFile(path);

    std::mt19937 random(20261224);
    std::chrono::microseconds opening{0};
    int leftOlder = 0;
    int leftMoved = 0;
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        WriteFile(path, older);
        int reports[2];
        ASSERT_EQ(pipe2(reports, O_CLOEXEC), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            OpenAndWait(path, reports[1]);
        }
        close(reports[1]);
        char byte = 0;
        ASSERT_EQ(read(reports[0], &byte, 1), 1);
        auto started = std::chrono::steady_clock::now();
        // The first trial lets the opening finish, to learn how long it takes; the others kill it within that
        // time and a half, the second at once.
        if (trial == 0) {
            ASSERT_EQ(read(reports[0], &byte, 1), 1);
            opening = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        } else if (trial > 1) {
            std::uniform_int_distribution<long long> delay(0, opening.count() * 3 / 2);
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(reports[0]);

        ASSERT_EQ(IntegrityOf(path), "ok");
        std::string version = QueryOf(path, "PRAGMA user_version");
        if (version == "1") ++leftOlder;
        if (version == std::to_string(storeVersion)) ++leftMoved;
        auto store = Open();
        ASSERT_TRUE(store);
        ASSERT_EQ(store->Entries().size(), static_cast<std::size_t>(keys));
        for (int i = 0; i < keys; i += 997) EXPECT_EQ(store->GetInt("MapTile" + std::to_string(i)), i);
        EXPECT_EQ(store->GetInt("MapTile" + std::to_string(keys - 1)), keys - 1);
        store.reset();
        EXPECT_EQ(QueryOf(path, "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text'"), "0");
    }
    EXPECT_GE(leftOlder, 1);
    EXPECT_GE(leftMoved, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace islet::testing
