// The console program pelkaro: batch mode and help; a build without the
// window has nothing else to offer.
#include "frontend/core/main_window/batch_mode.hpp"

#include <iostream>

int main(int argc, char** argv) {
  const int status = pelkaro::pelkaroBatchMain(argc, argv);
  if (status != pelkaro::kStartWindow) return status;
  std::cerr << "pelkaro: this build has no window; use --batch JOBFILE.\n\n" << pelkaro::batchUsage();
  return pelkaro::kBatchUsageError;
}
