/*
 * Finds and deletes files by name without regard to letter case, by scanning one directory and
 * comparing each entry with the name asked for. Writing goes through deletion first: the scan
 * removes the old spellings, then the caller gets the path to create. Directory errors land in an
 * error code, so a directory that can't be opened gives the same result as one with no match.
 */
#include "common/case_insensitive_files.hpp"

#include <cctype>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace common {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

fs::path findExisting(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  const fs::path exact = dir / fs::path(std::string(name));
  if (fs::is_regular_file(exact, ec)) return exact;
  fs::path found;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (equalsIgnoreCase(n, name) && it->is_regular_file(ec)) {
      // Several variants: take the first in name order, so the choice does
      // not depend on the order of the directory listing.
      if (found.empty() || n < found.filename().string()) found = dir / n;
    }
  }
  return found;
}

int removeAllVariants(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  int removed = 0;
  // Paths are collected first and deleted after the scan, since it is unspecified whether a
  // running directory iterator notices deletions.
  std::vector<fs::path> victims;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (equalsIgnoreCase(it->path().filename().string(), name) && !it->is_directory(ec)) victims.push_back(it->path());
  }
  for (const auto& p : victims)
    if (fs::remove(p, ec)) ++removed;
  return removed;
}

fs::path prepareForWrite(const fs::path& dir, std::string_view name) {
  removeAllVariants(dir, name);
  return dir / fs::path(std::string(name));
}

}  // namespace common
