/*
 * Reads, writes, copies and deletes files through std::filesystem and standard streams, and locks
 * a working directory with flock. Whole-file reads by readTextLines and sameFileContent go through
 * readFileBytes, which turns the FileError of readFileLimited into an empty optional.
 * replaceFileSafely and CopyFileBytes both end in writeFileBytes. The throwing readers and writers
 * call requireRegularFile before they open a path, since the open itself could block. They also
 * set errno to 0 first, because reason() reads that shared value afterwards.
 */
#include "frontend/core/base/file_utils.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// Streams need not set errno, so a value still 0 gives the general text; without the reset before
// each open, an older failure would be named here.
std::string reason() { return errno != 0 ? std::string(std::strerror(errno)) : std::string("input/output error"); }

}  // namespace

WorkDirLock::WorkDirLock(const fs::path& dir) {
  // flock belongs to this one open of the directory, so a second WorkDirLock on it fails even
  // within the same process. O_CLOEXEC keeps the descriptor out of programs started by exec unless
  // the flag is cleared for them.
  fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that cannot be opened for the lock is no reason to refuse
  // the calculation; its own files report what is wrong with it.
  if (fd_ < 0) {
    // Here locked() is true while fd() stays -1, so callers must not take a held lock to mean a
    // valid descriptor.
    locked_ = true;
    return;
  }
  // LOCK_NB makes a busy directory fail at once instead of waiting for the other holder.
  locked_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

WorkDirLock::~WorkDirLock() {
  // Tests fd_ rather than locked_, as the descriptor is open even when flock was refused.
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void requireRegularFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // A path whose status cannot be read passes like a missing one; the caller's open then reports
  // it.
  if (ec || !fs::exists(st) || fs::is_regular_file(st)) return;
  const char* what = fs::is_directory(st)  ? "a directory"
                     : fs::is_fifo(st)     ? "a FIFO (named pipe)"
                     : fs::is_socket(st)   ? "a socket"
                     : fs::is_character_file(st) || fs::is_block_file(st) ? "a device"
                                                                           : "no regular file";
  throw NotARegularFile("The file " + path.string() + " is " + what +
                        ", not a regular file; it is not opened. Please choose a regular file.");
}

std::string readFileLimited(const fs::path& path, std::size_t limit) {
  requireRegularFile(path);
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("Cannot open the file " + path.string() + ": " + reason());
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    in.read(buffer, sizeof buffer);
    // The last read is usually short and sets eofbit and failbit, so its bytes are counted and
    // appended before the stream is tested.
    const auto got = static_cast<std::size_t>(in.gcount());
    // Checked before appending, so content never exceeds the limit. With 1 MiB, sixteen full
    // buffers of 65536 bytes are accepted and one byte more throws.
    if (content.size() + got > limit)
      throw FileError("The file " + path.string() + " is larger than " + std::to_string(limit >> 10) +
                      " KiB; it is not a file of this program.");
    content.append(buffer, got);
    if (!in) break;
  }
  // Only badbit means a failed read here; failbit is also set by the normal end of the file.
  if (in.bad()) throw FileError("Cannot read the file " + path.string());
  return content;
}

std::optional<std::vector<std::string>> readTextLines(const fs::path& path) {
  const auto content = readFileBytes(path);
  if (!content) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // A final line end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b". An empty file gives
  // an empty list, not nothing.
  while (pos < content->size()) {
    std::size_t end = content->find('\n', pos);
    if (end == std::string::npos) end = content->size();
    std::string line = content->substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

void requireDataFileSize(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // A size that cannot be found passes, so a missing file is left to whoever opens it.
  if (ec || size <= kMaxDataFileBytes) return;
  throw FileError("The data file " + path.string() + " holds " + std::to_string(size >> 20) +
                  " MiB; data files of up to " + std::to_string(kMaxDataFileBytes >> 20) +
                  " MiB are read (the largest system this program computes needs less than 1 MiB).");
}

std::optional<std::vector<std::string>> readFirstTextLines(const fs::path& path, std::size_t count) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  // The count is tested before getline, so no line beyond the last wanted one is fetched.
  for (std::string line; lines.size() < count && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<std::string> readFileBytes(const fs::path& path) {
  try {
    return readFileLimited(path, kMaxFileBytes);
  } catch (const FileError&) {
    // NotARegularFile derives from FileError and ends here too; callers cannot tell a missing file
    // from one too large.
    return std::nullopt;
  }
}

void writeFileBytes(const fs::path& path, std::string_view content) {
  requireRegularFile(path);
  errno = 0;
  // The old content is lost as soon as this open succeeds; replaceFileSafely writes to a neighbour
  // for that reason.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw FileError("Cannot create the file " + path.string() + ": " + reason());
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffered bytes, so a full disk may show only now; the test has to come
  // after it.
  out.close();
  if (!out) throw FileError("Cannot write the file " + path.string() + ": " + reason());
}

void replaceFileSafely(const fs::path& path, std::string_view content) {
  fs::path part = path;
  // Appends to the whole name ("cu.dat" gives "cu.dat.part"), which keeps both files in one
  // directory, where rename can swap them in a single step.
  part += ".part";
  writeFileBytes(part, content);
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) {
    fs::remove(part, ec);
    throw FileError("Cannot write the file " + path.string() + ": " + ec.message());
  }
}

bool CopyFileBytes(const fs::path& source, const fs::path& target) {
  requireRegularFile(source);
  requireRegularFile(target);
  errno = 0;
  std::ifstream in(source, std::ios::binary);
  if (!in) throw FileError("Cannot open the file " + source.string() + ": " + reason());
  std::ostringstream content;
  // An empty source sets failbit on content, which is not tested, so the target simply becomes
  // empty. The source is held in memory before the target is truncated.
  content << in.rdbuf();
  if (in.bad()) throw FileError("Cannot read the file " + source.string());
  writeFileBytes(target, content.str());
  return true;
}

bool sameFileContent(const fs::path& a, const fs::path& b) {
  const auto x = readFileBytes(a);
  const auto y = readFileBytes(b);
  // Two unreadable files do not count as equal.
  return x && y && *x == *y;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with backtracking to the last "*".
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  const auto same = [](char a, char b) {
    // tolower is undefined for negative values, which a plain char above 127 can have.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the star and lets it match nothing at first.
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && same(pattern[p], name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. For
      // "RES.DAT" and "*.dat" it grows over "R", "E" and "S" until the points meet.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Whatever is left of the pattern must be stars: "res" matches "res*" but not "res.dat".
  return p == pattern.size();
}

int DeleteMatching(const fs::path& dir, std::string_view pattern,
                   const std::function<bool(const fs::path&)>& mayDelete) {
  std::error_code ec;
  // Collected first and deleted after the walk, since changing a directory while iterating over it
  // gives unspecified results.
  std::vector<fs::path> victims;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Links are followed here, but remove deletes the link and not its target.
    if (!it->is_regular_file(ec)) continue;
    if (!matchesPattern(it->path().filename().string(), pattern)) continue;
    if (mayDelete && !mayDelete(it->path())) continue;
    victims.push_back(it->path());
  }
  int deleted = 0;
  for (const auto& v : victims)
    if (fs::remove(v, ec)) ++deleted;
  return deleted;
}

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string baseNameOf(const std::string& path) {
  std::string name = fileNameOf(path);
  const std::size_t dot = name.find_last_of('.');
  // A leading point is no extension: ".cfg" stays whole, and "a.b.dat" gives "a.b".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::optional<std::array<int, 3>> readFirstSwitches(const std::filesystem::path& workDir) {
  const std::filesystem::path variationen = common::findExisting(workDir, "Variationen");
  if (variationen.empty()) return std::nullopt;
  std::ifstream in(variationen, std::ios::binary);
  common::FreeFormatReader reader(in, variationen.string());
  std::array<int, 3> switches{};
  try {
    reader.beginRead();
    reader.integers(switches.data(), 3, "switches");
  } catch (const common::ReadError&) {
    // Values read before the error are dropped; the caller gets all three switches or none.
    return std::nullopt;
  }
  return switches;
}

fs::path executableDirectory() {
  std::error_code ec;
  // On Linux this link names the running program, whatever the current directory is.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace pelkaro
