#pragma once
// The first difference between two snapshots (snapshot.h), told as a reader
// would look for it: the object's path, the component and the field, or the
// stored key, or the log line, with both values. Snapshots keep each object,
// stored key and log line on a line of their own, so the first differing line
// says where; the two versions of that line say what.

#include <optional>
#include <string>

namespace islet {

struct SnapshotDifference {
    int line = 0;          // from 1, in both texts
    std::string where;     // "/Player Player.moveForce", "time", "prefs Score", "log line 3", ...
    std::string expected;  // the value on each side as JSON text, cut to a readable length;
    std::string actual;    // "(none)" where a side has no such thing
};

// nullopt when the texts are byte-identical.
std::optional<SnapshotDifference> FirstDifference(const std::string& expected, const std::string& actual);
// "/Player Player.moveForce: expected 5, got 6 (line 12)".
std::string Describe(const SnapshotDifference& difference);

}  // namespace islet
