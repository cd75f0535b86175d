/*
 * Checks the reader of the coefficient file, the functions that turn its coefficients into heat
 * capacity, enthalpy and entropy, and the search by elements. All tests but the last work on the
 * shipped thermo.inp, which is parsed once and then shared as a constant list. The reader is
 * tested from three sides: fields compared with known numbers, physical values that come out wrong
 * if a field is misread, and small broken texts that must fail with the right line number. The
 * computed quantities are dimensionless, so the tests multiply by kR, and by T for the enthalpy,
 * to get units.
 */
#include "lumbra/core/nasa_glenn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace lumbra {
namespace {

// The gas constant of the coefficient file, J/(mol K).
constexpr double kR = 8.31451;

// The static local is filled on the first call and lives until the program ends, so the references
// and pointers that the tests take into the list stay valid. A file that cannot be opened gives an
// empty text to the reader.
const std::vector<GlennSpecies>& shipped() {
  static const std::vector<GlennSpecies> all = [] {
    std::ifstream in(std::string(SOURCE_DIR) + "/data/thermo.inp", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return readCoefficientFile(text.str(), "thermo.inp");
  }();
  return all;
}

// The name must match the file's spelling exactly, as in CuCL with a capital L. A missing name
// throws, which fails the calling test with the name in the message instead of handing back a null
// pointer.
const GlennSpecies& named(const std::string& name) {
  const auto& all = shipped();
  const auto it = std::find_if(all.begin(), all.end(), [&](const GlennSpecies& s) { return s.name == name; });
  if (it == all.end()) throw std::runtime_error(name + " is not in the file");
  return *it;
}

TEST(GlennFile, TheShippedFileReadsWholeWithItsRecordsInPlace) {
  const auto& all = shipped();
  EXPECT_GT(all.size(), 1900u);
  const GlennSpecies& cu = named("Cu(cr)");
  EXPECT_TRUE(cu.condensed);
  EXPECT_EQ(cu.formula, (std::vector<std::pair<std::string, double>>{{"CU", 1.0}}));
  EXPECT_DOUBLE_EQ(cu.molarMass, 63.546);
  ASSERT_EQ(cu.intervals.size(), 1u);
  EXPECT_DOUBLE_EQ(cu.intervals[0].Tmin, 200.0);
  EXPECT_DOUBLE_EQ(cu.intervals[0].Tmax, 1358.0);
  // The file writes exponents with D, as in -2.455775109D+04, so these values also show that the D
  // is understood.
  EXPECT_DOUBLE_EQ(cu.intervals[0].a[0], -2.455775109e+04);
  EXPECT_DOUBLE_EQ(cu.intervals[0].a[6], -9.724321640e-14);
  EXPECT_DOUBLE_EQ(cu.intervals[0].b2, -8.133166800);
  const GlennSpecies& cucl = named("CuCL");
  EXPECT_FALSE(cucl.condensed);
  EXPECT_EQ(cucl.formula, (std::vector<std::pair<std::string, double>>{{"CU", 1.0}, {"CL", 1.0}}));
}

// Published standard values at 298.15 K and 1 bar (CODATA key values; Cox,
// Wagman, Medvedev 1989): the enthalpy of formation, the entropy and the
// heat capacity computed from the coefficients.
TEST(GlennFile, StandardValuesAt298KAreThePublishedOnes) {
  struct Case {
    const char* name;
    double H;   // kJ/mol
    double S;   // J/(mol K)
    double Cp;  // J/(mol K); 0: not checked
  } const cases[] = {
      {"N2", 0.0, 191.609, 29.124},       {"H2O", -241.826, 188.835, 33.590}, {"CO2", -393.51, 213.785, 37.135},
      {"Cu(cr)", 0.0, 33.15, 24.44},      {"HCL", -92.31, 186.902, 29.137},   {"O2", 0.0, 205.152, 29.378},
  };
  const double T = 298.15;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GlennSpecies& s = named(c.name);
    const TemperatureInterval* i = s.intervalAt(T);
    ASSERT_NE(i, nullptr);
    // H/RT times R and T is in J/mol, and the division by 1000 brings it to the kJ/mol of the
    // table. The next check compares the same value in J/mol, to within 1 J/mol, with the enthalpy
    // of formation stored in the record.
    EXPECT_NEAR(enthalpyOverRT(*i, T) * kR * T / 1000, c.H, 0.1);
    EXPECT_NEAR(enthalpyOverRT(*i, T) * kR * T, s.enthalpyOfFormation, 1.0) << "the record's own Hf";
    EXPECT_NEAR(entropyOverR(*i, T) * kR, c.S, 0.05);
    EXPECT_NEAR(heatCapacityOverR(*i, T) * kR, c.Cp, 0.05);
  }
}

// Where one interval ends and the next begins, Cp, H and S of every gas
// species agree (the fits of the file are joined there; those of some
// condensed phases are not): a coefficient read from the wrong columns would
// break that.
TEST(GlennFile, CpHAndSOfTheGasesAreContinuousAtEveryIntervalBoundary) {
  // Counted so that the test cannot pass by comparing nothing, for instance if each species were
  // read with a single interval.
  int boundaries = 0;
  for (const GlennSpecies& s : shipped()) {
    if (s.condensed) continue;
    for (std::size_t k = 1; k < s.intervals.size(); ++k) {
      const TemperatureInterval& lo = s.intervals[k - 1];
      const TemperatureInterval& hi = s.intervals[k];
      // The limits are compared exactly, so a pair counts as joined only if both intervals give
      // the same number.
      if (lo.Tmax != hi.Tmin) continue;  // a gap (a phase change) between them
      const double T = lo.Tmax;
      SCOPED_TRACE(s.name + " at " + std::to_string(T) + " K, line " + std::to_string(s.line));
      EXPECT_NEAR(heatCapacityOverR(lo, T), heatCapacityOverR(hi, T), 2e-3 * std::max(1.0, heatCapacityOverR(hi, T)));
      // The tolerance is relative for large values and absolute for small ones: at H/RT = -20 it
      // is 2e-3 * 20 = 0.04, and near zero it stays 0.002. Without fabs a large negative value
      // would get only the 0.002.
      EXPECT_NEAR(enthalpyOverRT(lo, T), enthalpyOverRT(hi, T), 2e-3 * std::max(1.0, std::fabs(enthalpyOverRT(hi, T))));
      EXPECT_NEAR(entropyOverR(lo, T), entropyOverR(hi, T), 2e-3 * std::max(1.0, std::fabs(entropyOverR(hi, T))));
      ++boundaries;
    }
  }
  EXPECT_GT(boundaries, 1000);
}

TEST(GlennFile, SearchByElements) {
  // The query spells the elements Cu and Cl while the formulas hold CU and CL, so the search has
  // to match them regardless of case.
  const auto found = speciesOfElements(shipped(), elementList("Cu, O, Cl"));
  std::vector<std::string> names;
  for (const GlennSpecies* s : found) names.push_back(s->name);
  for (const char* expected : {"CuCL", "Cu3CL3", "CuO", "Cu", "CL2", "O2", "CLO", "Cu(cr)", "Cu(L)", "CuCL(a)",
                               "CuCL(L)", "CuO(cr)", "Cu2O(cr)", "CuCL2(cr)"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  for (const GlennSpecies* s : found)
    for (const auto& [symbol, count] : s->formula)
      EXPECT_TRUE(symbol == "CU" || symbol == "O" || symbol == "CL") << s->name << " holds " << symbol;
  // Ions are left out; so is everything with another element.
  for (const char* absent : {"Cu+", "CL-", "O-", "HCL", "e-"})
    EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
  // One element alone: the element's own species.
  const auto oxygen = speciesOfElements(shipped(), elementList("O"));
  // A formula has one entry for each element, so O, O2 and O3 all have size 1 and differ only in
  // the count.
  for (const GlennSpecies* s : oxygen) EXPECT_EQ(s->formula.size(), 1u) << s->name;
  EXPECT_GE(oxygen.size(), 3u);  // O, O2, O3

  // Blanks around a symbol are dropped and an empty text gives an empty list, but a symbol in the
  // wrong case, with a digit or unknown throws.
  EXPECT_EQ(elementList(" Fe,Cl "), (std::vector<std::string>{"Fe", "Cl"}));
  EXPECT_TRUE(elementList("").empty());
  for (const char* bad : {"CU", "cu", "Cu2", "Xyzw"}) EXPECT_THROW(elementList(bad), std::invalid_argument) << bad;
}

TEST(GlennFile, FaultsNameTheLine) {
  const std::string good =
      "thermo\n"
      "    200.00   1000.00   6000.00  20000.     9/09/04\n"
      "Cu(cr)            Cubic.\n"
      " 1 coda89 CU  1.00    0.00    0.00    0.00    0.00 1   63.5460000          0.000\n"
      "    200.000   1358.0007 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         5004.000\n"
      "-2.455775109D+04 1.648069205D+02 2.080947143D+00 2.639078305D-03-2.714101362D-06\n"
      " 1.402864982D-09-9.724321640D-14                -1.737850969D+03-8.133166800D+00\n"
      "END PRODUCTS\n";
  // The unspoiled text must be read without error, or the cases below could fail for a reason
  // other than their own fault.
  ASSERT_EQ(readCoefficientFile(good, "t.inp").size(), 1u);
  const auto withLine = [&](int line, const std::string& text) {
    std::string t = good;
    std::size_t at = 0;
    for (int l = 1; l < line; ++l) at = t.find('\n', at) + 1;
    t.replace(at, t.find('\n', at) - at, text);
    return t;
  };
  struct Case {
    std::string text;
    std::string message;
  } const cases[] = {
      {good.substr(0, good.find(" 1.402864982")), "t.inp, line 7: the file ends before the coefficients"},
      {withLine(4, " 1 coda89 CU  1.00    0.00    0.00    0.00    0.00 1   63.54x0000          0.000"),
       "t.inp, line 4: the molar mass '63.54x0000' is not a number"},
      {withLine(4, " x coda89 CU  1.00"), "t.inp, line 4: the number of temperature intervals ' x' is not a count"},
      {withLine(5, "   1358.000    200.0007 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         5004.000"),
       "t.inp, line 5: the temperature interval is not a range above 0 K"},
      {withLine(6, "-2.455775109D+04 1.6480692Q5D+02"), "t.inp, line 6: a coefficient '1.6480692Q5D+02' is not"},
  };
  // Only a CoefficientFileError is caught, so an exception of another type fails the test. The
  // expected message may be just a part of the whole text.
  for (const auto& c : cases) {
    try {
      readCoefficientFile(c.text, "t.inp");
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const CoefficientFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace lumbra
