// State of the two drivers that run the transport pass after pass: the
// cluster simulation and the time-dependent simulation.
#pragma once

#include "engine/core/one_based_arrays.hpp"
#include "engine/core/system_model.hpp"

#include <fstream>

namespace orvex {

struct ClusterParameters {
  int TQMIN = 0, TQMAX = 0, TQSTEP = 0;  // source temperatures in deg C
  int TDSTEP = 0;                        // step of the sink series (K); its sign is the direction
  int TDIFF = 0;                         // distance of the last sink from the source (K)
  double X1 = 0, X2 = 0, DX = 0, XSCALE = 0;
  int NOBS = 0;  // observed substance
  double N1 = 0, N2 = 0, Nschritt = 0;
  int KH = 0;  // transport agent
};

struct ClusterState {
  ClusterParameters p;
  int Tzyklus = 0, Xzyklus = 0, Nzyklus = 0, NCYC = 1;
  int Tcounter = 0, Xcounter = 0, Ncounter = 0;
  int steps = 0;  // cluster step counter (passes)
  bool continueFlag = false;
  double Xvar = 0, Nvar = 0;
  Vec1<double, MaxNE> agent;  // composition of the transport agent per component
  double b1 = 0, b2 = 0;      // base amounts of the first two components of the model-7 phase
  bool observedModel7 = false;
};

// Inventory of one end of the ampoule or the recorded equilibrium of a sink.
struct SinkRecord {
  Vec1<int, MaxNG> IGS;
  Vec1<int, MaxNKR> IKR;
  Vec1<double, MaxNG> YGS;    // by identification number; kAbsentGasAmount for species not in the calculation
  Vec1<double, MaxNKR> YKR;   // by position, 0 for absent phases
  Vec1<double, MaxNKR> rate;  // transport rates by identification number
  int NGA = 0, NKRA = 0, NKVA = 0;
  double PVSYS = 0;
  bool valid = false;
};

struct TimeState {
  int MODE = 0;
  double DTIME = 0;     // minutes per step
  double TEND = 0;      // end of the simulated time (minutes)
  double A = 0, B = 0;  // A/B turns a transport rate into mol per hour
  bool initialised = false;
  double t = 0;  // simulated time (minutes)
  int steps = 0;
  Vec1<double, MaxNEC> sourceInventory;
  Vec1<double, MaxNEC> sinkInventory;
  Vec1<double, MaxNKR + MaxNKV> deposited;  // per phase, mol
  SinkRecord sink;
  bool stationary = false;  // the steady-state test found no change
  bool finished = false;    // the simulation ends with this pass
};

}  // namespace orvex
