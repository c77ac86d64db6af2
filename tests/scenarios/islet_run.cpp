/*
 * Builds shell command lines for the islet program, runs them through a pipe and turns what comes
 * back into a RunResult; the free functions below then look things up in the parsed snapshot.
 * IsletRun::Run writes its script and names its snapshot in the scratch folder, and passes the
 * same store file each time, so a later run starts from what an earlier one saved. Paths and the
 * game name go through Quote, while args and extra are pasted in as they are, so the caller quotes
 * those.
 */
#include "tests/scenarios/islet_run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace islet::scenarios {

namespace fs = std::filesystem;

namespace {

// ISLET_BIN replaces the built program. A relative path in it is resolved from the source folder,
// because the commands change there first.
std::string IsletBinary() {
    if (const char* bin = std::getenv("ISLET_BIN")) return bin;
    return std::string(ISLET_BINARY_DIR) + "/apps/islet/islet";
}

RunResult Capture(const std::string& cmd) {
    RunResult result;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    // With no pipe the result keeps its defaults: exit code -1 and empty output.
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    // The output is read to its end before this call, so the program cannot stall on a full pipe.
    // pclose returns a wait status that has to be unpacked; -1 stands for any end other than a
    // normal exit.
    int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

std::string Quote(const std::string& s) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

RunResult RunIslet(const std::string& args) {
    return Capture("cd " + Quote(ISLET_SOURCE_DIR) + " && " + Quote(IsletBinary()) + " " + args + " 2>&1");
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

IsletRun::IsletRun(const std::string& label) {
    // The process id keeps test processes running side by side apart. Within one process labels
    // must differ, since a second IsletRun with the same label would empty the first one's folder.
    folder_ = fs::temp_directory_path() / ("islet_scenario_" + label + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

IsletRun::~IsletRun() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

RunResult IsletRun::Run(const std::string& game, double seconds, const std::string& script, const std::string& extra) {
    // A new number for each run means a run that writes no snapshot cannot pick up the previous
    // one's.
    ++runs_;
    fs::path snapshot = folder_ / ("snapshot" + std::to_string(runs_) + ".json");
    std::ostringstream cmd;
    cmd << "cd " << Quote(ISLET_SOURCE_DIR) << " && " << Quote(IsletBinary()) << " run --game " << Quote(game)
        << " --seconds " << seconds << " --prefs " << Quote(prefsFile().string()) << " --snapshot "
        << Quote(snapshot.string());
    if (!script.empty()) {
        fs::path scriptFile = folder_ / ("input" + std::to_string(runs_) + ".yaml");
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the program starts.
        std::ofstream(scriptFile) << script;
        cmd << " --input " << Quote(scriptFile.string());
    }
    if (!extra.empty()) cmd << " " << extra;
    cmd << " 2>&1";

    RunResult result = Capture(cmd.str());
    // Parsing without exceptions marks broken JSON as discarded; the next line makes that null,
    // the same as no snapshot, and the lookups below answer "not found" for null.
    if (std::ifstream in(snapshot); in) result.snapshot = Json::parse(in, nullptr, false);
    if (result.snapshot.is_discarded()) result.snapshot = nullptr;
    return result;
}

const Json* FindObject(const Json& snapshot, const std::string& path) {
    if (!snapshot.contains("objects")) return nullptr;
    for (const Json& object : snapshot["objects"])
        if (object.value("path", "") == path) return &object;
    return nullptr;
}

const Json* FindFields(const Json& snapshot, const std::string& path, const std::string& type) {
    const Json* object = FindObject(snapshot, path);
    if (!object || !object->contains("components")) return nullptr;
    // A component of the right type but without fields is passed over, and the search goes on to
    // the next.
    for (const Json& component : (*object)["components"])
        if (component.value("type", "") == type && component.contains("fields")) return &component["fields"];
    return nullptr;
}

bool StoredInt(const Json& snapshot, const std::string& key, int& value) {
    // On every false return value is left untouched.
    if (!snapshot.contains("prefs") || !snapshot["prefs"].contains(key)) return false;
    const Json& entry = snapshot["prefs"][key];
    if (entry.value("type", "") != "int") return false;
    value = entry.value("value", 0);
    return true;
}

int Stored(const Json& snapshot, const std::string& key) {
    int value = -1;
    // A stored -1 looks the same as a missing key here; StoredInt tells them apart.
    return StoredInt(snapshot, key, value) ? value : -1;
}

bool Active(const Json& snapshot, const std::string& path) {
    const Json* object = FindObject(snapshot, path);
    return object && (*object)["activeInHierarchy"] == true;
}

Json ReadSnapshot(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    // Unlike Run, this throws on malformed JSON.
    return in.good() ? Json::parse(in) : Json();
}

}  // namespace islet::scenarios
