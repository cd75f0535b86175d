// The engine's multi-pass runs (cluster and time-dependent simulation) as
// the front end meets them: every pass opens "TRANSP" afresh, and what the
// run leaves must be a whole transport file that the import reads.
#include "frontend/core/calculation/engine_runner.hpp"
#include "frontend/core/results/result_import.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

struct MultiPassCase {
  const char* folder;
  const char* status;  // the first line of "RC.dat"
  const char* erf;     // its translation
};

// One example folder run by the front end's engine runner, then imported.
void runAndImport(const MultiPassCase& c) {
  TempDir work;
  for (const auto& f : fs::directory_iterator(TestData(c.folder))) fs::copy_file(f.path(), work / f.path().filename());
  ExchangeFiles files(work.path());
  const EngineRun run = RunEngine(PELKARO_ORVEX, files);
  ASSERT_TRUE(run.started) << run.error;
  ASSERT_EQ(ReadAll(work / "RC.dat").substr(0, 3), c.status) << ReadAll(work / "ausgabe.txt");
  EXPECT_EQ(ReadAll(work / "erf.tmp").substr(0, 3), c.erf);
  const std::string transp = ReadAll(work / "TRANSP");
  // The header of the pass: the title of the data file first.
  EXPECT_EQ(transp.rfind(" System Cu-O-Cl", 0), 0u) << transp.substr(0, 200);
  const ImportResult imported = ImportTransport(files, "cu-o-cl.dat");
  ASSERT_EQ(imported.status, ImportResult::Status::Written) << imported.message;
  // One source row and the sink rows of the last pass: the cluster cell
  // at 1000 °C has its sinks down to 30 K below, a time step one sink.
  const auto p = pelkaro::testsupport::Lines(ReadAll(work / "p_cu-o-cl.dat"));
  ASSERT_GE(p.size(), 4u);
  EXPECT_EQ(p[2].substr(0, 10), "      1273");
}

TEST(MultiPassE2E, TransportFileOfTheLastPassIsReadByTheImport) {
  for (const MultiPassCase c :
       {MultiPassCase{"cluster-run", " 5\n", "0 5"}, MultiPassCase{"time-run", " 6\n", "0 6"}}) {
    SCOPED_TRACE(c.folder);
    runAndImport(c);
  }
}

}  // namespace
}  // namespace pelkaro::test
