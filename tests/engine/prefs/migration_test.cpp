// Stores made when keys were blobs: read whole, their keys moved to text the
// first time a game writes them, so that a key typed by hand in the sqlite3
// shell is the game's key, not a second row beside it.

#include <filesystem>

#include "engine/prefs/store_schema.h"
#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;
using MigrationTest = StoreFolder;

// The tests plant a store in the older form with MakeOlderStore, note what a read-only opening
// makes of it, then open it for writing and compare. The order matters: a writable opening
// converts the file, so whatever the old form has to show must be read first. Results are checked
// twice, through the store's own getters and by SQL on the file itself. The length 8 here keeps
// the zero byte inside the key; without it the string would end at "nul".
const std::string nulKey("nul\0byte", 8);

// The rows mix keys that a change from blob to text could spoil: no characters, a zero byte, bytes
// that are not UTF-8, quotes, and 3000 characters.
TEST_F(MigrationTest, AStoreWithBlobKeysKeepsEveryKeyAndItsMeaning) {
    const std::vector<OlderRow> rows = {
        {"Score", "int", "500"},
        {"Size", "float", "1.629286"},
        {"", "int", "1"},
        {nulKey, "int", "6"},
        {"\xff\xfe\x01", "int", "7"},
        {"Ünïcödé スライム", "int", "5"},
        {"it's \"quoted\"", "float", "-0.5"},
        {std::string(3000, 'k'), "int", "8"},
        {"MapTile12", "int", "12"},
    };
    MakeOlderStore(path, rows);
    SqliteStoreOptions readOnly;
    readOnly.readOnly = true;
    std::vector<PrefEntry> before = Open(readOnly)->Entries();
    ASSERT_EQ(before.size(), rows.size());
    // Still 1 after the read-only look, so listing the entries did not convert the file.
    EXPECT_EQ(QueryOf(path, "PRAGMA user_version"), "1");
    {
        auto store = Open();
        ASSERT_TRUE(store);
        std::vector<PrefEntry> after = store->Entries();
        ASSERT_EQ(after.size(), before.size());
        // Entries are matched by position, so the conversion must keep the listing order as well
        // as the contents.
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after[i].key, before[i].key);
            EXPECT_EQ(after[i].type, before[i].type);
            EXPECT_EQ(after[i].intValue, before[i].intValue);
            EXPECT_EQ(after[i].floatValue, before[i].floatValue);
        }
        EXPECT_EQ(store->GetInt(nulKey), 6);
        EXPECT_EQ(store->GetFloat("Size"), 1.629286f);
        // A value other than the stored 500, so that the later read of 501 proves a write after
        // the conversion reached the file.
        store->SetInt("Score", 501);
    }
    EXPECT_EQ(QueryOf(path, "PRAGMA user_version"), std::to_string(storeVersion));
    // SQLite keeps a type with each value, so a key left as a blob would be counted here even if
    // its bytes read the same.
    EXPECT_EQ(QueryOf(path, "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text'"), "0");
    EXPECT_EQ(IntegrityOf(path), "ok");
    auto store = Open();
    EXPECT_EQ(store->Entries().size(), rows.size());
    EXPECT_EQ(store->GetInt("Score"), 501);
    EXPECT_EQ(store->GetInt(nulKey), 6);
    EXPECT_EQ(store->GetInt(std::string(3000, 'k')), 8);
    // Two writable openings have happened by now and one Info line stands, so the second found
    // nothing left to convert.
    EXPECT_EQ(LogLines(LogLevel::Info).size(), 1u);
    EXPECT_TRUE(LogLines(LogLevel::Warning).empty());
}

TEST_F(MigrationTest, AKeyStoredTwiceKeepsTheRowTheGameReadAndSetsTheOtherAside) {
    struct Case {
        const char* name;
        std::vector<OlderRow> rows;
        std::int32_t score;  // what the game read, before and after
        std::string asideValue;
    };
    // In the first case the blob key wins with 500 and the text row's 99999 is set aside; in the
    // last, the text key wins with 2 over the integer key's 1.
    const Case cases[] = {
        {"the game's blob and a hand edit's text",
         {{"Score", "int", "500"}, {"Score", "int", "99999", "text"}},
         500,
         "99999"},
        {"a hand edit's text and a blob of no known type",
         {{"Score", "int", "700", "text"}, {"Score", "double", "1"}},
         700,
         "1"},
        {"a number as key and the same as text", {{"5", "int", "1", "integer"}, {"5", "int", "2", "text"}}, 2, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder and log start afresh for each case, since the row counts and the single warning
        // below are exact.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.Clear();
        MakeOlderStore(path, c.rows);
        SqliteStoreOptions readOnly;
        readOnly.readOnly = true;
        std::string key = c.rows[0].key;
        // The value is taken before the conversion; the writable store must then give the same
        // one.
        std::int32_t read = Open(readOnly)->GetInt(key);
        EXPECT_EQ(read, c.score);
        {
            // No value is set in this block: opening for writing is enough to merge the two rows.
            auto store = Open();
            ASSERT_TRUE(store);
            EXPECT_EQ(store->GetInt(key), read);
            EXPECT_EQ(store->Entries().size(), 1u);
        }
        EXPECT_EQ(QueryOf(path, "SELECT count(*) FROM prefs"), "1");
        EXPECT_EQ(QueryOf(path, "SELECT value FROM prefs_set_aside"), c.asideValue);
        std::vector<std::string> warnings;
        // The row of type "double" may bring a warning about its type; those lines are dropped so
        // that the count covers the duplicate key alone.
        for (const std::string& line : LogLines(LogLevel::Warning))
            if (line.find("unknown type") == std::string::npos) warnings.push_back(line);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("key '" + key + "' was stored twice"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.asideValue + ") is kept in the table prefs_set_aside"), std::string::npos)
            << warnings[0];
        EXPECT_EQ(Open()->GetInt(key), read);
    }
}

TEST_F(MigrationTest, AHandEditInTheShellChangesTheGamesOwnKey) {
    {
        auto store = Open();
        store->SetInt("Score", 500);
        store->SetInt("Gold", 3);
    }
    // This replaces the game's row only if the game stored its key as text. SQLite never holds a
    // blob equal to a text, so a blob key would leave two rows, and the count of 2 below would be
    // 3.
    EXPECT_EQ(HandEdit(path, "INSERT OR REPLACE INTO prefs VALUES('Score', 'int', 99999)"), "");
    EXPECT_EQ(HandEdit(path, "UPDATE prefs SET value = 40 WHERE key = 'Gold'"), "");
    EXPECT_EQ(QueryOf(path, "SELECT changes()"), "0");
    // A blob key would be a second row the game never reads: the table refuses it.
    EXPECT_NE(HandEdit(path, "INSERT INTO prefs VALUES(CAST('Score' AS BLOB), 'int', 1)").find("CHECK constraint"),
              std::string::npos);
    auto store = Open();
    EXPECT_EQ(store->Entries().size(), 2u);
    EXPECT_EQ(store->GetInt("Score"), 99999);
    EXPECT_EQ(store->GetInt("Gold"), 40);
}

TEST_F(MigrationTest, AnOlderStoreOnlyLookedAtStaysAsItWas) {
    MakeOlderStore(path, {{"Score", "int", "500"}});
    std::string bytes = ReadFile(path);
    SqliteStoreOptions readOnly;
    readOnly.readOnly = true;
    EXPECT_EQ(Open(readOnly)->GetInt("Score"), 500);
    EXPECT_EQ(ReadFile(path), bytes);
    // The whole listing is compared, so a log or lock file left by the look would fail here too.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"game.sqlite3"});
}

}  // namespace
}  // namespace islet::testing
