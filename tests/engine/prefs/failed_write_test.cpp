// A write that fails while the game runs is kept in memory, and the first
// write that succeeds afterwards saves every key: the lost ones as well as
// its own. The failure is real: a limit on the size of the files the
// process may write (with the signal it raises ignored, the writes fail
// with EFBIG), set and lifted in a forked child.

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "tests/engine/prefs/as_nobody.h"
#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

using FailedWriteTest = StoreFolder;

// One action of a case. Fail and Heal change the process's file size limit and leave the store
// alone; the other kinds are calls on the store.
struct Step {
    enum Kind { SetInt, SetFloat, DeleteAll, Fail, Heal } kind;
    std::string key;
    int value = 0;
};

// Ignores Fail and Heal, so the same steps can be replayed on a memory store to work out the
// expected contents. The added half is exact in a float (3 becomes 3.5), which lets the test
// compare floats with plain equality.
void Apply(PreferenceStore& store, const Step& step) {
    if (step.kind == Step::SetInt) store.SetInt(step.key, step.value);
    if (step.kind == Step::SetFloat) store.SetFloat(step.key, static_cast<float>(step.value) + 0.5f);
    if (step.kind == Step::DeleteAll) store.DeleteAll();
}

// Lowers the soft limit and keeps the hard one, so the process can raise it again later without
// privileges. Raising it past the hard limit makes setrlimit fail, and the result is then false.
bool LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST_F(FailedWriteTest, TheFirstWriteThatWorksAgainSavesWhatTheFailedOnesLost) {
    using K = Step::Kind;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The third case writes A = 2 twice: memory already holds 2 after the failed write while the
    // file still has 1, so skipping the second write as unchanged would lose it. In the last case
    // C alone may remain.
    const Case cases[] = {
        {"one write lost, then another key",
         {{K::SetInt, "A", 1}, {K::Fail, "", 0}, {K::SetInt, "Lost", 2}, {K::Heal, "", 0}, {K::SetInt, "Next", 3}}},
        {"several writes lost, one key twice",
         {{K::SetInt, "A", 1},
          {K::Fail, "", 0},
          {K::SetInt, "Lost", 2},
          {K::SetFloat, "Lost", 3},
          {K::SetInt, "Other", 4},
          {K::Heal, "", 0},
          {K::SetInt, "Next", 5}}},
        {"the lost value written again",
         {{K::SetInt, "A", 1}, {K::Fail, "", 0}, {K::SetInt, "A", 2}, {K::Heal, "", 0}, {K::SetInt, "A", 2}}},
        {"a delete-all lost",
         {{K::SetInt, "A", 1},
          {K::SetInt, "B", 2},
          {K::Fail, "", 0},
          {K::DeleteAll, "", 0},
          {K::Heal, "", 0},
          {K::SetInt, "C", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The limit and the ignored signal hold for a whole process, so the child takes them with
        // it when it ends. The store is also opened after the fork, as SQLite connections must not
        // be carried across one.
        ChildRun run = RunInChild([&](const std::function<void()>&) {
            ChildChecks checks;
            signal(SIGXFSZ, SIG_IGN);
            Log childLog;
            StoreOpening opening = OpenSqliteStore(path, childLog);
            checks.That(opening.store != nullptr, "the store opens: " + opening.message);
            // Later checks use the store, so the part ends here with the failure already noted.
            if (!opening.store) return checks.failures();
            for (const Step& step : c.steps) {
                if (step.kind == K::Fail) checks.That(LimitFileSize(0), "the file size limit is set");
                if (step.kind == K::Heal) {
                    // Checked while the limit still holds, before a later write can clear the
                    // problem. The error count stays at 1 even in the case where three writes fail
                    // in a row.
                    checks.That(!opening.store->saveProblem().empty(), "the failed write is reported");
                    checks.That(childLog.Count(LogLevel::Error) == 1, "one error for the failed writes");
                    checks.That(LimitFileSize(RLIM_INFINITY), "the limit is lifted");
                }
                Apply(*opening.store, step);
            }
            checks.That(opening.store->saveProblem().empty(), "saving again: " + opening.store->saveProblem());
            checks.Holds(childLog.lines().back().text, "saving works again", "the log");
            return checks.failures();
        });
        ASSERT_TRUE(run.ran) << run.why;
        EXPECT_EQ(run.failures, "");

        // The memory store never meets the limit, so it ends with what a run without failures
        // would hold. For the second case that is A = 1, Lost = 3.5, Other = 4 and Next = 5.
        auto expected = MakeMemoryStore();
        for (const Step& step : c.steps) Apply(*expected, step);
        // Opened afresh in the parent after the child has ended, so the entries come from disk and
        // not from the memory that kept the lost writes.
        auto store = Open();
        ASSERT_TRUE(store);
        std::vector<PrefEntry> got = store->Entries();
        std::vector<PrefEntry> want = expected->Entries();
        // Stops the test on a mismatch, since the loop indexes both lists by the same i. The
        // pairing also relies on both stores listing their entries in the same order.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(want[i].key);
            EXPECT_EQ(got[i].key, want[i].key);
            EXPECT_EQ(got[i].type, want[i].type);
            EXPECT_EQ(got[i].intValue, want[i].intValue);
            EXPECT_EQ(got[i].floatValue, want[i].floatValue);
        }
        EXPECT_EQ(IntegrityOf(path), "ok");
    }
}

}  // namespace
}  // namespace islet::testing
