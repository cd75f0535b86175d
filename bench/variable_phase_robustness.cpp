// Robustness of the phases of variable composition: random jobs over every
// model the engine offers (1, 2, 3, 4, 6, 7, 8), at constant pressure and
// at fixed volume, single equilibria and transports, each run by the engine
// (in process, in a temporary working directory) and every equilibrium it
// lists checked independently (tests/reference/variable_phase_check). Not
// part of the tests; run by hand.
//
//   orvex_variable_phase_robustness [jobs [seed]] [--keep DIR] [--verbose] [--list]
//   orvex_variable_phase_robustness --check DIR
//
// Prints per model, mode and kind of job how many jobs hold, how many fail
// the check and how many the engine refuses (with the codes). --keep DIR
// keeps every failing or refused job in DIR/job-<n> (GM.TMP, the data file,
// the engine's files, its standard output as ausgabe.txt and the verdict as
// check.txt); `orvex` run in such a directory replays it. --check DIR
// checks the files of a run already made in DIR and prints the verdict.
// --verbose prints the verdict of every failing or refused job, --list one
// line per job.
#include "common/numbers.hpp"
#include "variable_phase_check.hpp"
#include "variable_phase_jobs.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace orvex;

namespace {

struct Tally {
  int jobs = 0, hold = 0, fail = 0, refused = 0;
  int refusedAfterFailure = 0;  // refused jobs of which an equilibrium listed before fails the check
  std::map<std::string, int> codes;
  double worstDistance = 0;  // largest composition difference of a failing present phase
  double worstDmin = 0;      // most negative min D of a failing absent phase
  int beyondRange = 0;       // holding jobs with a phase of models 1 to 4 present beyond its range of x
};

bool success(const check::RunOutcome& r) {
  return r.exitStatus == 0 && (r.status == "0" || r.status == "4" || r.status == "5" || r.status == "6");
}

std::string refusal(const check::RunOutcome& r) {
  if (r.status == "1") return std::to_string(r.code);
  return "exit " + std::to_string(r.exitStatus) + (r.status.empty() ? "" : " status " + r.status);
}

}  // namespace

int main(int argc, char** argv) {
  int jobs = 500;
  unsigned long long seed = 20260424ULL;
  std::string keep;
  bool verbose = false, list = false;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check" && i + 1 < argc) {
      const check::RunVerdict v = check::checkRun(argv[++i]);
      std::printf("%s%s\n", v.text().c_str(), v.holds() ? "holds" : "FAILS");
      return v.holds() ? 0 : 1;
    } else if (a == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--list") {
      list = true;
    } else if (positional == 0) {
      jobs = std::atoi(a.c_str());
      ++positional;
    } else {
      seed = std::strtoull(a.c_str(), nullptr, 10);
      ++positional;
    }
  }
  const auto started = std::chrono::steady_clock::now();
  reference::Random rnd(seed);
  const fs::path work = fs::temp_directory_path() / ("orvex-vpr-" + std::to_string(::getpid()));
  std::map<std::tuple<int, bool, bool>, Tally> tallies;  // model, constant pressure, transport
  int equilibriaChecked = 0;
  for (int c = 0; c < jobs; ++c) {
    const int model = check::kVariableModels[c % 7];
    const bool pressure = (c / 7) % 2 == 0;
    const bool transport = (c / 14) % 2 == 1;
    const check::VariablePhaseJob job = check::randomVariablePhaseJob(rnd, model, pressure, transport);
    const fs::path dir = work / ("job-" + std::to_string(c));
    fs::create_directories(dir);
    job.writeTo(dir);
    const check::RunOutcome r = check::runEngineIn(dir);
    Tally& t = tallies[{model, pressure, transport}];
    ++t.jobs;
    std::string verdictText;
    bool bad = false;
    if (!success(r)) {
      ++t.refused;
      ++t.codes[refusal(r)];
      bad = true;
      verdictText = "refused: " + refusal(r) + "\n";
      // The equilibria listed before the refusal.
      if (fs::exists(dir / "RES.DAT")) {
        const check::RunVerdict v = check::checkRun(dir);
        verdictText += v.text();
        bool failing = false;
        for (const auto& e : v.equilibria) failing = failing || !e.holds();
        t.refusedAfterFailure += failing;
      }
    } else {
      const check::RunVerdict v = check::checkRun(dir);
      equilibriaChecked += static_cast<int>(v.equilibria.size());
      verdictText = v.text();
      if (v.holds()) {
        ++t.hold;
        bool beyond = false;
        for (const auto& e : v.equilibria)
          for (const auto& p : e.phases) beyond = beyond || p.outsideRange;
        t.beyondRange += beyond;
      } else {
        ++t.fail;
        bad = true;
        for (const auto& e : v.equilibria)
          for (const auto& p : e.phases)
            if (!p.holds) {
              if (p.present && p.distance > t.worstDistance) t.worstDistance = p.distance;
              if (!p.present && p.Dmin < t.worstDmin) t.worstDmin = p.Dmin;
            }
      }
    }
    if (list)
      std::printf("job %d: %s: %s\n", c, job.summary.c_str(),
                  !success(r) ? ("refused " + refusal(r)).c_str()
                  : bad       ? "fails the check"
                              : "holds");
    if (verbose && bad) std::printf("job %d (%s): %s", c, job.summary.c_str(), verdictText.c_str());
    if (!keep.empty() && bad) {
      const fs::path kept = fs::path(keep) / ("job-" + std::to_string(c));
      fs::create_directories(kept);
      fs::copy(dir, kept, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
      std::ofstream(kept / "ausgabe.txt") << r.output;
      std::ofstream(kept / "check.txt") << job.summary << "\n" << verdictText;
    }
    fs::remove_all(dir);
  }
  fs::remove_all(work);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::printf(
      "seed %llu, %d jobs, %d listed equilibria checked; tolerances: driving force %s RT, composition %s "
      "plus the rounding of the listing at the minimiser, plus two steps of the last search decade (models 7, 8)\n",
      seed, jobs, equilibriaChecked, common::num::scientific(check::kDrivingForceTolerance, 0).c_str(),
      common::num::scientific(check::kCompositionRounding, 0).c_str());
  std::printf("%-6s %-5s %-9s %5s %5s %5s %7s  %-28s %s\n", "model", "mode", "job", "jobs", "hold", "fail", "refused",
              "refusals (code: jobs)", "worst failure");
  std::printf("(refused jobs marked '+n': n of them list an equilibrium before the refusal that fails the check)\n");
  std::map<std::pair<int, bool>, Tally> perModelMode;
  for (const auto& [key, t] : tallies) {
    const auto [model, pressure, transport] = key;
    std::string codes;
    for (const auto& [code, n] : t.codes) codes += (codes.empty() ? "" : ", ") + code + ": " + std::to_string(n);
    std::string worst;
    if (t.worstDistance > 0) worst = "present, composition off by " + common::num::scientific(t.worstDistance, 2);
    if (t.worstDmin < 0)
      worst += std::string(worst.empty() ? "" : "; ") + "absent at min D " + common::num::scientific(t.worstDmin, 2);
    const std::string refused =
        std::to_string(t.refused) + (t.refusedAfterFailure ? "+" + std::to_string(t.refusedAfterFailure) : "");
    std::printf("%-6d %-5s %-9s %5d %5d %5d %7s  %-28s %s\n", model, pressure ? "P" : "V",
                transport ? "transport" : "single", t.jobs, t.hold, t.fail, refused.c_str(),
                codes.empty() ? "-" : codes.c_str(), worst.c_str());
    Tally& m = perModelMode[{model, pressure}];
    m.jobs += t.jobs, m.hold += t.hold, m.fail += t.fail, m.refused += t.refused, m.beyondRange += t.beyondRange;
  }
  std::printf(
      "\nper model and mode (hold: of them with the phase beyond the range of x of its model, which\n"
      "the engine evaluates on with a warning line):\n");
  for (const auto& [key, t] : perModelMode)
    std::printf("  model %d %s: %d jobs, %d hold (%d beyond the range), %d fail, %d refused\n", key.first,
                key.second ? "P" : "V", t.jobs, t.hold, t.beyondRange, t.fail, t.refused);
  std::printf("%s s\n", common::num::fixed(seconds, 1).c_str());
  return 0;
}
