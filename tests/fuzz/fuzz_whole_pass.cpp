// Runs whole engine runs on arbitrary jobs: the solver paths, the drivers
// and the result writers, not only the readers. One input holds the files
// of a working directory, each introduced by a line "%%NAME" ("%%GM.TMP",
// "%%f.dat", "%%Variationen", "%%Zeit", "%%Clusterparameter"); the corpus
// holds the examples in this form. The run's bounds are lowered (a few
// equilibria, short iterations) so that each input takes milliseconds;
// every end of a run must be one of the engine's own: a status and an exit
// status, never a crash, a hang or undefined behaviour.
#include "engine/core/engine.hpp"
#include "engine/run/run_control.hpp"

#include <atomic>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("orvex-fuzz-pass-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

bool allowedName(std::string_view n) {
  for (std::string_view ok : {"GM.TMP", "f.dat", "Variationen", "Zeit", "Clusterparameter"})
    if (n == ok) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path& dir = workDir();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);

  // Split the input into its files.
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find("%%", pos);
    if (start == std::string_view::npos) break;
    const std::size_t nameEnd = text.find('\n', start);
    if (nameEnd == std::string_view::npos) break;
    const std::string_view name = text.substr(start + 2, nameEnd - start - 2);
    std::size_t next = text.find("\n%%", nameEnd);
    const std::size_t end = next == std::string_view::npos ? text.size() : next + 1;
    if (allowedName(name)) {
      std::ofstream out(dir / std::string(name), std::ios::binary);
      out << text.substr(nameEnd + 1, end - nameEnd - 1);
    }
    pos = end;
  }

  std::ostringstream out;
  auto engine = orvex::makeEngine(dir, out);
  engine->limits.maxEquilibria = 8;
  engine->limits.maxIterations = 300;
  const int status = orvex::runEngine(*engine);
  // Every exit status is one of the engine's own, and success comes with a
  // success status in "RC.dat".
  if (status < 0 || status > 3) std::abort();
  if (status == orvex::exit_status::Success) {
    std::ifstream rc(dir / "RC.dat");
    std::string first;
    rc >> first;
    if (first != "0" && first != "4" && first != "5" && first != "6") std::abort();
  }
  return 0;
}
