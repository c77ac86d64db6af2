// A game killed at any moment loses no write that had returned, and leaves
// a sound file behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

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

}  // namespace
}  // namespace islet::testing
