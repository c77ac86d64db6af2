#pragma once
// Each verb of `islet` (play, run, prefs, check, replay) lives in its own
// source file and registers itself here, so main.cpp never changes:
//
//   static islet::app::VerbRegistration runVerb("run", &AddRunVerb);
//
// The add function declares the verb's options on its subcommand and sets
// the callback that runs it; the callback's return value is the exit code.

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace islet::app {

// Declares the verb's options; returns what runs it (its exit code).
using VerbSetup = std::function<std::function<int()>(CLI::App& verb)>;

struct Verb {
    std::string name;
    std::string description;
    VerbSetup setup;
};

std::vector<Verb>& Verbs();

struct VerbRegistration {
    VerbRegistration(std::string name, std::string description, VerbSetup setup) {
        Verbs().push_back(Verb{std::move(name), std::move(description), std::move(setup)});
    }
};

}  // namespace islet::app
