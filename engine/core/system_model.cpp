/*
 * Picks the k-th entry of the comma-separated element list by skipping k - 1 commas, then trims
 * its blanks.
 */
#include "engine/core/system_model.hpp"

namespace orvex {

std::string componentName(const SystemModel& s, int k) {
  std::size_t begin = 0;
  for (int i = 1; i < k; ++i) {
    const std::size_t comma = s.elementList.find(',', begin);
    if (comma == std::string::npos) return "E" + std::to_string(k);
    begin = comma + 1;
  }
  std::size_t end = s.elementList.find(',', begin);
  if (end == std::string::npos) end = s.elementList.size();
  std::string name = s.elementList.substr(begin, end - begin);
  const std::size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
  // An empty or blank entry also falls back to its number: "Cu, ,O" with k = 2 gives "E2".
  return a == std::string::npos ? "E" + std::to_string(k) : name.substr(a, b - a + 1);
}

}  // namespace orvex
