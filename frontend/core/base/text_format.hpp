// Number texts of the front end.
//
// The front end keeps what the user typed as text and turns it into a number
// only when a calculation needs it; a text that is not a number counts as 0
// there. Its files and grid cells use right-aligned fixed-width numbers
// ("x:w:d": fixed point with d decimals in w characters, wider when the
// number does not fit) and, for amounts in mol, a 12-character scientific
// form " 1.0000E-002".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelkaro {

// Blanks and tabs removed from both ends.
std::string trim(std::string_view text);

// The text right-aligned (padLeft) or left-aligned (padRight) in `width`
// characters with blanks; a longer text is kept whole.
std::string padLeft(std::string_view text, std::size_t width);
std::string padRight(std::string_view text, std::size_t width);

// The text with every occurrence of `ch` removed (inside the text too).
std::string RemoveChar(std::string_view text, char ch);

// A decimal number ("10", "10.0", "1.", ".5", "1E-3"), blanks around it
// allowed; nothing when the text is not a number.
std::optional<double> parseNumber(std::string_view text);
// As parseNumber, 0 when the text is not a number.
double numberOrZero(std::string_view text);

// An integer with an optional sign, blanks around it allowed; nothing when
// the text is not an integer (a point makes it none).
std::optional<int> parseInteger(std::string_view text);
int integerOrZero(std::string_view text);

// Fixed point with `decimals` decimals, right-aligned in `width` characters;
// a number that needs more characters is written in full. Non-finite values
// give "Nan", "+Inf" or "-Inf", right-aligned, as the result tables hold
// them and their readers read them back. The one fixed-point formatter of
// the front end: files, grid cells, tick labels, listings and exports.
std::string formatFixed(double value, int width, int decimals);

// An integer right-aligned in `width` characters (wider when needed).
std::string formatInteger(long long value, int width = 0);

// Twelve characters: a blank or a minus sign, one digit, a point, four
// digits, "E", the exponent's sign and three exponent digits
// (0.01 gives " 1.0000E-002").
std::string formatScientific12(double value);

}  // namespace pelkaro
