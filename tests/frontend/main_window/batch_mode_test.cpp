// The command line of pelkaro: what is left to the window, help, and the
// refusals of a batch command line before anything runs.
#include "frontend/core/main_window/batch_mode.hpp"

#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace pelkaro::test {
namespace {

TEST(BatchCommandLineTest, WindowHelpAndRefusals) {
  std::ostringstream out, err;
  EXPECT_EQ(runBatch({}, out, err), kStartWindow);
  EXPECT_EQ(runBatch({"-platform", "offscreen"}, out, err), kStartWindow) << "the window's own options";
  EXPECT_TRUE(out.str().empty() && err.str().empty());

  EXPECT_EQ(runBatch({"--help"}, out, err), kBatchSucceeded);
  EXPECT_EQ(out.str(), batchUsage());
  EXPECT_NE(out.str().find("--batch JOBFILE"), std::string::npos);

  TempDir dir;
  WriteAll(dir / "job.jjb", "x.dat\r\n1\r\n1\r\n0.02\r\n1173\r\n1273\r\n10\r\n1\r\nCu 1.0\r\n");
  const std::string job = (dir / "job.jjb").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--batch"}, "pelkaro: --batch needs a job file\nTry 'pelkaro --help'.\n"},
      {{"--batch", job, "--cross-section", "a"},
       "pelkaro: --cross-section needs a number from 1e-06 to 1e+06, not 'a'\n"},
      // Values that make the migration rates overflow to infinity.
      {{"--batch", job, "--distance", "4.9e-324"},
       "pelkaro: --distance needs a number from 1e-06 to 1e+06, not '4.9e-324'\n"},
      {{"--batch", job, "--cross-section", "1e308"},
       "pelkaro: --cross-section needs a number from 1e-06 to 1e+06, not '1e308'\n"},
      // A mistyped option must not open the window.
      {{"--btach", job}, "pelkaro: unknown option '--btach'\nTry 'pelkaro --help'.\n"},
      {{"--help-me"}, "pelkaro: unknown option '--help-me'\n"},
      // A device in place of the job file is not read without end.
      {{"--batch", "/dev/zero"},
       "The file /dev/zero is a device, not a regular file; it is not opened. Please choose a regular file.\n"},
      {{"--batch", job, "--vary-mean-temperature", "1,2,3,4", "--vary-quantity", "Cu,1,2,1"},
       "pelkaro: --vary-mean-temperature and --vary-quantity exclude each other\n"},
      // The job is a temperature series: neither series applies.
      {{"--batch", job, "--vary-quantity", "Cu,1,2,1"},
       "pelkaro: --vary-quantity needs a job at one temperature or a transport job\n"},
      {{"--batch", job, "--vary-mean-temperature", "1073,1273,20,-100"},
       "pelkaro: --vary-mean-temperature needs a transport job (calculation kind 2)\n"},
      {{"--batch", (dir / "none.jjb").string()}, "Cannot open the file " + (dir / "none.jjb").string() + ".\n"},
      {{"--batch", job, "--graph", "graph.gif"},
       "pelkaro: --graph needs a file name ending in .png, .svg, .jpg or .bmp\n"},
      {{"--batch", job, "--graph-kind", "rates"},
       "pelkaro: --graph-kind needs partial-pressures, solubilities, efficiencies or migration-rates\n"},
      {{"--batch", job, "--graph-kind", "solubilities"}, "pelkaro: --graph-kind needs --graph FILE\n"},
      // runBatch without a picture writer is the build without Qt.
      {{"--batch", job, "--graph", "g.svg"},
       "pelkaro: --graph: this build of pelkaro has no picture output (it is built without Qt)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::ostringstream o, e;
    EXPECT_EQ(runBatch(c.args, o, e), kBatchUsageError) << c.message;
    EXPECT_EQ(e.str().substr(0, c.message.size()), c.message);
  }
}

}  // namespace
}  // namespace pelkaro::test
