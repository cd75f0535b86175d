// Small ".gas" and ".tra" files laid out as the engine writes GASPH and
// TRANSP: a header (title, counts I5, the three name lists, molar masses
// F10.3, mode and pressure or volume), then per temperature its block.
#pragma once

#include "common/fixed_format.hpp"

#include <string>
#include <vector>

namespace pelkaro::test {

// The Cu/O/Cl system with gas species CuCl, Cu3Cl3, Cl, Cl2 and the
// condensed phase CuO; the lg p of Cl2 at 1173 K is written as 0 (absent).
inline const char* kCuOClGas =
    " Cu-O-Cl gas phase\r\n"
    "    4    3    1    0\r\n"
    " 'Cu,O,Cl'\r\n"
    " 'CuCl,Cu3Cl3,Cl,Cl2'\r\n"
    " 'CuO'\r\n"
    "    79.545\r\n"
    " V \r\n"
    "  0.2000E-01\r\n"
    "   1173.  0.1234E+03\r\n"
    "    -3.00000    -2.00000    -5.00000     0.00000\r\n"
    "   1\r\n"
    "  0.1000E-02  0.1000E-02  0.1000E-02\r\n"
    "   1273.  0.1234E+03\r\n"
    "    -2.50000    -1.50000    -4.00000    -6.00000\r\n"
    "   0\r\n"
    "  0.1000E-02  0.1000E-02  0.1000E-02\r\n";

// A transport from 1273 K to sinks at 1253 and 1233 K. The condensed phase
// "CuO" carries the round molar mass 100 g/mol so that the rates are easy to
// follow by hand.
inline const char* kCuOClTransport =
    " Cu-O-Cl transport\r\n"
    "    4    3    2    0\r\n"
    " 'Cu,O,Cl'\r\n"
    " 'CuCl,Cu3Cl3,Cl,Cl2'\r\n"
    " 'CuO,CuCl (l)'\r\n"
    "   100.000    98.999\r\n"
    " V \r\n"
    "  0.2000E-01\r\n"
    "   1273.  0.5000E+01\r\n"
    "    -3.00000    -2.00000    -5.00000    -6.00000\r\n"
    "   1   1\r\n"
    "   0.   0.   0.   0.\r\n"
    "   1253.  0.5000E+01\r\n"
    "    -3.10000    -2.10000    -5.10000    -6.10000\r\n"
    "  0.1000E-05  0.0000E+00\r\n"
    "\r\n"
    "        0.00100        0.00200       -0.00030        0.00000\r\n"
    "   1233.  0.5000E+01\r\n"
    "    -3.20000    -2.20000    -5.20000    -6.20000\r\n"
    "  0.2000E-05  0.0000E+00\r\n"
    "\r\n"
    "        0.00200        0.00400       -0.00060        0.00000\r\n";

// A generated file of either kind for tests that need more rows or species:
// `lgp[r][k]`; for ".tra" `rates[r][j]` (row 0 is the source and its entry
// is ignored).
struct ResultFileContent {
  bool transport = false;
  std::string title = " generated";
  std::string components = " 'Cu,O,Cl'";
  std::vector<std::string> gases;
  std::vector<std::string> phases;
  std::vector<double> molarMasses;
  int NE = 3;
  int NKV = 0;
  std::vector<double> T;
  std::vector<std::vector<double>> lgp;
  std::vector<std::vector<int>> flags;
  std::vector<std::vector<double>> rates;
};

inline std::string joinList(const std::vector<std::string>& names) {
  std::string s = " '";
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + names[i];
  return s + "'";
}

inline std::string resultFile(const ResultFileContent& f) {
  namespace fmt = common::fmt;
  const int NG = static_cast<int>(f.gases.size()), NKR = static_cast<int>(f.phases.size());
  std::string s = f.title + "\r\n";
  s += fmt::I(5, NG) + fmt::I(5, f.NE) + fmt::I(5, NKR) + fmt::I(5, f.NKV) + "\r\n";
  s += f.components + "\r\n" + joinList(f.gases) + "\r\n" + joinList(f.phases) + "\r\n";
  for (double m : f.molarMasses) s += fmt::F(10, 3, m);
  s += "\r\n V \r\n" + fmt::E(12, 4, 0.02) + "\r\n";
  for (std::size_t r = 0; r < f.T.size(); ++r) {
    s += fmt::F(8, 0, f.T[r]) + fmt::E(12, 4, 5.0) + "\r\n";
    for (double v : f.lgp[r]) s += fmt::F(12, 5, v);
    s += "\r\n";
    const bool flagRow = !f.transport || r == 0;
    if (flagRow) {
      for (int j = 0; j < NKR; ++j) s += fmt::I(4, f.flags.empty() ? 0 : f.flags[r][static_cast<std::size_t>(j)]);
      s += "\r\n";
    } else {
      for (double v : f.rates[r]) s += fmt::E(12, 4, v);
      s += "\r\n\r\n";  // the empty line of the variable-phase rates
    }
    if (!f.transport) {
      for (int c = 0; c < f.NE; ++c) s += fmt::E(12, 4, 1e-3);
    } else {
      for (int k = 0; k < NG; ++k) s += r == 0 ? fmt::F(5, 0, 0.0) : fmt::F(15, 5, 0.0);
    }
    s += "\r\n";
  }
  return s;
}

}  // namespace pelkaro::test
