// The CSV form of the result tables: quoting, numbers, file names, and the
// header row of names and units.
#include "frontend/core/results/csv_tables.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace pelkaro {
namespace {

// Pins the exact text of the CSV export, from single fields up to a whole table. The first three
// tests check quoting, number text and file naming alone, and the last runs tableCsv over one
// hand-built ResultTable. Expected strings are compared whole, so a changed separator, unit or
// line end fails too.
TEST(CsvTables, FieldsAreQuotedOnlyWhereTheyMustBe) {
  const std::pair<std::string, std::string> cases[] = {
      {"CuCl (l) [mg/h]", "CuCl (l) [mg/h]"},
      {"Cu0.5O", "Cu0.5O"},
      {"a,b", "\"a,b\""},
      {"the \"x\"", "\"the \"\"x\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(csvField(text), field) << text;
}

TEST(CsvTables, NumbersAreTheShortestTextThatReadsBack) {
  // The comparison is between texts, so NaN can stand among the cases although it never equals
  // itself as a double.
  const std::pair<double, std::string> cases[] = {
      {0.015, "0.015"},       {-30.0, "-30"},  {1253.0, "1253"},
      {1e-30, "1e-30"},       {-8.42429, "-8.42429"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(csvNumber(v), text);
}

TEST(CsvTables, TheCsvFileLiesBesideItsTextCopy) {
  EXPECT_EQ(csvNameFor("/d/p_cu-o-cl.txt"), std::filesystem::path("/d/p_cu-o-cl.csv"));
  // The added "-series" keeps this name apart from the one a "CVT_cu-o-cl.txt" gets by the rule
  // above.
  EXPECT_EQ(csvNameFor("/d/CVT_cu-o-cl.ser"), std::filesystem::path("/d/CVT_cu-o-cl-series.csv"));
}

TEST(CsvTables, HeaderRowNamesEveryColumnWithItsUnit) {
  ResultTable t;
  t.names = {"CuO", "CuCll"};
  t.x = {1253, 1233};
  t.values = {{0, 0.835}, {0.5, 1.53}};
  // CuO has no entry here and keeps its table name in the header.
  const std::map<std::string, std::string> written = {{"CuCll", "CuCl (l)"}};
  EXPECT_EQ(tableCsv(t, TableKind::MigrationRates, written, "T [K]"),
            "T [K],CuO [mg/h],CuCl (l) [mg/h]\r\n1253,0,0.835\r\n1233,0.5,1.53\r\n");
  // A transport series carries the source and sink temperatures of each step.
  t.sourceAndSink = {{1303, 1203}, {1323, 1223}};
  EXPECT_EQ(tableCsv(t, TableKind::SeriesEfficiencies, written, "T(mean) [K]"),
            "T(mean) [K],T(Source) [K],T(Sink) [K],CuO [w],CuCl (l) [w]\r\n"
            "1253,1303,1203,0,0.835\r\n1233,1323,1223,0.5,1.53\r\n");
}

}  // namespace
}  // namespace pelkaro
