#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The number texts the game shows. Midpoints round away from zero (2.5 gives "3").
class NumberFormat {
public:
    // "F<decimals>": F0 writes a whole number, F1 one decimal (12.34 gives "12.3").
    static std::string Fixed(double value, int decimals);
    // "{0:0#}": a whole number with at least two digits (7 gives "07", 12.6 gives "13", 150 stays "150").
    static std::string TwoDigits(double value);
    // The default form of a 32-bit float: the shortest text that reads back as the same float,
    // without fixed decimals (100 gives "100", 1234.5 gives "1234.5", 1.0000001 stays so).
    static std::string Float(float value);
    // The same for a 64-bit float.
    static std::string Double(double value);
    // Reads a number written by Float or Double; none for anything else.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace engine
