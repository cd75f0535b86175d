// The exchange files of one program run.
//
// The working directory is shared by the front end, the engine and the user:
// a chemist may keep his own data files and notes there. Every file that the
// front end or the engine writes into it is recorded here while the program
// runs, and the cleanups (before loading a data file, at close) delete only
// recorded files. A file the user made, and the data file the user chose,
// are never deleted, even when their names match a cleanup pattern.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

class ExchangeFiles {
 public:
  ExchangeFiles() = default;
  explicit ExchangeFiles(std::filesystem::path workDir) : workDir_(std::move(workDir)) {}

  const std::filesystem::path& workDir() const { return workDir_; }
  void setWorkDir(std::filesystem::path dir) { workDir_ = std::move(dir); }

  // Records that this run writes the file `name` in the working directory.
  void record(std::string_view name);
  // Records `name` and removes every case variant of it, so that writing the
  // returned path leaves exactly one file of that name.
  std::filesystem::path prepareForWrite(std::string_view name);
  bool isRecorded(std::string_view name) const;

  // The data file the user chose: never recorded, never deleted. When it
  // lies in the working directory (perhaps under the name of an earlier
  // copy), it is taken off the record.
  void setUserDataFile(const std::filesystem::path& path);
  bool isProtected(const std::filesystem::path& path) const;

  // Deletes the recorded files of the working directory whose names match
  // one of the patterns ("*" for any characters, letter case ignored),
  // except the user's data file. Returns the number of files deleted.
  int removeRecorded(const std::vector<std::string>& patterns);

  // What the working directory holds, to find out which files a child
  // process wrote.
  struct Snapshot {
    std::map<std::string, std::pair<std::int64_t, std::uintmax_t>> files;  // name -> (mtime, size)
  };
  Snapshot snapshot() const;
  // Records every file that is new or changed since `before` and whose name
  // (letter case ignored) is one of `names`.
  void recordChangedSince(const Snapshot& before, const std::vector<std::string>& names);

  std::vector<std::string> recordedNames() const;

 private:
  static std::string key(std::string_view name);
  std::filesystem::path workDir_;
  std::set<std::string> recorded_;  // lower-case names
  std::filesystem::path userDataFile_;
};

// The exchange file whose name `name` is (letter case ignored): a file the
// front end or the engine deletes or overwrites in the working directory
// during a calculation. Nothing for any other name.
std::optional<std::string_view> exchangeFileNamed(std::string_view name);

}  // namespace pelkaro
