// Feeds arbitrary text to the data-file reader in all three layouts (the
// first byte chooses the layout). Every outcome must be a code or an
// EngineFailure; nothing may crash, hang or read out of bounds.
#include "engine/core/errors.hpp"
#include "engine/input/data_file_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static std::ostringstream out;
  out.str({});
  auto engine = orvex::makeEngine(".", out);
  engine->run.IFORM = data[0] % 3;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  common::FreeFormatReader r(in, "fuzz.dat");
  try {
    if (orvex::readDataFile(*engine, r) != 0) return 0;
    if (orvex::readStartingAmounts(*engine, r) != 0) return 0;
    orvex::readNameBlock(*engine, r);
    if (engine->sys.altInput) orvex::readAlternativeBlock(*engine, r);
  } catch (const orvex::EngineFailure&) {
  }
  return 0;
}
