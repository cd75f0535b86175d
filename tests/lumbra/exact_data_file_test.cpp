// Data files in the exact term-list form, checked against what was computed
// without this program: the equilibria of an independent minimiser (NASA's
// CEA) on the NASA data, and the data files of those equilibria made by a
// separate generator. Transport jobs over such files must finish.
#include "lumbra/core/exact_data_file.hpp"

#include "engine_runs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace lumbra {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;
namespace fs = std::filesystem;

const fs::path kEquilibria = fs::path(SOURCE_DIR) / "tests" / "engine" / "equilibria";

const std::vector<GlennSpecies>& shipped() {
  static const auto all = loadCoefficientFile(fs::path(SOURCE_DIR) / "data" / "thermo.inp");
  return all;
}

std::string exactFile(const std::string& elements, std::optional<TemperatureRange> T, const std::string& system) {
  const auto list = elementList(elements);
  return exactDataFileText({list, speciesForDataFile(importSpecies(shipped(), list), T), system});
}
std::string exactFile(const std::string& elements, double T, const std::string& system) {
  return exactFile(elements, TemperatureRange{T, T}, system);
}

std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// expected.csv: kind,name,mol.
std::map<std::string, double> expectedAmounts(const fs::path& file) {
  std::map<std::string, double> m;
  std::istringstream in(ReadAll(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("kind,", 0) == 0) continue;
    const auto a = line.find(','), b = line.find(',', a + 1);
    m[line.substr(a + 1, b - a - 1)] = test::listingNumber(line.substr(b + 1));
  }
  return m;
}

struct EquilibriumCase {
  const char* dir;
  const char* elements;
  double T;
  const char* system;
};
const EquilibriumCase kCases[] = {
    {"fecl_850", "Fe,Cl", 850, "System Fe-Cl 850 K"},      {"fecl_950", "Fe,Cl", 950, "System Fe-Cl 950 K"},
    {"alcl_650", "Al,Cl", 650, "System Al-Cl 650 K"},      {"ticl_750", "Ti,Cl", 750, "System Ti-Cl 750 K"},
    {"cuclo_900", "Cu,O,Cl", 900, "System Cu-O-Cl 900 K"},
};

class ExactDataFiles : public ::testing::TestWithParam<EquilibriumCase> {};

// The engine computes from the written file the amounts that CEA found for
// the same NASA data, amounts and pressure: to 1e-6 for every species above
// 1e-8 of the system, the others absent or traces.
TEST_P(ExactDataFiles, GiveTheEquilibriumOfTheIndependentMinimiser) {
  const EquilibriumCase& c = GetParam();
  const fs::path fixture = kEquilibria / c.dir;
  TempDir run;
  WriteAll(run / (std::string(c.dir) + ".dat"), exactFile(c.elements, c.T, c.system));
  fs::copy_file(fixture / "GM.TMP", run / "GM.TMP");
  const test::EngineListing listing = test::runEngine(run.path());
  ASSERT_EQ(listing.exitCode, 0) << listing.output;
  ASSERT_EQ(listing.rc, " 0\n") << listing.output;

  const auto expected = expectedAmounts(fixture / "expected.csv");
  double total = 0;
  for (const auto& [name, n] : expected) total += n;
  for (const auto& [name, n] : expected) {
    SCOPED_TRACE(name);
    const auto it = listing.amounts.find(name);
    const double mine = it == listing.amounts.end() ? 0.0 : it->second;
    if (n > 1e-8 * total)
      EXPECT_NEAR(mine, n, 1e-6 * n);
    else
      EXPECT_LT(mine, 1e-8 * total);
  }
  // Every species the engine lists is one CEA was given.
  for (const auto& [name, n] : listing.amounts) EXPECT_TRUE(expected.count(name)) << name;
}

// The file holds the same data as the one the separate generator made for
// CEA's run: the same layout, names and counts, and every number of the
// term lists equal to the last digits of a double (the data lines are fits
// and may differ in their last digit).
TEST_P(ExactDataFiles, HoldTheDataOfTheSeparateGenerator) {
  const EquilibriumCase& c = GetParam();
  const std::string mine = exactFile(c.elements, c.T, c.system);
  const std::string theirs = ReadAll(kEquilibria / c.dir / (std::string(c.dir) + ".dat"));
  const auto nameBlock = [](const std::string& text) { return text.substr(text.find("\n\n")); };
  const auto a = tokens(nameBlock(mine)), b = tokens(nameBlock(theirs));
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const double x = test::listingNumber(a[i]), y = test::listingNumber(b[i]);
    // (Values near 0, such as H of an element, differ by rounding of the
    // order of 1e-12 J.)
    EXPECT_NEAR(x, y, 1e-13 * std::fabs(y) + 1e-9) << "token " << i << ": " << a[i] << " / " << b[i];
  }
  // Title and counts.
  EXPECT_EQ(mine.substr(0, mine.find('\n', mine.find('\n') + 1)),
            theirs.substr(0, theirs.find('\n', theirs.find('\n') + 1)));
}

INSTANTIATE_TEST_SUITE_P(NasaData, ExactDataFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EquilibriumCase>& c) { return std::string(c.param.dir); });

std::string afterFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

// A transport job over every condensed phase of the elements finishes with
// every sink: the README's example (Cu-O-Cl, 1273 K to 1253 ... 1173 K) and
// the two Fe-Cl transports.
TEST(ExactDataFile, TransportJobsFinish) {
  struct Case {
    const char* elements;
    std::string job;  // the command file after its first line
  } const cases[] = {
      {"Cu,O,Cl",
       "0       3       3\nV \n  0.0020000000  0.0010000000  0.0010000000\n  0.02000000\n"
       "1273.       1173.       -20.\n"},
      {"Fe,Cl", afterFirstLine(ReadAll(fs::path(SOURCE_DIR) / "examples" / "transport-fecl-800-750" / "GM.TMP"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elements);
    TempDir run;
    WriteAll(run / "exact.dat", exactFile(c.elements, std::nullopt, "System test"));
    WriteAll(run / "GM.TMP", "exact.dat\n" + c.job);
    const test::EngineListing listing = test::runEngine(run.path());
    EXPECT_EQ(listing.exitCode, 0) << listing.output;
    EXPECT_EQ(listing.rc, " 0\n") << listing.output;
    EXPECT_TRUE(fs::exists(run / "TRANSP"));
  }
}

// The components come in the order given, those of condensed phases first;
// the engine's limits are checked before anything is written.
TEST(ExactDataFile, ComponentOrderAndLimits) {
  const auto headerOf = [](const std::string& text) {
    std::istringstream in(text);
    std::string title, counts;
    std::getline(in, title);
    std::getline(in, counts);
    return counts;
  };
  const std::string clFe = exactFile("Cl,Fe", 850, "System Cl-Fe");
  EXPECT_NE(clFe.find("\n'Cl,Fe'\n"), std::string::npos);
  EXPECT_EQ(tokens(headerOf(clFe)), (std::vector<std::string>{"2", "2", "8", "3", "0", "0", "0", "2000"}));
  EXPECT_NE(clFe.find("\n'Cl,Cl2,Fe,FeCl,FeCl2,FeCl3,Fe2Cl4,Fe2Cl6'\n"), std::string::npos);
  // Argon occurs in no condensed phase: it comes last, whatever its place.
  const std::string withAr = exactFile("Ar,Cu,O,Cl", 900, "System Cu-O-Cl-Ar");
  EXPECT_NE(withAr.find("\n'Cu,O,Cl,Ar'\n"), std::string::npos);
  EXPECT_EQ(tokens(headerOf(withAr))[1], "3");

  struct Case {
    const char* elements;
    std::optional<TemperatureRange> T;
    const char* message;
  } const cases[] = {
      // Every condensed phase of C, H, O and N is beyond 30; so are the gases.
      {"C,H,O,N", std::nullopt, "Too many gas species for the engine"},
      {"Ar", std::nullopt, "No condensed phase is chosen"},
  };
  for (const auto& c : cases) {
    try {
      exactFile(c.elements, c.T, "System x");
      ADD_FAILURE() << c.elements;
    } catch (const DataFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  ImportedSpecies longName = importSpecies(shipped(), elementList("Fe,Cl")).front();
  longName.name = "VeryLongName13";
  ImportedSpecies phase = importSpecies(shipped(), elementList("Fe,Cl")).back();
  try {
    exactDataFileText({{"Fe", "Cl"}, {longName, phase}, "System x"});
    ADD_FAILURE() << "a gas name of 14 characters";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("'VeryLongName13' is longer than the 12 characters"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace lumbra
