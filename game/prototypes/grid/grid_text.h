#pragma once
// What the grids share: a whole-number 2D vector for cell coordinates, and
// the text a cell's label shows for the object it holds.

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/data/registry.h"

namespace game {

// A cell position, or an offset in cells.
struct Int2 {
    ISLET_RECORD(Int2)
    int x = 0;
    int y = 0;
    friend bool operator==(const Int2&, const Int2&) = default;
};

// The cell index of a distance along one axis divided by the cell size, rounded toward negative infinity.
// A quotient with no meaning (a cell size of 0) is no cell of any grid: -1; one beyond the range of int is
// held at its end.
inline int CellIndex(double quotient) {
    if (std::isnan(quotient)) return -1;
    double cell = std::floor(quotient);
    if (cell <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (cell >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(cell);
}

// The text form of a cell object: empty for no object (a null pointer), the object's own ToString()
// for classes and pointers to them, the value itself for text and numbers.
template <class T>
std::string GridText(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return value ? GridText(*value) : std::string();
    } else if constexpr (requires {
                             value.get();
                             value.operator bool();
                         }) {
        return value ? GridText(*value.get()) : std::string();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return value.ToString();
    }
}

}  // namespace game
