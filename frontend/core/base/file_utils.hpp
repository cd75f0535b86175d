// File helpers shared by the job, data-file and engine parts of the front end.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

// A file that cannot be opened, created or written. The message names the
// file and the reason, as the user should see it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path the user named that is no regular file (a FIFO, a device, a
// directory, a socket): opening it could block for ever or read without end.
class NotARegularFile : public FileError {
 public:
  using FileError::FileError;
};

// Throws NotARegularFile when `path` exists (links followed) and is not a
// regular file; a missing file is left to the caller's own message.
void requireRegularFile(const std::filesystem::path& path);

// The most bytes the front end reads from one file it did not write itself
// in this run: a device such as /dev/zero or a huge file in place of a
// result file would otherwise be read without end.
inline constexpr std::size_t kMaxFileBytes = std::size_t{512} << 20;
// The most bytes of a job or configuration file (a few lines of text).
inline constexpr std::size_t kMaxJobFileBytes = std::size_t{1} << 20;
// Data files: the largest system the engine computes (80 gas species, 30
// condensed phases with term lists) takes well under 1 MiB; 16 MiB are
// loaded and calculated in a few seconds.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;

// Throws FileError when the data file holds more than kMaxDataFileBytes; the
// message names it and its size.
void requireDataFileSize(const std::filesystem::path& path);

// The whole content of a file of at most `limit` bytes. Throws FileError
// when it cannot be opened or read or is larger than `limit`, and
// NotARegularFile (before opening it) for a FIFO, device or directory; the
// message names the file.
std::string readFileLimited(const std::filesystem::path& path, std::size_t limit);

// An advisory lock on a working directory for the whole of a calculation
// (flock on the directory itself: no file is made, and the lock ends with
// the object or the process). locked() is false when another process holds
// it. The engine started under the lock inherits its descriptor (fd()), so
// the lock lasts as long as the engine works, even when the front end that
// started it is killed.
class WorkDirLock {
 public:
  explicit WorkDirLock(const std::filesystem::path& dir);
  ~WorkDirLock();
  WorkDirLock(const WorkDirLock&) = delete;
  WorkDirLock& operator=(const WorkDirLock&) = delete;
  bool locked() const { return locked_; }
  // The descriptor that holds the lock; -1 when there is none.
  int fd() const { return locked_ ? fd_ : -1; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// The lines of a text file without their line ends (LF or CR LF); nothing
// when the file cannot be opened or holds more than kMaxFileBytes.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& path);

// The first `count` lines of a text file (fewer when it has fewer) without
// their line ends; nothing when it cannot be opened or is no regular file.
// Reads no further than those lines, whatever follows them.
std::optional<std::vector<std::string>> readFirstTextLines(const std::filesystem::path& path, std::size_t count);

// The whole content of a file; nothing when it cannot be opened or holds
// more than kMaxFileBytes.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Writes `content` to `path` (created or overwritten). Throws FileError,
// NotARegularFile when `path` is a FIFO, device or directory.
void writeFileBytes(const std::filesystem::path& path, std::string_view content);

// Replaces `path` by `content` without ever leaving a half-written file: the
// content goes into a neighbour file first, which then takes the name. The
// old file stays untouched when writing fails. Throws FileError.
void replaceFileSafely(const std::filesystem::path& path, std::string_view content);

// Copies the whole content of `source` byte for byte to `target` (created or
// overwritten). Returns true when done; throws FileError when the source
// cannot be opened or the target cannot be written (NotARegularFile when
// either is a FIFO, device or directory).
bool CopyFileBytes(const std::filesystem::path& source, const std::filesystem::path& target);

// True when both files exist and hold the same bytes.
bool sameFileContent(const std::filesystem::path& a, const std::filesystem::path& b);

// File-name pattern with "*" for any run of characters, compared without
// regard to letter case ("*.dat" matches "RES.DAT").
bool matchesPattern(std::string_view name, std::string_view pattern);

// Deletes every regular file directly in `dir` whose name matches `pattern`
// and for which `mayDelete` (when given) agrees; nothing happens when none
// matches. Returns the number of files deleted.
int DeleteMatching(const std::filesystem::path& dir, std::string_view pattern,
                   const std::function<bool(const std::filesystem::path&)>& mayDelete = {});

// The file name part of a path ("/data/cu.dat" gives "cu.dat").
std::string fileNameOf(const std::string& path);

// The first three switches of the engine's switch file "Variationen" in
// `workDir` (inert-gas variation, mixing variation, cluster simulation);
// nothing when the file is missing or its first three values are not
// integers (the engine reports a malformed switch file itself).
std::optional<std::array<int, 3>> readFirstSwitches(const std::filesystem::path& workDir);

// The file name without its extension ("cu-o-cl.dat" gives "cu-o-cl").
std::string baseNameOf(const std::string& path);

// The directory of the running executable (empty when it cannot be found).
std::filesystem::path executableDirectory();

}  // namespace pelkaro
