#pragma once
// How every verb that runs a game picks and opens its preference store:
// --game NAME picks the game's own store in the user's data folder,
// --prefs PATH another file, --prefs :memory: a store for this run only.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "engine/prefs/prefs.h"

namespace islet {
class Log;
struct LogLine;
}  // namespace islet

namespace islet::app {

struct StoreOptions {
    std::string game = "main";
    std::string prefs;  // a path, ":memory:", or empty for the game's own store
};

// Exit codes of a verb whose store cannot be opened.
inline constexpr int exitStoreFailed = 1;      // missing or unreadable store, or one this user may not read
inline constexpr int exitBadArguments = 2;     // as for every bad argument
inline constexpr int exitStoreInUse = 3;       // another running game holds it
inline constexpr int exitStoreUnwritable = 4;  // its folder cannot be created or written

// Declares --game and --prefs on the verb; a verb that declares --game itself passes addGame false.
void AddStoreOptions(CLI::App& verb, StoreOptions& options, bool addGame = true);

// The store's path: --prefs as given, else $XDG_DATA_HOME/islet/<game>.sqlite3,
// else ~/.local/share/islet/<game>.sqlite3. Empty, with error set, when there is none.
std::string StorePath(const StoreOptions& options, std::string& error);

struct OpenedStore {
    std::unique_ptr<PreferenceStore> store;  // null on failure
    std::string path;
    int exitCode = 0;  // the verb's exit code when store is null
};

// Opens the store (creating it and its folder unless readOnly). On failure
// prints "islet: <what went wrong>" to standard error and sets the exit code.
// Every line the store logs, then and later, is printed there too: the
// player learns of a save that moved aside or stopped working whatever the
// verb does with the log.
OpenedStore OpenStore(const StoreOptions& options, Log& log, bool readOnly = false);

// Whether a log line is one of the preference store's (they begin "preference store ").
bool IsStoreLine(const LogLine& line);

}  // namespace islet::app
