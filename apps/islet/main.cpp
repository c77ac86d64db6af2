// islet: the island game's command line. Each verb lives in its own file
// and registers itself (verb.h).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <map>

#include "apps/islet/verb.h"

namespace islet::app {

std::vector<Verb>& Verbs() {
    static std::vector<Verb> verbs;
    return verbs;
}

}  // namespace islet::app

int main(int argc, char** argv) {
    using namespace islet::app;
    CLI::App app{"islet: a single-player island game of slimes, farms and nights"};
    app.set_version_flag("--version", std::string("islet ") + ISLET_VERSION);
    app.require_subcommand(0, 1);

    auto& verbs = Verbs();
    std::sort(verbs.begin(), verbs.end(), [](const Verb& a, const Verb& b) { return a.name < b.name; });
    std::map<CLI::App*, std::function<int()>> runners;
    for (Verb& verb : verbs) {
        CLI::App* sub = app.add_subcommand(verb.name, verb.description);
        runners[sub] = verb.setup(*sub);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        // Bad arguments exit 2, as every verb documents; help and version exit 0.
        return code == 0 ? 0 : 2;
    }
    for (CLI::App* sub : app.get_subcommands()) {
        auto it = runners.find(sub);
        if (it != runners.end() && it->second) return it->second();
    }
    std::printf("%s", app.help().c_str());
    return 0;
}
