// Feeds arbitrary text to the command-file reader.
#include "engine/core/errors.hpp"
#include "engine/input/command_file.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// Each call parses its bytes with a fresh RunState; an EngineFailure is an accepted refusal, while
// an exception of another type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvex::RunState run;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    orvex::readCommandRecords(run, in);
  } catch (const orvex::EngineFailure&) {
  }
  return 0;
}
