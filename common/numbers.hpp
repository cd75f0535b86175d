// Numbers in text, the same in every locale.
//
// Every number that either program reads from or writes to a file goes
// through these routines. They are built on std::from_chars/std::to_chars,
// which neither consult nor depend on the C library's LC_NUMERIC: a desktop
// whose locale uses a decimal comma must not turn "63.546" into an error or
// write "0,0020000000" into a file the engine reads. The conversions are
// exact (shortest-free, correctly rounded to the requested digits, ties of
// the exact binary value to even, as the C library's own printf rounds), so
// files come out byte for byte as before.
//
// Writing appends to a caller's buffer and allocates nothing else, so that
// the writer of a long series does not pay for temporary strings.
#pragma once

#include <string>
#include <string_view>

namespace common::num {

// ---- reading ----

// An integer: an optional sign and decimal digits, nothing else; false when
// the text is not one or does not fit an int.
bool parseInteger(std::string_view text, int& out);
// As parseInteger for a 64-bit range.
bool parseInteger(std::string_view text, long long& out);

// A real as the engine's inputs write it: an optional sign, digits with an
// optional decimal point ("10", "1.", ".5", "2.25"), an optional exponent
// with the letter E, e, D or d ("1E-3", "1.5D+02"). The decimal separator is
// always a point. False when the text is not such a number or lies beyond
// the range of double; a value below the smallest double becomes zero.
bool parseReal(std::string_view text, double& out);

// ---- writing ----

// Appends `v` in fixed point with `decimals` decimals ("%.*f"): "-0.500",
// "12.", never a comma. Infinity and NaN as "inf", "-inf", "nan".
void appendFixed(std::string& out, double v, int decimals);

// Appends `v` with one digit before the point and `decimals` after it and an
// exponent of at least two digits ("%.*e"): "1.2500e-03".
void appendScientific(std::string& out, double v, int decimals);

// As appendScientific into a caller's buffer [first, last) of at least 730
// characters; returns the end of the text. For writers that take the text
// apart (the exponent fields), without any allocation.
char* writeScientific(char* first, char* last, double v, int decimals);

// Appends the decimal digits of `v` with a leading '-' when negative.
void appendInteger(std::string& out, long long v);

// Pads `out` from position `start` on the left with blanks to `width`
// characters (nothing when it is already as wide or wider).
void padLeft(std::string& out, std::size_t start, int width);

// Appends the shortest text that reads back as `v` ("0.1", "1e+300"), for
// messages that quote a value.
void appendShortest(std::string& out, double v);

// Convenience forms returning a new string.
std::string fixed(double v, int decimals);
std::string scientific(double v, int decimals);
std::string shortest(double v);

}  // namespace common::num
