// The front end parses the series lines of "GASPH" and "TRANSP" written
// here: their widths are part of that interface.
#include "engine/output/variable_phase_output.hpp"

#include "common/fixed_format.hpp"

#include <cmath>
#include <string>

namespace orvex {

namespace fmt = common::fmt;

namespace {

// Calls f(position) for each present variable phase in the order of their
// identification numbers.
template <class F>
void forPresent(const Engine& e, F f) {
  for (int id = 1; id <= e.sys.NKV; ++id) {
    const int m = variablePosition(e.sol, id);
    if (m <= e.sol.NKVA) f(m);
  }
}

int c(const SolverState& v, int i, int m) { return v.IKOKV(i, m); }
double amount(const SolverState& v, int i, int m) { return v.YKVN(c(v, i, m), m); }

// The components of the phase in the order its lines show them: models 2
// and 4 the components of y, 1 - y and x; models 1 and 3 the component of
// the frame and then that of x; the others as listed.
int shownComponents(const SolverState& v, int m, int order[MaxNEC]) {
  const int n = v.NKOKV(m);
  switch (v.MODKV(m)) {
    case 1:
    case 3:
      order[0] = 2, order[1] = 1;
      return 2;
    case 2:
    case 4:
      order[0] = 2, order[1] = 3, order[2] = 1;
      return 3;
    default:
      for (int i = 0; i < n; ++i) order[i] = i + 1;
      return n;
  }
}

// The block of one phase in the summary (`rate` false: amounts as D19.11)
// or in the transport block (`rate` true: component rates as D15.4).
void writePhaseBlock(const Engine& e, std::ostream& os, int m, bool rate) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const int id = v.IKV(m);
  const int model = v.MODKV(m);
  std::string head = ' ' + fmt::I(1, id) + ":";
  switch (model) {
    case 1:
    case 3:
      head += "  " + componentName(s, c(v, 2, m)) + "  " + componentName(s, c(v, 1, m)) + "(x)";
      break;
    case 2:
    case 4:
      head += "  " + componentName(s, c(v, 2, m)) + "(y)  " + componentName(s, c(v, 3, m)) + "(1-y)  " +
              componentName(s, c(v, 1, m)) + "(x)";
      break;
    default:
      head += "  " + s.NAMKV(id);
      break;
  }
  os << head << '\n';
  int order[MaxNEC];
  const int n = shownComponents(v, m, order);
  std::string line;
  for (int j = 0; j < n; ++j) {
    const int k = c(v, order[j], m);
    const double value = rate ? e.transport.componentRate(k, id) : v.YKVN(k, m);
    if (j % 3 != 0) line += fmt::X(4);
    line += fmt::X(3) + componentName(s, k) + ":" + fmt::X(1) + (rate ? fmt::D(15, 4, value) : fmt::D(19, 11, value));
    if (j % 3 == 2 || j == n - 1) {
      os << line << '\n';
      line.clear();
    }
  }
  switch (model) {
    case 1:
    case 3:
      os << fmt::X(5) << "X=" << fmt::X(2) << fmt::F(8, 4, amount(v, 1, m) / amount(v, 2, m)) << '\n';
      break;
    case 2:
    case 4: {
      const double S = amount(v, 2, m) + amount(v, 3, m);
      os << fmt::X(5) << "X=" << fmt::X(2) << fmt::F(8, 4, amount(v, 1, m) / S) << fmt::X(3) << "Y=" << fmt::X(2)
         << fmt::F(8, 4, amount(v, 2, m) / S) << fmt::X(3) << "Omega=" << fmt::X(2) << fmt::F(8, 1, v.PKV(13, m))
         << '\n';
      break;
    }
    case 7:
      os << fmt::X(5) << "X=" << fmt::X(2) << fmt::F(8, 4, v.Yaktuell) << '\n';
      break;
    case 8:
      os << fmt::X(5) << "X=" << fmt::X(2) << fmt::F(8, 4, v.XKV8(m)) << '\n';
      break;
    default:
      break;
  }
}

}  // namespace

void writeVariableSummary(Engine& e, std::ostream& os) {
  forPresent(e, [&](int m) { writePhaseBlock(e, os, m, false); });
}

void writeVariableListing(Engine& e, std::ostream& os) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  forPresent(e, [&](int m) {
    std::string line = ' ' + fmt::I(2, v.IKV(m)) + ":";
    for (int k = 1; k <= s.NEC; ++k) {
      line += fmt::D(15, 7, v.YKVN(k, m));
      if (k % 4 == 0 || k == s.NEC) {
        os << line << '\n';
        line = fmt::X(4);
      }
    }
    const int model = v.MODKV(m);
    if (model == 2 || model == 4) {
      const double S = amount(v, 2, m) + amount(v, 3, m);
      os << fmt::X(10) << "(x=" << fmt::F(8, 4, amount(v, 1, m) / S) << "  y=" << fmt::F(8, 4, amount(v, 2, m) / S)
         << "  S=" << fmt::F(8, 1, S) << ")\n";
    } else if (model == 7) {
      os << fmt::X(10) << "(x=" << fmt::F(8, 4, v.Yaktuell) << "  S=" << fmt::F(8, 1, amount(v, 1, m) + amount(v, 2, m))
         << ")\n";
    }
  });
}

void writeVariableSeriesLines(Engine& e, std::ostream& series) {
  const SolverState& v = e.sol;
  forPresent(e, [&](int m) {
    series << fmt::I(4, v.IKV(m));
    switch (v.MODKV(m)) {
      case 1:
      case 3:
        series << fmt::F(12, 5, amount(v, 1, m) / amount(v, 2, m));
        break;
      case 2:
      case 4: {
        const double S = amount(v, 2, m) + amount(v, 3, m);
        series << fmt::F(12, 5, amount(v, 1, m) / S) << fmt::F(12, 5, amount(v, 2, m) / S);
        break;
      }
      case 7:
        series << fmt::F(12, 5, v.Yaktuell);
        break;
      default:
        break;
    }
    series << '\n';
  });
}

void writeVariableTransportBlock(Engine& e, std::ostream& os) {
  forPresent(e, [&](int m) { writePhaseBlock(e, os, m, true); });
}

void writeVariableTransportLines(Engine& e, std::ostream& series) {
  const SolverState& v = e.sol;
  const TransportState& t = e.transport;
  forPresent(e, [&](int m) {
    const int id = v.IKV(m);
    series << fmt::I(4, id);
    for (int j = 1; j <= t.compositionCount(id); ++j) series << fmt::F(15, 5, t.composition(j, id));
    series << '\n';
  });
}

}  // namespace orvex
