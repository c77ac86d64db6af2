/*
 * Turns the store options of a verb into an open preference store, or into an exit code with a
 * message on standard error. AddStoreOptions ties the command line to a StoreOptions, which
 * StorePath turns into a path once parsing has filled it. OpenStore calls StorePath first and
 * stops with exitBadArguments if no path comes back, so nothing is opened on a bad name or a
 * missing home folder.
 */
#include "apps/islet/store_options.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace islet::app {
namespace {

// The game's name becomes part of a path, so it may not climb out of the folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // Dots and slashes are refused along with the rest, so "../x" fails at its first
        // character.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// Only an absolute folder counts: a relative one would depend on where islet was started.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values all come back as an empty string, so callers need only one
    // test.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

// The parser writes into options when it runs, so options must outlive the parse.
void AddStoreOptions(CLI::App& verb, StoreOptions& options, bool addGame) {
    if (addGame)
        verb.add_option("--game", options.game, "the game whose store to use: main, grid, runner or softbody")
            ->capture_default_str();
    verb.add_option("--prefs", options.prefs,
                    "the preference store: a file, or :memory: for one that lives only for this run "
                    "(default: the game's store in $XDG_DATA_HOME/islet or ~/.local/share/islet)");
}

std::string StorePath(const StoreOptions& options, std::string& error) {
    // An explicit path wins before the game name is looked at, so a bad name does no harm here.
    if (!options.prefs.empty()) return options.prefs;
    if (!IsPlainName(options.game)) {
        error = "bad game name '" + options.game + "': use letters, digits, '-' and '_'";
        return {};
    }
    std::string file = "/islet/" + options.game + ".sqlite3";
    std::string dataHome = AbsoluteVariable("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome + file;
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty()) return home + "/.local/share" + file;
    error = "no folder for the store: set XDG_DATA_HOME or HOME, or pass --prefs PATH";
    return {};
}

bool IsStoreLine(const LogLine& line) {
    return line.text.rfind("preference store ", 0) == 0;
}

OpenedStore OpenStore(const StoreOptions& options, Log& log, bool readOnly) {
    OpenedStore opened;
    std::string error;
    opened.path = StorePath(options, error);
    if (opened.path.empty()) {
        std::fprintf(stderr, "islet: %s\n", error.c_str());
        opened.exitCode = exitBadArguments;
        return opened;
    }
    // The sink goes in before the store is opened, so that lines logged during the opening are
    // printed too.
    log.AddSink([](const LogLine& line) {
        if (IsStoreLine(line)) std::fprintf(stderr, "islet: %s\n", line.text.c_str());
    });
    SqliteStoreOptions storeOptions;
    storeOptions.readOnly = readOnly;
    StoreOpening opening = OpenSqliteStore(opened.path, log, storeOptions);
    if (opening.store) {
        opened.store = std::move(opening.store);
        return opened;
    }
    std::fprintf(stderr, "islet: %s\n", opening.message.c_str());
    switch (opening.error) {
        case StoreError::InUse:
            opened.exitCode = exitStoreInUse;
            break;
        case StoreError::Unwritable:
            opened.exitCode = exitStoreUnwritable;
            break;
        // Any other error ends here, so a new StoreError value still gives a nonzero exit code.
        default:
            opened.exitCode = exitStoreFailed;
            break;
    }
    return opened;
}

}  // namespace islet::app
