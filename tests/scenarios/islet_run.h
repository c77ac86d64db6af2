#pragma once
// Runs the islet program headless on real content, with an input script and a
// store file in a scratch folder, and reads back its snapshot.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace islet::scenarios {

using Json = nlohmann::json;

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error
    Json snapshot;       // null when none was written
};

class IsletRun {
public:
    // A fresh scratch folder for this run's script, store and snapshot.
    explicit IsletRun(const std::string& label);
    ~IsletRun();

    std::filesystem::path folder() const { return folder_; }
    // The store file of this scratch folder, kept between runs of the same IsletRun.
    std::filesystem::path prefsFile() const { return folder_ / "save.sqlite3"; }

    // Runs `islet run --game GAME --seconds S --prefs <store> --snapshot <file> [--input <script>] extra`.
    RunResult Run(const std::string& game, double seconds, const std::string& script = {}, const std::string& extra = {});

private:
    std::filesystem::path folder_;
    int runs_ = 0;
};

// Runs `islet ARGS` (arguments already quoted for the shell) in the source folder; no snapshot is read.
RunResult RunIslet(const std::string& args);
// Single quotes for the shell.
std::string Quote(const std::string& s);
// A file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

// The object at path in a snapshot, or null.
const Json* FindObject(const Json& snapshot, const std::string& path);
// The fields of the first component of type on the object at path, or null.
const Json* FindFields(const Json& snapshot, const std::string& path, const std::string& type);
// The stored int under key, or nullopt-like: false when missing.
bool StoredInt(const Json& snapshot, const std::string& key, int& value);
// The stored int under key, or -1 when missing.
int Stored(const Json& snapshot, const std::string& key);
// The object at path is there and active in the hierarchy.
bool Active(const Json& snapshot, const std::string& path);
// A snapshot file written by a run (the test fails when it is missing); null then.
Json ReadSnapshot(const std::filesystem::path& file);

}  // namespace islet::scenarios
