// The database tool without its window (a build without Qt): the command
// line only.
#include "lumbra/cli/command_line.hpp"

#include <iostream>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "lumbra: this build has no window; use the command line.\n" << lumbra::usageText();
    return 2;
  }
  return lumbra::runCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);
}
