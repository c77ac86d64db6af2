#pragma once
// Parts of a test run as the user nobody, in a forked child. These tests run
// as root, and root reads and writes any file whatever its permissions, so
// what a player sees of a store they may not read or write shows only
// without privileges. A test that is not run as root runs the part as itself.
//
// The child cannot report through the test framework: its part returns the
// checks that failed, one per line, and the parent expects none. RunInChild
// does the same as this user, for a part that changes its own process.

#include <functional>
#include <string>

namespace islet::testing {

// Collects the checks of a part run in the child.
class ChildChecks {
public:
    void That(bool ok, const std::string& what) {
        if (!ok) failures_ += what + "\n";
    }
    // That text holds part (with the text shown when it does not).
    void Holds(const std::string& text, const std::string& part, const std::string& what) {
        That(text.find(part) != std::string::npos, what + ": '" + part + "' not in '" + text + "'");
    }
    const std::string& failures() const { return failures_; }

private:
    std::string failures_;
};

struct ChildRun {
    bool ran = false;      // false when privileges could not be dropped (skip, with why)
    std::string why;       // why it did not run, or how it ended when it did not end normally
    std::string failures;  // the checks that failed, empty when all passed
};

// Hands folder to nobody, then runs part as nobody. part may call pause() any number of times: each call
// stops the child until the parent has run between() (as root) with the pause's number, from 0.
ChildRun RunAsNobody(const std::string& folder,
                     const std::function<std::string(const std::function<void()>& pause)>& part,
                     const std::function<void(int)>& between = {});
// The same as this user, for a part that changes its process (limits, signals).
ChildRun RunInChild(const std::function<std::string(const std::function<void()>& pause)>& part,
                    const std::function<void(int)>& between = {});

}  // namespace islet::testing
