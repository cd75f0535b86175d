/*
 * Keeps a set of lower-cased file names that gates deletion in the working directory. Names enter
 * directly, through the preparation of a write, or by comparing two directory snapshots taken
 * around a child process, so the first snapshot must come before that process starts. Removal
 * checks each pattern match against this set and against the user's data file. A separate fixed
 * table recognises exchange file names without consulting the set.
 */
#include "frontend/core/base/exchange_registry.hpp"

#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/file_utils.hpp"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string ExchangeFiles::key(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

void ExchangeFiles::record(std::string_view name) {
  const fs::path p = workDir_ / fs::path(std::string(name));
  if (isProtected(p)) return;
  recorded_.insert(key(name));
}

fs::path ExchangeFiles::prepareForWrite(std::string_view name) {
  record(name);
  return common::prepareForWrite(workDir_, name);
}

bool ExchangeFiles::isRecorded(std::string_view name) const { return recorded_.count(key(name)) != 0; }

// The name leaves the record only if both paths reach the same existing file. Choosing another
// folder's "res.dat" keeps the working directory's own "res.dat" recorded.
void ExchangeFiles::setUserDataFile(const fs::path& path) {
  userDataFile_ = path;
  std::error_code ec;
  const fs::path inWorkDir = workDir_ / path.filename();
  if (fs::equivalent(path, inWorkDir, ec)) recorded_.erase(key(path.filename().string()));
}

bool ExchangeFiles::isProtected(const fs::path& path) const {
  if (userDataFile_.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(path, userDataFile_, ec)) return true;
  // Not yet existing files cannot be compared by identity; compare the paths.
  std::error_code ec2;
  return fs::weakly_canonical(path, ec) == fs::weakly_canonical(userDataFile_, ec2);
}

int ExchangeFiles::removeRecorded(const std::vector<std::string>& patterns) {
  int deleted = 0;
  for (const auto& pattern : patterns) {
    // Protection is tested again here because a file may have been recorded before the user chose
    // it.
    deleted += DeleteMatching(
        workDir_, pattern, [this](const fs::path& p) { return isRecorded(p.filename().string()) && !isProtected(p); });
  }
  return deleted;
}

ExchangeFiles::Snapshot ExchangeFiles::snapshot() const {
  Snapshot s;
  std::error_code ec;
  // An empty path cannot be iterated, so it stands for the current directory. A directory that
  // cannot be opened gives an empty snapshot instead of an exception.
  for (fs::directory_iterator it(workDir_.empty() ? fs::path(".") : workDir_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const auto mtime = it->last_write_time(e2).time_since_epoch().count();
    const auto size = it->file_size(e2);
    s.files[it->path().filename().string()] = {static_cast<std::int64_t>(mtime), size};
  }
  return s;
}

void ExchangeFiles::recordChangedSince(const Snapshot& before, const std::vector<std::string>& names) {
  const Snapshot after = snapshot();
  for (const auto& [name, stamp] : after.files) {
    const auto old = before.files.find(name);
    // Either a new time or a new size counts as a change.
    if (old != before.files.end() && old->second == stamp) continue;
    for (const auto& n : names)
      if (common::equalsIgnoreCase(n, name)) record(name);
  }
}

std::vector<std::string> ExchangeFiles::recordedNames() const { return {recorded_.begin(), recorded_.end()}; }

std::optional<std::string_view> exchangeFileNamed(std::string_view name) {
  // Written or deleted by every calculation (the command file, the listing
  // and status files, the result files of the engine), by the series and
  // the migration-rate table, and at loading (the element list).
  static constexpr std::string_view kNames[] = {
      "gm.tmp",      "textfile",    "res.dat",      "Gasph",       "Transp",     "Cluster",
      "RC.dat",      "erf.tmp",     "ausgabe.txt",  "aus1.tmp",    "of.tmp",     "CTR_mg_h.txt",
      "pserie.tmp",  "lserie.tmp",  "trserie.tmp",  "wserie.tmp",  "Zeitverlauf", "Partialdruecke.dat",
  };
  // Returns the table's spelling, so "GASPH" gives "Gasph", and the view outlives the argument.
  for (const std::string_view n : kNames)
    if (common::equalsIgnoreCase(n, name)) return n;
  return std::nullopt;
}

}  // namespace pelkaro
