// islet: the island game's command line. Each verb lives in its own file.

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"islet: a single-player island game of slimes, farms and nights"};
    app.set_version_flag("--version", std::string("islet ") + ISLET_VERSION);
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::printf("%s", app.help().c_str());
    }
    return 0;
}
