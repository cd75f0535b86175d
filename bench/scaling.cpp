// How the cost of an equilibrium grows with the size of the system: whole
// orvex processes on temperature series over systems made from the NASA
// Glenn data, from 2 to 6 elements and from 10 species up to the engine's
// limits (80 gas species, 30 condensed phases), at constant pressure and at
// constant volume.
//
// For each system the cost per equilibrium is the CPU time (user + system)
// of a 400-step series less that of a one-step run, divided by 399: the
// start of the process and the reading of the data file cancel out, the
// result files of every step are counted. Each run is repeated and the
// shortest time taken. The iteration count is the mean of the listing's
// "Minimum reached after N iteration cycles".
//
// Usage: orvex_scaling ORVEX [PLOT.svg] [REPEATS]
// With ORVEX_SCALING_KEEP set, every job stays in its directory (named on
// standard error).
// Prints a Markdown table; with PLOT.svg also draws the cost over the number
// of species, one line per number of elements and mode. Series in which the
// careful path found most equilibria (the standard iteration failed) are in
// the table only: they cost ten times more and would hide the rest.
#include "common/numbers.hpp"
#include "lumbra/core/exact_data_file.hpp"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using lumbra::ImportedSpecies;

constexpr double kLow = 800, kHigh = 1199;  // K, the series
constexpr int kSteps = 400;

struct Run {
  bool ok = false;
  double cpu = 0;         // s
  double iterations = 0;  // mean per equilibrium
  int equilibria = 0;
  int careful = 0;  // equilibria the careful path found
};

// Runs orvex in `dir` and measures its CPU time.
Run runOrvex(const std::string& orvex, const fs::path& dir) {
  Run r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const std::string out = (dir / "out.txt").string();
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  std::string arg0 = orvex;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, orvex.c_str(), &fa, nullptr, argv, environ) != 0) return r;
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  r.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(out);
  double sum = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Careful path: the standard iteration failed") != std::string::npos) ++r.careful;
    const auto at = line.find("Minimum reached after");
    if (at == std::string::npos) continue;
    std::istringstream w(line.substr(at + 21));
    double n = 0;
    w >> n;
    sum += n;
    ++r.equilibria;
  }
  r.iterations = r.equilibria ? sum / r.equilibria : 0;
  return r;
}

struct System {
  std::vector<std::string> elements;
  std::vector<ImportedSpecies> species;
  int gas = 0, condensed = 0;
};

bool onlyOf(const ImportedSpecies& s, const std::string& e) { return s.formula.size() == 1 && s.formula[0].first == e; }

// `n` species of the elements: for each element its own gas species first
// (so that every element can be balanced), then the other gas species, the
// smaller molecules first; condensed phases valid in the series' range. About a
// quarter of the species condensed where the data have them, within the
// engine's limits.
System makeSystem(const std::vector<ImportedSpecies>& all, const std::vector<std::string>& elements, int n) {
  std::vector<const ImportedSpecies*> gas, phases;
  for (const std::string& e : elements)
    for (const auto& s : all)
      if (!s.condensed && onlyOf(s, e)) {
        gas.push_back(&s);
        break;
      }
  // Small molecules before large ones (N2, H2O, CO2, CH4 before C6H6): the
  // species that carry most of a gas phase come in first.
  std::vector<const ImportedSpecies*> rest;
  for (const auto& s : all)
    if (!s.condensed && std::find(gas.begin(), gas.end(), &s) == gas.end()) rest.push_back(&s);
  const auto atoms = [](const ImportedSpecies* s) {
    double count = 0;
    for (const auto& part : s->formula) count += part.second;
    return count;
  };
  std::stable_sort(rest.begin(), rest.end(), [&](auto* a, auto* b) { return atoms(a) < atoms(b); });
  gas.insert(gas.end(), rest.begin(), rest.end());
  // Only phases whose data hold the series' temperatures: NASA's polynomials
  // extrapolated far beyond their range (an organic liquid at 1200 K) make
  // systems no chemist computes.
  for (const auto& s : all)
    if (s.condensed && s.validIn(kLow, kHigh)) phases.push_back(&s);
  int nc = std::min({static_cast<int>(phases.size()), lumbra::kEngineMaxCondensedPhases, std::max(1, n / 4)});
  int ng = std::min({static_cast<int>(gas.size()), lumbra::kEngineMaxGasSpecies, n - nc});
  nc = std::min({static_cast<int>(phases.size()), lumbra::kEngineMaxCondensedPhases, n - ng});
  System sys;
  sys.elements = elements;
  for (int i = 0; i < ng; ++i) sys.species.push_back(*gas[static_cast<std::size_t>(i)]);
  for (int i = 0; i < nc; ++i) sys.species.push_back(*phases[static_cast<std::size_t>(i)]);
  sys.gas = ng;
  sys.condensed = nc;
  return sys;
}

std::string commandFile(const std::string& dataFile, int components, bool pMode, bool series) {
  std::ostringstream gm;
  gm << dataFile << "\n0       " << (series ? 2 : 1) << "       " << components << "\n"
     << (pMode ? "P " : "V ") << "\n";
  // Unequal amounts: equal ones can put a system exactly on a phase boundary
  // (as much O as C leaves graphite at a trace), which is a case of its own.
  static const char* const amounts[] = {"0.0010000000", "0.0013700000", "0.0007400000",
                                        "0.0011100000", "0.0004800000", "0.0009300000"};
  for (int i = 0; i < components; ++i) gm << "  " << amounts[i % 6];
  gm << "\n  " << (pMode ? "1.00000000" : "0.02000000") << "\n";
  if (series)
    gm << kLow << ".        " << kHigh << ".       1.\n";
  else
    gm << kLow << ".\n";
  return gm.str();
}

struct Row {
  int elements = 0, gas = 0, condensed = 0;
  bool pMode = true;
  bool ok = false;
  double microseconds = 0, iterations = 0;
  int careful = 0;
  std::string system;
};

Row measure(const std::string& orvex, const System& sys, bool pMode, int repeats) {
  Row row;
  row.elements = static_cast<int>(sys.elements.size());
  row.gas = sys.gas;
  row.condensed = sys.condensed;
  row.pMode = pMode;
  for (std::size_t i = 0; i < sys.elements.size(); ++i) row.system += (i ? "-" : "") + sys.elements[i];
  char pattern[] = "/tmp/orvex-scaling-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  std::string text;
  try {
    text = lumbra::exactDataFileText({sys.elements, sys.species, "System scaling"});
  } catch (const lumbra::DataFileError& e) {
    std::cerr << row.system << ": " << e.what() << "\n";
    fs::remove_all(dir);
    return row;
  }
  std::ofstream(dir / "s.dat") << text;
  double best[2] = {1e9, 1e9};
  Run series;
  for (int rep = 0; rep < repeats; ++rep)
    for (int k = 0; k < 2; ++k) {
      std::ofstream(dir / "GM.TMP") << commandFile("s.dat", row.elements, pMode, k == 1);
      const Run r = runOrvex(orvex, dir);
      if (!r.ok) {
        // The job stays for a look: a failure on a regular equilibrium is a
        // fault of the engine.
        std::cerr << row.system << " " << row.gas << "+" << row.condensed << (pMode ? " P" : " V")
                  << ": orvex failed, job kept in " << dir.string() << "\n";
        return row;
      }
      best[k] = std::min(best[k], r.cpu);
      if (k == 1) series = r;
    }
  if (std::getenv("ORVEX_SCALING_KEEP") != nullptr)
    std::cerr << row.system << " " << row.gas << "+" << row.condensed << (pMode ? " P" : " V") << ": " << dir.string()
              << "\n";
  else
    fs::remove_all(dir);
  row.ok = series.equilibria == kSteps;
  row.microseconds = (best[1] - best[0]) / (kSteps - 1) * 1e6;
  row.iterations = series.iterations;
  row.careful = series.careful;
  return row;
}

// The cost over the number of species, one polyline per number of elements
// and mode (P solid, V dashed).
void plot(const std::vector<Row>& rows, const std::string& file) {
  const double W = 640, H = 420, left = 60, right = 150, top = 20, bottom = 50;
  double xmax = 110, ymax = 0;
  const auto drawn = [](const Row& r) { return r.ok && r.careful < kSteps / 2; };
  for (const Row& r : rows)
    if (drawn(r)) ymax = std::max(ymax, r.microseconds);
  ymax = std::max(10.0, 1.1 * ymax);
  const auto X = [&](double n) { return left + n / xmax * (W - left - right); };
  const auto Y = [&](double us) { return H - bottom - us / ymax * (H - top - bottom); };
  const char* colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd"};
  std::ofstream svg(file);
  // The picture's numbers with a point whatever the user's locale.
  svg.imbue(std::locale::classic());
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << W << "' height='" << H
      << "' font-family='sans-serif' font-size='12'>\n<rect width='100%' height='100%' fill='white'/>\n";
  svg << "<line x1='" << left << "' y1='" << Y(0) << "' x2='" << X(xmax) << "' y2='" << Y(0) << "' stroke='black'/>\n";
  svg << "<line x1='" << left << "' y1='" << Y(0) << "' x2='" << left << "' y2='" << Y(ymax) << "' stroke='black'/>\n";
  for (int n = 0; n <= 110; n += 20)
    svg << "<text x='" << X(n) << "' y='" << Y(0) + 16 << "' text-anchor='middle'>" << n << "</text>\n";
  const double ystep = ymax > 200 ? 50 : ymax > 80 ? 20 : 10;
  for (double y = 0; y <= ymax; y += ystep)
    svg << "<text x='" << left - 6 << "' y='" << Y(y) + 4 << "' text-anchor='end'>" << y << "</text>\n";
  svg << "<text x='" << X(55) << "' y='" << H - 12 << "' text-anchor='middle'>species (gas + condensed)</text>\n";
  svg << "<text x='14' y='" << Y(ymax / 2) << "' transform='rotate(-90 14 " << Y(ymax / 2)
      << ")' text-anchor='middle'>µs per equilibrium</text>\n";
  int legend = 0;
  for (int e = 2; e <= 6; ++e)
    for (bool p : {true, false}) {
      std::string points;
      for (const Row& r : rows)
        if (drawn(r) && r.elements == e && r.pMode == p)
          points +=
              common::num::fixed(X(r.gas + r.condensed), 1) + "," + common::num::fixed(Y(r.microseconds), 1) + " ";
      if (points.empty()) continue;
      const char* colour = colours[(e - 2) % 5];
      svg << "<polyline fill='none' stroke='" << colour << "' stroke-width='2'" << (p ? "" : " stroke-dasharray='6,4'")
          << " points='" << points << "'/>\n";
      const double ly = top + 16 * legend++;
      svg << "<line x1='" << W - right + 10 << "' y1='" << ly << "' x2='" << W - right + 40 << "' y2='" << ly
          << "' stroke='" << colour << "' stroke-width='2'" << (p ? "" : " stroke-dasharray='6,4'") << "/>\n";
      svg << "<text x='" << W - right + 46 << "' y='" << ly + 4 << "'>" << e << " elements, " << (p ? "P" : "V")
          << "</text>\n";
    }
  svg << "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: orvex_scaling ORVEX [PLOT.svg] [REPEATS]\n";
    return 2;
  }
  const std::string orvex = fs::absolute(argv[1]).string();
  const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const auto all = lumbra::loadCoefficientFile(lumbra::installedCoefficientFile());
  const char* sets[] = {"C,H", "C,H,O", "C,H,O,N", "C,H,O,N,Cl", "C,H,O,N,Cl,Si"};
  std::vector<Row> rows;
  std::cout << "| elements | gas | condensed | mode | µs per equilibrium | iterations | careful path |\n"
               "|---|---|---|---|---|---|---|\n";
  for (const char* set : sets) {
    const auto elements = lumbra::elementList(set);
    const auto species = lumbra::importSpecies(all, elements);
    int last = -1;
    for (int n : {10, 20, 40, 60, 80, 110}) {
      const System sys = makeSystem(species, elements, n);
      if (sys.gas + sys.condensed == last) continue;  // the data hold no more
      last = sys.gas + sys.condensed;
      for (bool p : {true, false}) {
        const Row r = measure(orvex, sys, p, repeats);
        rows.push_back(r);
        std::cout << "| " << r.system << " | " << r.gas << " | " << r.condensed << " | " << (p ? "P" : "V") << " | ";
        if (r.ok)
          std::cout << common::num::fixed(r.microseconds, 1) << " | " << common::num::fixed(r.iterations, 1) << " | "
                    << r.careful << " of " << kSteps << " |" << std::endl;
        else
          std::cout << "failed | | |" << std::endl;
      }
    }
  }
  if (argc > 2) plot(rows, argv[2]);
  return 0;
}
