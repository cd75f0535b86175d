// Runs the engine in process on the same problem the reference solver gets,
// and compares the two answers: the same condensed assemblage and the same
// amounts.
#pragma once

#include "random_systems.hpp"
#include "reference_equilibrium.hpp"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvex {
struct Engine;
}

namespace orvex::reference {

// The engine's answer by identification number (data file order).
struct EngineResult {
  int code = -1;  // the minimisation's code: 0 success
  bool recovered = false;
  std::vector<double> gas, condensed;  // mol
};

// An engine with a data file read in (standard layout).
class EngineSystem {
 public:
  explicit EngineSystem(const std::string& dataFileText);
  ~EngineSystem();
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  // One equilibrium from the starting amounts of the data file.
  EngineResult equilibrium(const std::vector<double>& b, bool constantPressure, double pv, double T);

  // A transport as the run control computes it: the source equilibrium at T
  // (fixed volume), then the sink equilibria of the source gas phase at
  // T + step, T + 2 step, ... down to lastSink, at the source pressure. Each
  // step holds what the reference needs to compute the same equilibrium.
  struct Step {
    double T = 0;
    std::vector<double> b;
    bool constantPressure = true;
    double pv = 0;
    EngineResult result;
  };
  std::vector<Step> transport(const RandomJob& job);

  Engine& engine() { return *e_; }

 private:
  EngineResult read() const;
  std::ostringstream out_;
  std::unique_ptr<Engine> e_;
};

// The problem an engine holds after the standard potentials of its
// temperature (GDAT): gas species and pure phases by identification number,
// the element amounts and the pressure or volume of the job. For data the
// reference cannot compute itself (the term-list form of the data files).
Problem problemOf(const Engine& e);

// The engine's current equilibrium by identification number.
EngineResult resultOf(const Engine& e, int code);

struct Agreement {
  bool sameAssemblage = true;
  double worstRelative = 0;  // largest relative difference of an amount that counts
  std::string detail;        // the species where it is worst, or the assemblages
  bool ok(double tol) const { return sameAssemblage && worstRelative <= tol; }
};

// Species and phases above 1e-8 mole fraction of the whole system (gas and
// condensed) count: they must be present in both answers with amounts equal
// to the tolerance; below that a phase is taken as absent.
Agreement compare(const Problem& p, const Equilibrium& ref, const EngineResult& eng);

}  // namespace orvex::reference
