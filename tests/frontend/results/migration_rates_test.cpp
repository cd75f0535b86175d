// Migration rates in mg/h and the table "CTR_mg_h.txt".
#include "frontend/core/results/migration_rates.hpp"

#include "frontend/core/results/csv_tables.hpp"
#include "frontend/core/results/result_import.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

TEST(MigrationRateTest, WorkedExample) {
  // t = 2.0 (10^-6 mol/(h cm)), M = 100 g/mol, s = 12.0 cm, q = 1.2 cm^2:
  // 1.2 * 200 / 12000 = 0.020 mg/h.
  EXPECT_DOUBLE_EQ(migrationRate(2.0, 100.0, 12.0, 1.2), 0.02);
  ResultTable cvt;
  cvt.names = {"CuO"};
  cvt.x = {1253};
  cvt.values = {{2.0}};
  EXPECT_EQ(migrationRateTableText(cvt, 1, {100.0}, 12.0, 1.2),
            "Temperature         CuO\r\n"
            "                   mg/h\r\n"
            "\r\n"
            "      1253        0.020\r\n");
}

TEST(MigrationRateTest, TableFromTheTransportTableAndTheMolarMassesOfTextfile) {
  TempDir work;
  ExchangeFiles files(work.path());
  WriteAll(work / "CVT_small.dat",
           "Temperatur         CuO       CuCll\r\n"
           "\r\n"
           "      1253     0.00000     1.50000\r\n"
           "      1233     2.00000    10.00000\r\n");
  WriteAll(work / "textfile", "'Cu,O,Cl'\r\n'Cl2,CuCl'\r\n'CuO,CuCl (l)'\r\n    100.000     98.999\r\n");
  WriteMigrationRateTable(files, "CVT_small.dat", 2, kNamesAfterTemperatur, 12.0, 1.2);
  EXPECT_EQ(ReadAll(work / "CTR_mg_h.txt"),
            "Temperature         CuO       CuCll\r\n"
            "                   mg/h        mg/h\r\n"
            "\r\n"
            "      1253        0.000       0.015\r\n"
            "      1233        0.020       0.099\r\n");
  EXPECT_TRUE(files.isRecorded("CTR_mg_h.txt"));
  // Names of twelve characters stay whole.
  WriteAll(work / "CVT_long.dat",
           "TemperaturCu2Cl2O3H4ab\r\n"
           "\r\n"
           "      1253     1.00000\r\n");
  WriteMigrationRateTable(files, "CVT_long.dat", 1, kNamesAfterTemperatur, 12.0, 1.2);
  EXPECT_EQ(ReadAll(work / "CTR_mg_h.txt").substr(0, 23), "TemperatureCu2Cl2O3H4ab");
  // A broken table names itself and the line.
  WriteAll(work / "CVT_bad.dat", "Temperatur         CuO\r\n\r\n      1253     x.00000\r\n");
  try {
    WriteMigrationRateTable(files, "CVT_bad.dat", 1, kNamesAfterTemperatur, 12.0, 1.2);
    ADD_FAILURE() << "accepted a broken table";
  } catch (const ResultFileError& e) {
    EXPECT_NE(std::string(e.what()).find("CVT_bad.dat, line 3"), std::string::npos) << e.what();
  }
}

// With a phase of variable composition the table ends in a note naming it;
// its CSV form holds the rows of the pure phases and no note.
TEST(MigrationRateTest, ATableOfThePurePhasesOnlyHasItsCsvForm) {
  TempDir work;
  ResultTable cvt;
  cvt.names = {"ZnSe"};
  cvt.x = {1253, 1233};
  cvt.values = {{1.0}, {2.0}};
  const std::string text = migrationRateTableText(cvt, 1, {144.35}, 12.0, 1.2, {"ZnSe-S"});
  ASSERT_NE(text.find("Pure phases only; not listed (variable composition): ZnSe-S\r\n"), std::string::npos);
  WriteAll(work / "CTR_mg_h.txt", text);
  writeCsvTable(work / "CTR_mg_h.txt", TableKind::MigrationRates, work / "CVT_znse.csv", {});
  EXPECT_EQ(ReadAll(work / "CVT_znse.csv"), "T [K],ZnSe [mg/h]\r\n1253,0.014\r\n1233,0.029\r\n");
}

}  // namespace
}  // namespace pelkaro::test
