// Robustness of the minimisation on random systems: how many equilibria the
// independent reference solver finds, how many the engine finds with the
// same assemblage and amounts, and the engine's failures by code. Not part
// of the tests (it runs for minutes); its figures are in README.
//
//   orvex_robustness [equilibria [transport-jobs [seed]]]
//
// Equilibria alternate between constant pressure and fixed volume. A
// transport job is a source at fixed volume and 2 to 6 sinks 10 to 50 K
// apart at the source pressure, computed as the run control computes them;
// every sink is compared with the reference on exactly the sink's element
// amounts and pressure. ORVEX_ROBUSTNESS_ALL=1 lists every difference on
// standard error; ORVEX_ROBUSTNESS_KEEP=DIR writes each equilibrium and
// each transport job where the engine misses or differs from the reference
// into DIR (data file and GM.TMP).
#include "common/numbers.hpp"
#include "engine_comparison.hpp"
#include "random_systems.hpp"
#include "reference_equilibrium.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace orvex::reference;

constexpr double kTolerance = 1e-6;

struct Tally {
  int cases = 0;
  int referenceSolves = 0;
  int referenceNoGas = 0;
  int referenceOther = 0;
  int engineSolves = 0;
  int engineAgrees = 0;       // on the cases the reference solves
  int engineMissing = 0;      // the reference solves, the engine does not
  int engineDisagrees = 0;    // both solve, different answers
  int engineReportsNoGas = 0;
  int carefulPath = 0;
  std::map<int, int> failures;  // engine codes (4000 + code; 5000: the engine aborted)
  std::string firstProblem;

  // Returns false where the engine misses or differs from the reference.
  bool add(const Problem& p, const Equilibrium& ref, const EngineResult& eng, const std::string& label) {
    ++cases;
    if (ref.found) ++referenceSolves;
    else if (ref.noGasPhase) ++referenceNoGas;
    else ++referenceOther;
    if (eng.code == 0) ++engineSolves;
    else ++failures[4000 + eng.code];
    if (eng.code == 4) ++engineReportsNoGas;
    if (eng.recovered) ++carefulPath;
    if (!ref.found && !ref.noGasPhase && std::getenv("ORVEX_ROBUSTNESS_ALL"))
      std::fprintf(stderr, "%s: reference finds nothing (%s), engine code %d\n", label.c_str(), ref.note.c_str(), eng.code);
    if (!ref.found) {
      if (ref.noGasPhase && eng.code != 4 && firstProblem.empty())
        firstProblem = label + ": no gas phase is stable, the engine gives code " + std::to_string(4000 + eng.code);
      return !ref.noGasPhase || eng.code == 4;
    }
    if (eng.code != 0) {
      ++engineMissing;
      if (firstProblem.empty()) firstProblem = label + ": engine code " + std::to_string(4000 + eng.code);
      return false;
    }
    const Agreement a = compare(p, ref, eng);
    if (a.ok(kTolerance)) {
      ++engineAgrees;
      return true;
    } else {
      ++engineDisagrees;
      if (firstProblem.empty()) firstProblem = label + ": " + a.detail;
      if (std::getenv("ORVEX_ROBUSTNESS_ALL"))
        std::fprintf(stderr, "%s: %s%s (%s)\n", label.c_str(), a.detail.c_str(), eng.recovered ? " careful" : "",
                     a.sameAssemblage ? "same assemblage" : "assemblage");
      return false;
    }
  }

  void print(const char* title) const {
    std::printf("%s: %d\n", title, cases);
    std::printf("  reference solves %d, finds no gas phase stable %d, finds nothing %d\n", referenceSolves,
                referenceNoGas, referenceOther);
    std::printf("  orvex solves %d (careful path %d); on the cases the reference solves: same assemblage and "
                "amounts %d, different %d, not solved %d\n",
                engineSolves, carefulPath, engineAgrees, engineDisagrees, engineMissing);
    std::printf("  orvex failures by code:");
    if (failures.empty()) std::printf(" none");
    for (const auto& [code, n] : failures) std::printf(" %d: %d", code, n);
    std::printf("\n");
    if (!firstProblem.empty()) std::printf("  first difference: %s\n", firstProblem.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int nEquilibria = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int nTransport = argc > 2 ? std::atoi(argv[2]) : 500;
  const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261215ULL;
  const auto start = std::chrono::steady_clock::now();

  Tally pressure, volume, sinks, sources;
  Random rnd(seed);
  for (int c = 0; c < nEquilibria; ++c) {
    RandomJob job = randomEquilibrium(rnd);
    job.constantPressure = c % 2 == 0;
    if (!job.constantPressure && job.pv > 1) job.pv = 0.02;
    const Problem p = job.system.problem(job.T, job.b, job.constantPressure, job.pv);
    const Equilibrium ref = solve(p);
    EngineSystem eng(job.system.dataFile());
    // An abort of the engine (its "nan in Matrix" and the like) counts as a
    // failure with code 1000 instead of ending the count.
    EngineResult r;
    try {
      r = eng.equilibrium(job.b, job.constantPressure, job.pv, job.T);
    } catch (const std::exception& x) {
      r.code = 1000;
      r.gas.assign(p.gas.size(), 0.0);
      r.condensed.assign(p.condensed.size(), 0.0);
    }
    const bool agrees = (job.constantPressure ? pressure : volume).add(p, ref, r, "equilibrium " + std::to_string(c));
    if (const char* keep = std::getenv("ORVEX_ROBUSTNESS_KEEP"); keep && !agrees) {
      const std::string dir = std::string(keep) + "/equilibrium-" + std::to_string(c);
      std::filesystem::create_directories(dir);
      std::ofstream(dir + "/random.dat") << job.system.dataFile();
      std::ofstream(dir + "/GM.TMP") << job.commandFile("random.dat", 1);
    }
  }
  int transportEnded = 0, transportAborted = 0;
  for (int c = 0; c < nTransport; ++c) {
    const RandomJob job = randomTransport(rnd);
    EngineSystem eng(job.system.dataFile());
    std::vector<EngineSystem::Step> steps;
    try {
      steps = eng.transport(job);
    } catch (const std::exception& x) {
      std::fprintf(stderr, "transport %d: the engine aborted (%s)\n", c, x.what());
      ++transportAborted;
      continue;
    }
    bool allSolved = true, allAgree = true;
    for (std::size_t s = 0; s < steps.size(); ++s) {
      const auto& st = steps[s];
      const Problem p = job.system.problem(st.T, st.b, st.constantPressure, st.pv);
      const Equilibrium ref = solve(p);
      allAgree = (s == 0 ? sources : sinks).add(p, ref, st.result, "transport " + std::to_string(c) + " at " + std::to_string(st.T)) && allAgree;
      allSolved = allSolved && st.result.code == 0;
    }
    if (allSolved) ++transportEnded;
    // ORVEX_ROBUSTNESS_KEEP=DIR: the jobs where the engine misses or differs
    // from the reference, as files to run orvex on.
    if (const char* keep = std::getenv("ORVEX_ROBUSTNESS_KEEP"); keep && !allAgree) {
      const std::string dir = std::string(keep) + "/transport-" + std::to_string(c);
      std::filesystem::create_directories(dir);
      std::ofstream(dir + "/random.dat") << job.system.dataFile();
      std::ofstream(dir + "/GM.TMP") << job.commandFile("random.dat", 3);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seed %llu, tolerance %s relative (gas species above 1e-8 mole fraction, condensed phases)\n", seed,
              common::num::scientific(kTolerance, 0).c_str());
  pressure.print("random equilibria at constant pressure");
  volume.print("random equilibria at fixed volume");
  sources.print("transport sources (fixed volume)");
  sinks.print("transport sinks (constant pressure)");
  std::printf("transport jobs: %d, ended with every step solved: %d, engine aborted: %d\n", nTransport, transportEnded,
              transportAborted);
  std::printf("%s s\n", common::num::fixed(seconds, 1).c_str());
  return 0;
}
