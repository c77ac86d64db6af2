// islet prefs: look into a game's save and change it by hand.
//
//   islet prefs [--game NAME | --prefs PATH] list
//   islet prefs ... get KEY
//   islet prefs ... set KEY int|float VALUE
//   islet prefs ... delete-all
//
// list and get only read, so they work while the game runs; set and
// delete-all refuse while a game holds the store.

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

#include "apps/islet/store_options.h"
#include "apps/islet/verb.h"
#include "engine/core/log.h"

namespace islet::app {
namespace {

// The arguments of all four actions in one object. get fills the key, set fills all three texts,
// and list and delete-all use the store options alone.
struct PrefsCommand {
    StoreOptions store;
    std::string key;
    std::string type;
    std::string value;
};

// Keys are any bytes: control bytes and backslashes are escaped so each key stays on its line.
std::string Printable(const std::string& key) {
    std::string out;
    // Unsigned on purpose: as a signed char, bytes from 0x80 up would be negative, pass the test
    // for control bytes and be escaped. As it is, UTF-8 text goes through unchanged.
    for (unsigned char c : key) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            // Room for a backslash, an x, two digits and the terminator: byte 0x1b becomes "\x1b".
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Floats are written by to_chars as the shortest decimal that reads back as the same float, so a
// stored 0.1f shows as 0.1, and the text can be given to set again.
std::string ValueText(const PrefEntry& entry) {
    if (entry.type == PrefType::Int) return std::to_string(entry.intValue);
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, entry.floatValue);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// The result points into the given vector and is good only as long as that vector lives unchanged,
// hence the local one in Get. It is null when the key is absent.
const PrefEntry* FindEntry(const std::vector<PrefEntry>& entries, const std::string& key) {
    for (const PrefEntry& entry : entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

int List(const PrefsCommand& command) {
    Log log;
    OpenedStore opened = OpenStore(command.store, log, true);
    // No store means the opening failed, and exitCode then says how; the other actions follow the
    // same pattern.
    if (!opened.store) return opened.exitCode;
    for (const PrefEntry& entry : opened.store->Entries())
        std::printf("%s\t%s\t%s\n", Printable(entry.key).c_str(), PrefTypeName(entry.type), ValueText(entry).c_str());
    return 0;
}

int Get(const PrefsCommand& command) {
    Log log;
    OpenedStore opened = OpenStore(command.store, log, true);
    if (!opened.store) return opened.exitCode;
    std::vector<PrefEntry> entries = opened.store->Entries();
    const PrefEntry* entry = FindEntry(entries, command.key);
    if (!entry) {
        // The key is escaped here as well, so that a strange one cannot break the message over
        // several lines.
        std::fprintf(stderr, "islet: no key '%s' in %s\n", Printable(command.key).c_str(), opened.path.c_str());
        return exitStoreFailed;
    }
    std::printf("%s\n", ValueText(*entry).c_str());
    return 0;
}

// A change counts once it is in the file: a store that could not write it says so (on standard error) and fails.
int Saved(const PreferenceStore& store, const Log& log, std::size_t errorsBefore) {
    // Compared with the count taken before the change, so errors logged while the store opened are
    // not blamed on it.
    bool saved = store.saveProblem().empty() && log.Count(LogLevel::Error) == errorsBefore;
    return saved ? 0 : exitStoreUnwritable;
}

// "Whole" refers to the text, not to the number: it serves int32 and float alike. The conversion
// must use every character, so "12abc", " 12" and "+12" fail, as does a value the type cannot
// hold.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// The value is parsed before the store is opened, so a bad one returns without touching the save.
// Any type other than "int" is taken as float, which relies on the IsMember check in AddPrefsVerb.
int Set(const PrefsCommand& command) {
    std::int32_t intValue = 0;
    float floatValue = 0;
    bool isInt = command.type == "int";
    bool parsed = isInt ? ParseWhole(command.value, intValue) : ParseWhole(command.value, floatValue);
    if (!parsed) {
        std::fprintf(stderr, "islet: '%s' is not %s\n", command.value.c_str(),
                     isInt ? "a 32-bit whole number" : "a number");
        return exitBadArguments;
    }
    Log log;
    OpenedStore opened = OpenStore(command.store, log);
    if (!opened.store) return opened.exitCode;
    std::size_t errors = log.Count(LogLevel::Error);
    if (isInt)
        opened.store->SetInt(command.key, intValue);
    else
        opened.store->SetFloat(command.key, floatValue);
    return Saved(*opened.store, log, errors);
}

int DeleteAll(const PrefsCommand& command) {
    Log log;
    OpenedStore opened = OpenStore(command.store, log);
    if (!opened.store) return opened.exitCode;
    std::size_t errors = log.Count(LogLevel::Error);
    opened.store->DeleteAll();
    return Saved(*opened.store, log, errors);
}

// Binds all arguments to one shared command and returns the function that runs the chosen action.
// The key of get and the key of set share a field, which is fine because one run takes one action.
std::function<int()> AddPrefsVerb(CLI::App& verb) {
    auto command = std::make_shared<PrefsCommand>();
    AddStoreOptions(verb, command->store);
    verb.require_subcommand(1);

    CLI::App* list = verb.add_subcommand("list", "print every key with its type and value, one per line, sorted");
    CLI::App* get = verb.add_subcommand("get", "print the value of one key");
    get->add_option("KEY", command->key, "the key")->required();
    CLI::App* set = verb.add_subcommand("set", "store a value under a key");
    set->add_option("KEY", command->key, "the key")->required();
    set->add_option("TYPE", command->type, "int or float")->required()->check(CLI::IsMember({"int", "float"}));
    set->add_option("VALUE", command->value, "the value")->required();
    CLI::App* deleteAll = verb.add_subcommand("delete-all", "delete every key (a new game)");
    // Lets an action pass options it does not know up to the verb, so "prefs list --game main"
    // works as well as "prefs --game main list".
    for (CLI::App* action : {list, get, set, deleteAll}) action->fallthrough();

    // The subcommand pointers belong to the verb's CLI::App, which main keeps alive while it calls
    // this. Exactly one action is required, so the final return is just a fallback.
    return [command, list, get, set, deleteAll]() -> int {
        if (list->parsed()) return List(*command);
        if (get->parsed()) return Get(*command);
        if (set->parsed()) return Set(*command);
        if (deleteAll->parsed()) return DeleteAll(*command);
        return exitBadArguments;
    };
}

VerbRegistration prefsVerb("prefs", "list, get, set and delete-all on a game's preference store", &AddPrefsVerb);

}  // namespace
}  // namespace islet::app
