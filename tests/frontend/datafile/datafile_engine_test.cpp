// A data file created from the example collection, through "Sort Components"
// ("Keep order", "Continue"), computed by the real engine: the ZnS transport
// of examples/zn-s-ar-transport.gm.
#include "collection_description.hpp"
#include "tests/support/datafile_test_support.hpp"
#include "frontend/core/calculation/engine_runner.hpp"
#include "frontend/core/vizidevo/vizidevo_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace pelkaro::test {
namespace {

#ifdef PELKARO_ORVEX
// Runs the engine on `dataFile` in a fresh directory with the command file of
// the transport example and loads its TRANSP as VizIdevo does.
viz::ResultSet RunTransport(const fs::path& dataFile, const TempDir& dir) {
  const std::string name = dataFile.filename().string();
  fs::copy_file(dataFile, dir / name);
  std::string command = ReadAll(Example("zn-s-ar-transport.gm"));
  command.replace(0, command.find('\n'), name);
  WriteAll(dir / "GM.TMP", command);
  ExchangeFiles files(dir.path());
  const EngineRun run = RunEngine(PELKARO_ORVEX, files);
  EXPECT_TRUE(run.started) << run.error;
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0) << ReadAll(dir / "RC.dat");
  EXPECT_EQ(ReadStatus(dir.path()).Status, 0) << ReadAll(dir / "ausgabe.txt");
  fs::copy_file(dir / "TRANSP", dir / "result.tra");
  viz::ResultSet set;
  const auto load = viz::loadResultFile((dir / "result.tra").string(), set);
  EXPECT_EQ(load.status, viz::LoadResult::Status::Loaded) << load.message;
  return set;
}

// G(T) in cal/mol of a species from its record: enthalpy (kcal/mol), entropy,
// Cp = a + b 1e-3 T + c 1e5 T^-2 integrated from T0.
double GibbsEnergy(const CollectionRecord& r, double T) {
  double v[kRecordNumbers];
  for (int i = 0; i < kRecordNumbers; ++i) v[i] = recordNumberValue(r.numbers[static_cast<std::size_t>(i)]).value();
  const double H0 = 1000 * v[0], S0 = v[1], a = v[2], b = v[3], c = v[4], T0 = v[5];
  const double H = H0 + a * (T - T0) + 0.5e-3 * b * (T * T - T0 * T0) - 1e5 * c * (1 / T - 1 / T0);
  const double S = S0 + a * std::log(T / T0) + 1e-3 * b * (T - T0) - 0.5e5 * c * (1 / (T * T) - 1 / (T0 * T0));
  return H - T * S;
}
#endif

TEST_F(CreationFixture, CreatedExampleDataFileIsComputedByTheEngine) {
#ifndef PELKARO_ORVEX
  GTEST_SKIP() << "orvex is not part of this build";
#else
  ASSERT_TRUE(
      CreateFrom(Example("zn-s-ar.rec"), {[](SortComponents& s) { s.KeepOrderClick(SortComponents::Pair::Condensed); },
                                          [](SortComponents& s) {
                                            s.KeepOrderClick(SortComponents::Pair::Gas);
                                            s.ContinueClick();
                                          }}));
  ASSERT_TRUE(ui.shown(WindowId::DataFiles));
  // What the data file editor's "Save" does: the text becomes the user's
  // data file.
  fs::copy_file(work / "datenfile.tmp", data / "zns.dat");
  TempDir createdRun, originalRun;
  const viz::ResultSet created = RunTransport(data / "zns.dat", createdRun);
  const viz::ResultSet original = RunTransport(Example("zn-s-ar.dat"), originalRun);
  ASSERT_TRUE(created.loaded());
  ASSERT_TRUE(original.loaded());

  EXPECT_EQ(created.components, (std::vector<std::string>{"Zn", "S", "Ar"}));
  EXPECT_EQ(created.gasNames, (std::vector<std::string>{"Zn", "S", "S2", "Ar"}));
  // (The viewer keeps only the letters and digits of a phase name.)
  EXPECT_EQ(created.condensedNames, (std::vector<std::string>{"Zn", "Znl", "ZnS"}));
  ASSERT_EQ(created.rows(), 6);  // source 1273 K, sinks 1253 ... 1173 K
  ASSERT_EQ(original.rows(), created.rows());

  // The same chemistry as the hand-made data file: partial pressures agree
  // to what a reference temperature of 298.1 instead of 298.15 K changes.
  for (int r = 0; r < created.rows(); ++r) {
    EXPECT_EQ(created.T[r], original.T[r]);
    for (int k = 0; k < created.NG; ++k)
      EXPECT_NEAR(created.lgp[r][k], original.lgp[r][k], 5e-4) << "row " << r << ", " << created.gasNames[k];
  }
  EXPECT_EQ(created.present[0], original.present[0]);

  // At the source only ZnS is present; it sublimes congruently,
  // ZnS(s) = Zn(g) + 1/2 S2(g): the gas carries as much zinc as sulfur, and
  // p(Zn) p(S2)^1/2 is the equilibrium constant from the records' data.
  enum { Zn, S, S2, Ar };
  EXPECT_EQ(created.present[0], (std::vector<int>{0, 0, 1}));
  const auto& p = created.p[0];
  EXPECT_NEAR(p[Zn] / (2 * p[S2] + p[S]), 1.0, 1e-3);
  std::ifstream description(Example("zn-s-ar-records.txt"));
  const auto records = parseCollectionDescription(description);
  std::map<std::string, CollectionRecord> byName;
  for (const auto& rec : records) byName[rec.formula + (rec.isGas() ? "(g)" : "")] = rec;
  const double T = created.T[0];
  const double dG =
      GibbsEnergy(byName["Zn(g)"], T) + 0.5 * GibbsEnergy(byName["S2(g)"], T) - GibbsEnergy(byName["ZnS"], T);
  const double lgK = -dG / (std::log(10.0) * 1.987 * T);
  EXPECT_NEAR(created.lgp[0][Zn] + 0.5 * created.lgp[0][S2], lgK, 5e-4);

  // ZnS moves from the hot source to every colder sink; no zinc deposits.
  for (int r = 1; r < created.rows(); ++r) {
    EXPECT_LT(created.T[r], created.T[0]);
    EXPECT_GT(created.rawRate[r][2], 0.0) << "ZnS at " << created.T[r] << " K";
    EXPECT_EQ(created.rawRate[r][0], 0.0);
    EXPECT_EQ(created.rawRate[r][1], 0.0);
    EXPECT_NEAR(created.rawRate[r][2] / original.rawRate[r][2], 1.0, 5e-3);
  }
#endif
}

}  // namespace
}  // namespace pelkaro::test
