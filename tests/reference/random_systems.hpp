// Random but plausible chemical systems for the property test and the
// robustness program: 2 to 4 elements (sometimes one of them only in the
// gas, like argon), monatomic and molecular gas species, the elements and
// compounds as condensed phases, with standard potentials drawn so that gas
// and condensed phases compete. Each species has a data set of the
// heat-capacity form without a heat-capacity function, so that
// G0/RT = (H - T S)/(R T) can be computed here without the engine.
#pragma once

#include "reference_equilibrium.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::reference {

// A small random number generator whose sequence is the same on every
// platform (splitmix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform(double lo, double hi);     // [lo, hi)
  int integer(int lo, int hi);              // lo..hi
  double logUniform(double lo, double hi);  // 10^uniform(log10 lo, log10 hi)

 private:
  std::uint64_t state_;
};

struct SpeciesData {
  std::string name;
  std::vector<double> a;             // atoms of each element (NE numbers)
  double H = 0;                      // cal/mol
  double S = 0;                      // cal/(mol K)
  double potential(double T) const;  // G0/RT
};

struct RandomSystem {
  std::vector<std::string> elements;  // the condensed elements first
  int NEC = 0;
  std::vector<SpeciesData> gas, condensed;

  // The data file in the standard layout with the name block.
  std::string dataFile(const std::string& title = "Random system") const;
  Problem problem(double T, const std::vector<double>& b, bool constantPressure, double pressureOrVolume) const;
};

RandomSystem randomSystem(Random& rnd);

// One equilibrium job on a random system.
struct RandomJob {
  RandomSystem system;
  std::vector<double> b;
  bool constantPressure = true;
  double pv = 1.0;  // atm or litres
  double T = 1000;  // K; the source temperature of a transport
  // Transport: the last sink temperature and the step (negative).
  double lastSink = 0, step = 0;

  std::string commandFile(const std::string& dataFileName, int ityp) const;
};

RandomJob randomEquilibrium(Random& rnd);
RandomJob randomTransport(Random& rnd);

// R T / V in atm/mol with the engine's gas constant 0.08207 l atm/(mol K),
// held in single precision.
double RToverV(double T, double V);

// The shortest text that reads back as the same double, with a decimal
// point so that the engine's reader takes it as a real.
std::string real(double v);

}  // namespace orvex::reference
