#pragma once
// A replay's checksum line made again for changed bytes, so that a test can change a line of a recording
// and see it read as a recording (FNV-1a 64 over everything before the line, as the reader checks it).

#include <cstdint>
#include <cstdio>
#include <string>

namespace islet::testing {

inline std::string Resealed(std::string body) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(hash));
    return body + "checksum " + sum + "\n";
}

}  // namespace islet::testing
