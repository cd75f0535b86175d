// orvex: the batch engine. It takes its job from files in the current
// directory ("Variationen", "GM.TMP" and the data file named there), computes
// and leaves its results, its status in "RC.dat" and its listing on
// standard output. Exit status: 0 success (status 0, 4, 5 or 6 in "RC.dat"),
// 1 failure with an error code in "RC.dat" (or a failure that could not
// even be written there, reported on standard output), 2 an operation that could not be
// evaluated ("Abbruch:" on standard output, no status), 3 a stop of a
// simulation driver without status.
#include "engine/core/engine.hpp"
#include "engine/run/run_control.hpp"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "usage: " << argv[0]
              << "\n  Runs the job of the current directory (\"GM.TMP\" and its data file); takes no arguments.\n";
    return 64;
  }
  std::ios::sync_with_stdio(false);
  try {
    auto engine = orvex::makeEngine(std::filesystem::current_path(), std::cout);
    const int status = orvex::runEngine(*engine);
    std::cout.flush();
    return status;
  } catch (const std::exception& x) {
    // Not even an engine could be set up (no memory, no working directory).
    std::cout << x.what() << std::endl;
    return orvex::exit_status::Failed;
  }
}
