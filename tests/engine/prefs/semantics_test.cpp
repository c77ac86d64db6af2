// The store's semantics, the same for every backend, and kept across a reopen.

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

// Holds one table of rules against a memory store, a SQLite store, and a SQLite store closed and
// reopened between writing and reading. Each row writes through the PreferenceStore interface,
// then lists what the getters must give, so a new row is tried on all three. The SQLite rows share
// one file within a test, which is why a row starts by deleting everything. A row must list each
// key it leaves behind, because their number is compared with that of Entries().
enum class Backend { Memory, Sqlite, SqliteReopened };

// Both values are checked for each key, whatever its type: the getter of the other type has to
// give 0. The has field tells a stored 0 from a missing key.
struct Expect {
    std::string key;
    bool has;
    std::int32_t intValue;
    float floatValue;
};

// One row of the table: act gets an emptied store, and expect is checked after the reread.
struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> act;
    std::vector<Expect> expect;
};

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
// The length is given because a string built from the bare literal would end at the NUL and be
// just "nul". The 8 is 3 + 1 + 4 bytes.
const std::string nulKey("nul\0byte", 8);

const Case cases[] = {
    {"missing keys read 0", [](PreferenceStore&) {}, {{"Score", false, 0, 0}, {"", false, 0, 0}}},
    {"an int reads back, and as a float reads 0",
     [](PreferenceStore& s) { s.SetInt("Score", 500); },
     {{"Score", true, 500, 0}, {"score", false, 0, 0}}},
    {"a float reads back, and as an int reads 0",
     [](PreferenceStore& s) { s.SetFloat("Size", 1.629286f); },
     {{"Size", true, 0, 1.629286f}}},
    {"setting the other type replaces the value",
     [](PreferenceStore& s) {
         // Tried in both directions: A goes from int to float and B from float to int, and the
         // replaced type must read 0 afterwards.
         s.SetInt("A", 7);
         s.SetFloat("A", 2.5f);
         s.SetFloat("B", 2.5f);
         s.SetInt("B", 7);
     },
     {{"A", true, 0, 2.5f}, {"B", true, 7, 0}}},
    {"the last write wins",
     [](PreferenceStore& s) {
         // Ends on 12 rather than the loop's 49, so keeping the largest value would fail. The
         // repeated 12 checks that writing an unchanged value does no harm.
         for (int i = 0; i < 50; ++i) s.SetInt("Score", i);
         s.SetInt("Score", 12);
         s.SetInt("Score", 12);
     },
     {{"Score", true, 12, 0}}},
    {"delete-all removes every key, and writes after it stay",
     [](PreferenceStore& s) {
         s.SetInt("Score", 500);
         s.SetFloat("Size", 2);
         s.DeleteAll();
         // Written through the same store object, so the delete must not reach writes that follow
         // it.
         s.SetInt("MapTile12", 12);
     },
     {{"Score", false, 0, 0}, {"Size", false, 0, 0}, {"MapTile12", true, 12, 0}}},
    {"delete-all of an empty store", [](PreferenceStore& s) { s.DeleteAll(); }, {{"Score", false, 0, 0}}},
    {"extreme and negative ints",
     [](PreferenceStore& s) {
         s.SetInt("min", intMin);
         s.SetInt("max", intMax);
         s.SetInt("minus one", -1);
         // Reads the same as a missing key through GetInt; HasKey has to tell them apart.
         s.SetInt("zero", 0);
     },
     {{"min", true, intMin, 0}, {"max", true, intMax, 0}, {"minus one", true, -1, 0}, {"zero", true, 0, 0}}},
    {"extreme floats, bit for bit",
     [](PreferenceStore& s) {
         // Values that suffer when a backend rounds or goes through short decimal text. NaN needs
         // care of its own: SQLite stores a NaN bound as a double as NULL.
         s.SetFloat("max", std::numeric_limits<float>::max());
         s.SetFloat("lowest", std::numeric_limits<float>::lowest());
         s.SetFloat("denormal", std::numeric_limits<float>::denorm_min());
         s.SetFloat("minus zero", -0.0f);
         s.SetFloat("inf", inf);
         s.SetFloat("minus inf", -inf);
         s.SetFloat("nan", nan);
         s.SetFloat("third", 1.0f / 3.0f);
     },
     {{"max", true, 0, std::numeric_limits<float>::max()},
      {"lowest", true, 0, std::numeric_limits<float>::lowest()},
      {"denormal", true, 0, std::numeric_limits<float>::denorm_min()},
      {"minus zero", true, 0, -0.0f},
      {"inf", true, 0, inf},
      {"minus inf", true, 0, -inf},
      {"nan", true, 0, nan},
      {"third", true, 0, 1.0f / 3.0f}}},
    {"keys with spaces, quotes, SQL, NULs and any bytes are stored as given",
     [](PreferenceStore& s) {
         // The empty string is a key like any other.
         s.SetInt("", 1);
         s.SetInt("two words", 2);
         s.SetInt("it's \"quoted\"", 3);
         // Would end the statement and empty the table if keys were pasted into SQL text.
         s.SetInt("x'); DELETE FROM prefs; --", 4);
         s.SetInt("Ünïcödé スライム", 5);
         // Must stay apart from "nul", which the row expects to be missing; cutting keys at the
         // NUL would merge the two.
         s.SetInt(nulKey, 6);
         // Not valid UTF-8, so a backend may not check or convert the text of a key.
         s.SetInt("\xff\xfe\x01", 7);
         // Longer than a database page of 1 or 4 KiB, so SQLite has to spread the key over several
         // pages.
         s.SetInt(std::string(10000, 'k'), 8);
         s.SetInt("MapTile-3", 9);
     },
     {{"", true, 1, 0},
      {"two words", true, 2, 0},
      {"it's \"quoted\"", true, 3, 0},
      {"x'); DELETE FROM prefs; --", true, 4, 0},
      {"Ünïcödé スライム", true, 5, 0},
      {nulKey, true, 6, 0},
      {"nul", false, 0, 0},
      {"\xff\xfe\x01", true, 7, 0},
      {std::string(10000, 'k'), true, 8, 0},
      {"MapTile-3", true, 9, 0},
      {"MapTile3", false, 0, 0}}},
};

// Plain == will not do here: it calls NaN unequal to itself and -0.0 equal to 0.0.
bool SameFloat(float a, float b) {
    // Any NaN matches any other; its sign and payload bits are not compared.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Tells the zeros apart: 0.0 is 0x00000000 and -0.0 is 0x80000000.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

class SemanticsTest : public StoreFolder, public ::testing::WithParamInterface<Backend> {
protected:
    std::unique_ptr<PreferenceStore> OpenStore() {
        if (GetParam() == Backend::Memory) return MakeMemoryStore();
        return Open();
    }
    // The store as the test reads it: the same one, or the file opened again.
    std::unique_ptr<PreferenceStore> Reread(std::unique_ptr<PreferenceStore> store) {
        if (GetParam() != Backend::SqliteReopened) return store;
        // Has to close before the next line opens the file, since a store that is still held
        // refuses a second writer.
        store.reset();
        return Open();
    }
};

TEST_P(SemanticsTest, Table) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PreferenceStore> store = OpenStore();
        ASSERT_TRUE(store);
        // The file keeps the keys of the row before; only the memory store is new each time.
        store->DeleteAll();
        c.act(*store);
        store = Reread(std::move(store));
        ASSERT_TRUE(store);
        std::size_t present = 0;
        for (const Expect& e : c.expect) {
            // Cut to 40 bytes so that the key of 10,000 does not flood a failure message.
            SCOPED_TRACE("key '" + e.key.substr(0, 40) + "'");
            EXPECT_EQ(store->HasKey(e.key), e.has);
            EXPECT_EQ(store->GetInt(e.key), e.intValue);
            EXPECT_TRUE(SameFloat(store->GetFloat(e.key), e.floatValue))
                << store->GetFloat(e.key) << " != " << e.floatValue;
            if (e.has) ++present;
        }
        // Catches keys the row does not list, such as one that a delete left behind.
        EXPECT_EQ(store->Entries().size(), present);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_P(SemanticsTest, EntriesAreSortedBytewiseWithTheirTypes) {
    std::unique_ptr<PreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("b", 2);
    store->SetFloat("a", 0.5f);
    store->SetInt("\xc3\x9c", 3);  // a byte above 0x7f sorts after every ASCII key
    store->SetInt("B", 1);
    store->SetInt("", 0);
    store = Reread(std::move(store));
    std::vector<PrefEntry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 5u);
    std::vector<std::string> keys;
    for (const PrefEntry& e : entries) keys.push_back(e.key);
    // By first byte: none, 0x42, 0x61, 0x62, 0xc3. Comparing as signed chars would put 0xc3 ahead
    // of the letters.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "\xc3\x9c"}));
    EXPECT_EQ(entries[2].type, PrefType::Float);
    EXPECT_EQ(entries[2].floatValue, 0.5f);
    EXPECT_EQ(entries[3].type, PrefType::Int);
    EXPECT_EQ(entries[3].intValue, 2);
}

// The returned names end up in the test names, as in Backends/SemanticsTest.Table/Memory, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Backends, SemanticsTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             switch (info.param) {
                                 case Backend::Memory: return "Memory";
                                 case Backend::Sqlite: return "Sqlite";
                                 case Backend::SqliteReopened: return "SqliteReopened";
                             }
                             return "";
                         });

}  // namespace
}  // namespace islet::testing
