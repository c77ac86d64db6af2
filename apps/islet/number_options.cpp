/*
 * Builds CLI11 validators that check a numeric option's text against a range. Each factory returns
 * a lambda that captures the limits by value, parses the whole text, and answers an empty string
 * for acceptance or a message for refusal. The range is also given to the validator as its
 * description, for the help.
 */
#include "apps/islet/number_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace islet::app {
namespace {

// Shortest plain decimal: 10000000 rather than 1e+07, 0.0001 rather than 1e-04.
std::string Plain(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", value);
    std::string out = text;
    // "%.10f" puts a decimal point in every finite value, so the trim stops there at the latest
    // and cannot eat zeros of the whole part: 0 goes from "0.0000000000" to "0." to "0".
    out.erase(out.find_last_not_of('0') + 1);
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

bool ParseWhole(const std::string& text, long double& out) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    // Long double holds every 64-bit whole number, and any longer run of digits is out of range anyway.
    errno = 0;
    out = std::strtold(text.c_str(), nullptr);
    // A run of digits too long for the type comes back as infinity and still counts as parsed; the
    // range comparison in WholeNumber then refuses it.
    return errno == 0 || std::isinf(out);
}

}  // namespace

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    std::string range = std::to_string(min) + ".." + std::to_string(max);
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long double value = 0;
            if (ParseWhole(text, value) && value >= static_cast<long double>(min) &&
                value <= static_cast<long double>(max))
                return {};
            return text + " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        },
        range);
}

CLI::Validator Number(double min, double max, bool aboveMin) {
    std::string range = (aboveMin ? "more than " : "") + Plain(min) + ".." + Plain(max);
    return CLI::Validator(
        [min, max, aboveMin](std::string& text) -> std::string {
            char* end = nullptr;
            double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
            // All of the text must be used up, so "5s" fails at the 's'; "nan", "inf" and an
            // overflowing "1e400" fail the finite test.
            bool parsed = !text.empty() && end && *end == '\0' && std::isfinite(value);
            if (parsed && (aboveMin ? value > min : value >= min) && value <= max) return {};
            return text + " is not a number " +
                   (aboveMin ? "more than " + Plain(min) + " and up to " : "from " + Plain(min) + " to ") + Plain(max);
        },
        range);
}

}  // namespace islet::app
