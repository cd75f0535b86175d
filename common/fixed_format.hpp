// Fixed-layout number and text fields, as the engine's result files use them.
//
// The fields follow the conventional Fortran edit descriptors, so that files
// written here read the same as those of the long-standing tools chemists
// compare them with:
//   I(w, v)      Iw     integer right-aligned in w characters
//   I(w, m, v)   Iw.m   at least m digits (leading zeros); Iw.0 of 0 is blank
//   F(w, d, v)   Fw.d   fixed point; the 0 before the point is dropped when
//                       the field is too narrow for it (".5000" in F5.4)
//   E(w, d, v)   Ew.d   0.dddd E+xx; a three-digit exponent drops the letter
//                       ("0.1000-119"); the 0 before the point is dropped
//                       when the field is too narrow for it
//   D(w, d, v)   Dw.d   as E with the letter D
//   X(n)         nX     n blanks
//   A(t, len)    A      text cut or blank-padded to its declared length
// A value that does not fit its field is written as w asterisks. Rounding is
// to the nearest decimal of the exact binary value, ties to even.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace common::fmt {

std::string I(int w, long long v);
std::string I(int w, int m, long long v);
std::string F(int w, int d, double v);
std::string E(int w, int d, double v);
std::string D(int w, int d, double v);
std::string X(int n);

// The same fields appended to a line under construction: a writer of many
// numbers builds its line in one buffer instead of one string per field.
void appendI(std::string& line, int w, long long v);
void appendI(std::string& line, int w, int m, long long v);
void appendF(std::string& line, int w, int d, double v);
void appendE(std::string& line, int w, int d, double v);
void appendD(std::string& line, int w, int d, double v);
std::string A(std::string_view text, std::size_t len);

// The E or D field (letter 'E' or 'D') always through the exact
// fixed-precision conversion of the number module. appendE and appendD
// round a value scaled in extended precision wherever that decides the
// rounding, and must give the same characters; this is the reference they
// are checked against.
void appendExponentFieldExact(std::string& line, int w, int d, double v, char letter);
// The F field the same way: always through the exact conversion, the
// reference of appendF's scaled rounding.
void appendFixedFieldExact(std::string& line, int w, int d, double v);

// A real as the conventional runtime writes it in a line without a layout
// (list-directed, double precision): a separating blank, then 25 characters
// with 17 significant digits, fixed point for 0.1 <= |v| < 1e17, otherwise
// with a three-digit exponent ("   2.5000000000000000     ",
// "   1.0000000000000001E-005").
std::string listDirected(double v);

// A line without a layout: one blank, then the text.
std::string freeLine(std::string_view text);

// Writes `n` items, `perLine` to a line ("k per line" repetition): item i
// (0-based) appends its fields to the line; `separator` stands between two
// items of one line. Each line ends with '\n'. A list of zero items gives
// one empty line, as the layout starts a line for it.
// The item is called directly (a template, not a std::function): a long
// series writes several such lists per equilibrium.
template <class Item>
void writeList(std::ostream& os, int n, int perLine, std::string_view separator, Item&& item) {
  if (n <= 0) {
    os << '\n';
    return;
  }
  std::string line;
  for (int i = 0; i < n; ++i) {
    if (i % perLine != 0) line += separator;
    item(line, i);
    if ((i + 1) % perLine == 0 || i + 1 == n) {
      line += '\n';
      os.write(line.data(), static_cast<std::streamsize>(line.size()));
      line.clear();
    }
  }
}

}  // namespace common::fmt
