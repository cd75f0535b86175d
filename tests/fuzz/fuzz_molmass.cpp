// Feeds arbitrary formulas to the molar mass calculator: it must answer
// with its messages and never read or write outside its slots.
#include "frontend/core/element_table/molar_mass.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string formula(reinterpret_cast<const char*>(data), size);
  const auto messages = pelkaro::molmassMessages(formula, PELKARO_ELEMENT_TABLE);
  if (messages.empty() || messages.size() > 2) std::abort();
  return 0;
}
