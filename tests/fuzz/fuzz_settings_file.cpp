// Feeds arbitrary bytes to the settings/job file reader. Whatever it
// accepts must be a job the window can hold, and writing it and reading it
// back must give the same job (one-letter symbols gain their blank once).
#include "frontend/core/job/settings_file.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::string padded(const std::string& symbol) {
  return symbol.size() >= 2 ? symbol : symbol + std::string(2 - symbol.size(), ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelkaro;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const SettingsReadResult first = parseSettings(in, "fuzz.jjb", JobSettings{});
  if (!first.ok()) {
    require(!first.message.empty());
    return 0;
  }
  const JobSettings& s = first.settings;
  require(s.ElementCount >= 1 && s.ElementCount <= kMaxElements);
  require(calculationKindFromNumber(calculationKindNumber(s.CalcKind)) == s.CalcKind);
  require(s.ConstantKind == 0 || s.ConstantKind == 1);
  for (int i = 0; i < s.ElementCount; ++i) require(s.ElementSymbols[i].size() <= 2);

  std::istringstream again(formatSettings(s));
  const SettingsReadResult second = parseSettings(again, "fuzz.jjb", JobSettings{});
  require(second.ok());
  JobSettings expected = s;
  for (int i = 0; i < s.ElementCount; ++i) expected.ElementSymbols[i] = padded(s.ElementSymbols[i]);
  require(second.settings == expected);
  return 0;
}
