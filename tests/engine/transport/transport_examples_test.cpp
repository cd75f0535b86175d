// The transport examples run to the end, deposit what the examples' README
// says, and at every sink report the rate as the deposited amount times the
// rate factor of the step, recomputed here from the values the listing
// prints (source and sink temperatures, p/n ratios, total pressure).
#include "engine/transport/transport.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The number that follows `key` in `text`.
double after(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  if (at == std::string::npos) throw std::runtime_error("missing: " + key);
  std::istringstream in(text.substr(at + key.size()));
  std::string t;
  in >> t;
  return test::listedNumber(t);
}

// The lines of a block that starts after `heading`, up to an empty line:
// identification number, then a number and a name (amounts) or a name and a
// number (rates).
std::map<int, double> block(const std::string& text, const std::string& heading) {
  std::map<int, double> m;
  const auto at = text.find(heading);
  if (at == std::string::npos) return m;
  std::istringstream in(text.substr(at + heading.size()));
  for (std::string line; std::getline(in, line) && !line.empty();) {
    std::istringstream l(line);
    std::vector<std::string> w;
    for (std::string t; l >> t;) w.push_back(t);
    if (w.size() < 3 || w[0].find_first_not_of("0123456789") != std::string::npos) break;  // the block has ended
    const bool numberFirst = w.at(1).find_first_of("0123456789") == 0;
    m[std::stoi(w.at(0))] = test::listedNumber(numberFirst ? w.at(1) : w.back());
  }
  return m;
}

struct Example {
  const char* folder;
  const char* dataFile;
  int deposit;           // identification number of the phase that deposits
  std::size_t firstSink;  // the first sink (1 = the warmest) where it deposits; every colder one too
};

class TransportExamples : public ::testing::TestWithParam<Example> {};

TEST_P(TransportExamples, EndAndReportTheDepositTimesTheRateFactor) {
  const Example& x = GetParam();
  const fs::path dir = fs::path(ORVEX_EXAMPLES_DIR) / x.folder;
  TempDir run;
  test::copyJob(run, dir, x.dataFile);
  const auto r = test::runIn(run);
  ASSERT_EQ(r.exitStatus, 0) << r.out;
  ASSERT_EQ(r.rc, " 0\n") << r.out;

  // Standard output: one block per equilibrium, the source first.
  std::vector<std::string> blocks;
  const std::string mark = "Minimum reached after";
  for (auto at = r.out.find(mark); at != std::string::npos;) {
    const auto next = r.out.find(mark, at + 1);
    blocks.push_back(r.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_GE(blocks.size(), 2u);
  const double T2 = after(blocks[0], "Temperature:");
  // The source pressure as the sum of the partial pressures (the total is
  // printed with five decimals only, too few at 1e-4 atm).
  double P = 0;
  {
    const std::string heading = "and name of vapor species:\n";
    std::istringstream in(blocks[0].substr(blocks[0].find(heading) + heading.size()));
    for (std::string line; std::getline(in, line) && !line.empty();) {
      std::istringstream l(line);
      std::string id, n, p;
      l >> id >> n >> p;
      P += test::listedNumber(p);
    }
  }
  EXPECT_NEAR(P, after(blocks[0], "Total pressure:   p="), 1e-5);
  const double r2 = after(blocks[0], "p/n ratio=");
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    const std::string& b = blocks[i];
    const double T1 = after(b, "Temperature:");
    SCOPED_TRACE(std::string(x.folder) + ", sink " + std::to_string(static_cast<int>(T1)) + " K");
    EXPECT_EQ(after(b, "source:"), T2);
    const double F = rateFactor(T2, T1, r2, after(b, "p/n ratio="), P);
    const auto amounts = block(b, "name of stoichiometric phase(s):\n");
    const auto rates = block(b, "Transport rates of stoichiometric phases ( mol/h * cm ):\n");
    EXPECT_EQ(amounts.count(x.deposit), i >= x.firstSink ? 1u : 0u) << "phase " << x.deposit;
    ASSERT_EQ(rates.size(), amounts.size());
    for (const auto& [id, n] : amounts) {
      ASSERT_TRUE(rates.count(id)) << id;
      // The rate is printed with four digits, the p/n ratios with five.
      EXPECT_NEAR(rates.at(id), F * n, 1e-3 * F * n) << "phase " << id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TransportExamples,
    // FeCl2(s), FeCl2(l) and CuCl(l); at 1295 K the gas of the 1320 K source is
    // not yet saturated with FeCl2.
    ::testing::Values(Example{"transport-fecl-800-750", "fecl_800_750.dat", 5, 1},
                      Example{"transport-fecl-1320-1170", "fecl_1320_1170.dat", 6, 2},
                      Example{"transport-cuocl-830-730", "cuocl_830_730.dat", 5, 1}),
    [](const ::testing::TestParamInfo<Example>& i) {
      std::string n = i.param.folder;
      for (char& c : n)
        if (c == '-') c = '_';
      return n;
    });

}  // namespace
}  // namespace orvex
