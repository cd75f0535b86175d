// From the NASA file to the program's species: names, joined records, the
// corrections, the conversion to the engine's standard state, and the fit to
// the heat-capacity form with the deviation it reports.
#include "lumbra/core/glenn_import.hpp"
#include "lumbra/core/heat_capacity_fit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace lumbra {
namespace {

const std::vector<GlennSpecies>& shipped() {
  static const auto all = loadCoefficientFile(std::string(SOURCE_DIR) + "/data/thermo.inp");
  return all;
}

const ImportedSpecies& imported(const std::vector<ImportedSpecies>& all, const std::string& name) {
  const auto it = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.name == name; });
  if (it == all.end()) throw std::runtime_error(name + " not found");
  return *it;
}

TEST(GlennImport, NamesInChemicalNotationAndRecordFormulas) {
  const auto cu = importSpecies(shipped(), elementList("Cu, O, Cl"));
  struct Case {
    const char* file;
    const char* name;
    const char* record;
  } const cases[] = {
      {"CuCL", "CuCl", "CuCl"},       {"Cu3CL3", "Cu3Cl3", "Cu3Cl3"},    {"CLO", "ClO", "ClO"},
      {"CL2O", "Cl2O", "Cl2O"},       {"Cu(cr)", "Cu(s)", "Cu"},         {"Cu(L)", "Cu(l)", "Cu(l)"},
      {"CuCL(a)", "CuCl(a)", "CuCl"}, {"CuCL(L)", "CuCl(l)", "CuCl(l)"}, {"Cu2O(cr)", "Cu2O(s)", "Cu2O"},
  };
  for (const auto& c : cases) {
    const auto it = std::find_if(cu.begin(), cu.end(), [&](const auto& s) { return s.fileName == c.file; });
    ASSERT_NE(it, cu.end()) << c.file;
    EXPECT_EQ(it->name, c.name);
    EXPECT_EQ(recordFormula(*it), c.record);
  }
  // Liquid Cl2 and O2 have a value at one temperature only: no heat capacity.
  for (const auto& s : cu) EXPECT_FALSE(s.intervals.empty()) << s.name;
  EXPECT_TRUE(std::none_of(cu.begin(), cu.end(), [](const auto& s) { return s.fileName == "CL2(L)"; }));

  // Fe(a) is two records in the file, below and above the magnetic
  // transition at 1042 K: one phase with four intervals here.
  const auto fe = importSpecies(shipped(), elementList("Fe"));
  EXPECT_EQ(std::count_if(fe.begin(), fe.end(), [](const auto& s) { return s.name == "Fe(a)"; }), 1);
  const ImportedSpecies& alpha = imported(fe, "Fe(a)");
  ASSERT_EQ(alpha.intervals.size(), 4u);
  EXPECT_DOUBLE_EQ(alpha.Tmin(), 200.0);
  EXPECT_DOUBLE_EQ(alpha.Tmax(), 1184.0);
  // H runs on continuously over the transition (it is of second order).
  EXPECT_NEAR(enthalpyOverRT(alpha.intervals[2], 1042), enthalpyOverRT(alpha.intervals[3], 1042), 1e-3);
}

TEST(GlennImport, FeCl3GasGetsTheEnthalpyOfItsSource) {
  const auto fecl = importSpecies(shipped(), elementList("Fe, Cl"));
  const ImportedSpecies& gas = imported(fecl, "FeCl3");
  const double T = kGlennReferenceTemperature;
  EXPECT_NEAR(enthalpyOverRT(gas, T) * T * kGlennGasConstant, -253132.0, 1.0);
  // Only H moves: Cp and S are those of the file.
  std::vector<GlennSpecies> raw;
  {
    const std::string path = std::string(SOURCE_DIR) + "/data/thermo.inp";
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    raw = readCoefficientFile(text.str(), path);
  }
  const auto original = std::find_if(raw.begin(), raw.end(), [](const auto& s) { return s.name == "FeCL3"; });
  ASSERT_NE(original, raw.end());
  EXPECT_DOUBLE_EQ(original->enthalpyOfFormation, -1059104.288);
  for (double t : {300.0, 900.0, 2500.0}) {
    const TemperatureInterval& i = *original->intervalAt(t);
    EXPECT_DOUBLE_EQ(entropyOverR(gas, t), entropyOverR(i, t));
    EXPECT_NEAR((enthalpyOverRT(gas, t) - enthalpyOverRT(i, t)) * t * kGlennGasConstant, -253132.0 + 1059104.288, 1e-6);
  }
  EXPECT_EQ(applyCorrections(raw), (std::vector<std::string>{"FeCL3"}));
  // A file whose value is already right is left alone.
  EXPECT_TRUE(applyCorrections(raw).empty());
  // The condensed FeCl3 phases are other records and keep their values.
  EXPECT_NEAR(enthalpyOverRT(imported(fecl, "FeCl3(s)"), T) * T * kGlennGasConstant, -399400, 1000);
}

TEST(GlennImport, GasEntropiesReferToOneAtmosphere) {
  const auto cu = importSpecies(shipped(), elementList("Cu, O, Cl"));
  const ImportedSpecies& o2 = imported(cu, "O2");
  const ImportedSpecies& cuo = imported(cu, "CuO(s)");
  for (double T : {400.0, 1500.0}) {
    // G/RT at 1 atm = G/RT at 1 bar + ln(1.01325 bar / 1 bar).
    EXPECT_NEAR(gibbsOverRTAtm(o2, T) - (enthalpyOverRT(o2, T) - entropyOverR(o2, T)), std::log(1.01325), 1e-12);
    EXPECT_DOUBLE_EQ(gibbsOverRTAtm(cuo, T), enthalpyOverRT(cuo, T) - entropyOverR(cuo, T));
  }
}

// A fitted record reproduces NASA's G/RT within the deviation it reports, also
// between the temperatures the fit sampled; the record's H and S are NASA's
// at the middle of the range.
TEST(HeatCapacityFit, ReproducesTheNasaFunctionWithinTheDeviationItReports) {
  const auto cu = importSpecies(shipped(), elementList("Cu, O, Cl"));
  struct Case {
    const char* name;
    double lo, hi;
    double worstAllowed;  // what a three-term fit of such a species reaches
  } const cases[] = {
      {"CuCl", 298.15, 2000, 0.002}, {"O2", 298.15, 2000, 0.01},      {"Cu3Cl3", 600, 1400, 0.002},
      {"Cu(s)", 298.15, 2000, 0.01}, {"CuCl(l)", 298.15, 1700, 0.01}, {"Cu2O(s)", 500, 1500, 0.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedSpecies& s = imported(cu, c.name);
    const HeatCapacityFit fit = fitHeatCapacity(s, c.lo, c.hi);
    EXPECT_DOUBLE_EQ(fit.Tlow, std::max(c.lo, s.Tmin()));
    EXPECT_DOUBLE_EQ(fit.Thigh, std::min(c.hi, s.Tmax()));
    EXPECT_LT(fit.maxDeviation, c.worstAllowed);
    EXPECT_GT(fit.maxDeviation, 0.0);
    // Off the sampled temperatures, from the record's texts as data file
    // creation reads them.
    const HeatCapacityData d = HeatCapacityData::fromRecord(recordValues(fit.record).value());
    EXPECT_DOUBLE_EQ(d.T0, 298.1);
    for (double T = fit.Tlow + 0.37; T < fit.Thigh; T += 7.3)
      EXPECT_LE(std::fabs(gibbsOverRT(d, T) - gibbsOverRTAtm(s, T)), fit.maxDeviation + 1e-6) << T;
    const double Tm = 0.5 * (fit.Tlow + fit.Thigh);
    // H and S at the middle: the rounding of the record's last digits only.
    EXPECT_NEAR(enthalpy(d, Tm) / 1.987, enthalpyOverRT(s, Tm) * Tm, 2.0);
    EXPECT_NEAR(entropy(d, Tm) / 1.987, entropyOverR(s, Tm) - (s.condensed ? 0 : std::log(1.01325)), 2e-3);
    EXPECT_EQ(fit.record.kind, s.condensed ? 1 : 0);
    EXPECT_FALSE(checkRecordFields(fit.record)) << *checkRecordFields(fit.record);
  }
}

// A species whose heat capacity has the fitted form is reproduced to the
// rounding of the record's numbers.
TEST(HeatCapacityFit, AHeatCapacityOfTheFittedFormIsFoundAgain) {
  ImportedSpecies s;
  s.name = "AB";
  s.formula = {{"A", 1}, {"B", 1}};
  TemperatureInterval i;
  i.Tmin = 200;
  i.Tmax = 3000;
  // Cp/R = 4.5 + 1.2e-3 T - 0.8e5 T^-2, so that a = 1.987 x 4.5 cal/(mol K).
  i.a = {-0.8e5, 0, 4.5, 1.2e-3, 0, 0, 0};
  i.b1 = -12000;
  i.b2 = 3.0;
  s.intervals = {i};
  s.condensed = true;
  const HeatCapacityFit fit = fitHeatCapacity(s, 400, 1600);
  EXPECT_NEAR(fit.data.a, 1.987 * 4.5, 1e-3);
  EXPECT_NEAR(fit.data.b, 1.987 * 1.2, 1e-3);
  EXPECT_NEAR(fit.data.c, -1.987 * 0.8, 1e-3);
  EXPECT_LT(fit.maxDeviation, 5e-4);
}

TEST(HeatCapacityFit, RangesWithoutDataAreRefused) {
  const auto fe = importSpecies(shipped(), elementList("Fe, Cl"));
  struct Case {
    const char* name;
    double lo, hi;
    const char* message;
  } const cases[] = {
      {"Fe(l)", 600, 1400, "Fe(l): its data (1809 to 6000 K) lie outside the range 600 to 1400 K"},
      {"FeCl3(s)", 576.5, 1400, "FeCl3(s): its data (200 to 577 K) hold less than 1 K of the range"},
  };
  for (const auto& c : cases) {
    try {
      fitHeatCapacity(imported(fe, c.name), c.lo, c.hi);
      ADD_FAILURE() << c.name;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  // A narrow range still gives a record that fits its fields.
  const HeatCapacityFit narrow = fitHeatCapacity(imported(fe, "Fe(c)"), 1184, 1190);
  EXPECT_FALSE(checkRecordFields(narrow.record));
  EXPECT_LT(narrow.maxDeviation, 1e-3);
}

}  // namespace
}  // namespace lumbra
