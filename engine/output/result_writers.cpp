/*
 * Renders the equilibrium held in the engine as fixed-width text: a summary, a full listing, the
 * series files and a table of partial pressures. The writers take a gas view from gasPhase, whose
 * r is the pressure per mole, and read other amounts from the solver state, which is ordered by
 * position, not by identification number. Lines for phases of variable composition are delegated.
 * Writing the listing also advances the transport calculation, so a source must be listed before
 * its sinks. A gas pressure that is not positive can end a writer with TraceAbort, after part of
 * the text has gone out.
 */
#include "engine/output/result_writers.hpp"

#include "common/fixed_format.hpp"
#include "common/numbers.hpp"
#include "engine/core/errors.hpp"
#include "engine/output/variable_phase_output.hpp"
#include "engine/potentials/data_ranges.hpp"
#include "engine/transport/transport.hpp"

#include <cmath>

namespace orvex {

namespace fmt = common::fmt;

namespace {

// Values that the files carry in single precision.
double single(double v) { return static_cast<double>(static_cast<float>(v)); }

// Phases present occupy positions 1 to NKRA, so presence is a question of position: with NKRA = 2,
// a phase at position 3 is absent.
bool purePresent(const SolverState& v, int id) { return purePosition(v, id) <= v.NKRA; }

bool variablePresent(const SolverState& v, int id) { return variablePosition(v, id) <= v.NKVA; }

// log10 of a partial pressure; a pressure that is not positive has none.
double lg(double p) {
  // The negated comparison also catches NaN, which a test for p <= 0 would let through to the
  // logarithm.
  if (!(p > 0)) throw TraceAbort("Abbruch: Ausgabe-->Liste");
  return std::log10(p);
}

// Amount of component k in the gas phase, the pure phases and the variable
// phases of the current equilibrium.
struct Balance {
  // The zeros can be final results: balanceOf leaves pure and variable untouched for a component
  // above NEC.
  double gas = 0, pure = 0, variable = 0;
};

// Gas species and pure phases need a stoichiometric factor (2 mol of a phase with factor 3 hold 6
// mol of k), whereas YKVN already holds amounts of component k.
Balance balanceOf(const Engine& e, int k) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  Balance b;
  for (int i = 1; i <= v.NGA; ++i) b.gas += v.AGS(i, k) * v.YGSN(i);
  if (k <= s.NEC) {
    for (int i = 1; i <= v.NKRA; ++i) b.pure += v.YKRN(i) * v.AKR(i, k);
    for (int m = 1; m <= v.NKVA; ++m) b.variable += v.YKVN(k, m);
  }
  return b;
}

// ITYP decides what follows the temperature and pressure lines: 2 and 3 add the phase flags and
// the variable phases, and 2 alone closes with the gas amounts of the elements.
void writeSeriesLines(Engine& e, std::ostream& series, const GasPhase& g) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const int ityp = e.run.ITYP;
  series << fmt::F(8, 0, e.run.TSYS) << fmt::E(12, 4, e.run.complementary) << '\n';
  fmt::writeList(series, s.NG, 30, "",
                 [&](std::string& l, int i) { fmt::appendF(l, 12, 5, lg(g.pressure(e, i + 1))); });
  if (ityp == 2 || ityp == 3) {
    fmt::writeList(series, s.NKR + s.NKV, 33, "", [&](std::string& l, int i) {
      const int id = i + 1;
      // One list carries the flags of both kinds, pure phases first. With NKR = 5, id 7 is
      // variable phase 2.
      const bool present = id <= s.NKR ? purePresent(v, id) : variablePresent(v, id - s.NKR);
      fmt::appendI(l, 4, present ? 1 : 0);
    });
    if (s.NKV > 0) {
      // The count comes first, even when it is 0, because it tells a parser how many phase lines
      // follow.
      series << fmt::I(4, v.NKVA) << '\n';
      writeVariableSeriesLines(e, series);
    }
  }
  if (ityp == 2)
    fmt::writeList(series, s.NE, 8, "",
                   [&](std::string& l, int i) { fmt::appendE(l, 12, 4, balanceOf(e, i + 1).gas); });
}

// One line for the reader of the listing when the careful path of the
// minimisation gave this equilibrium; nothing otherwise.
void writeRecoveryLine(const Engine& e, std::ostream& os) {
  const SolverState& v = e.sol;
  const CompositionNote& c = v.composition;
  // Both conditions can hold at once and then give two lines, the failed search first and the move
  // after it.
  if (c.moved || c.failedCode != 0) {
    std::string name = e.sys.NAMKV(c.id);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const char* value = c.model == 7 ? "y = " : "x = ";
    if (c.failedCode != 0)
      os << " Composition search of " << name << ": a minimisation failed (code "
         << error_stage::Minimisation + c.failedCode << "); the equilibrium was computed at " << value
         << common::num::fixed(c.from, 7) << ".\n";
    if (c.moved) {
      os << " Composition of " << name << " from its driving force at the element potentials: " << value
         << common::num::fixed(c.to, 7);
      // The starting composition is added only when the failure line above has not already shown
      // it.
      if (c.failedCode == 0) os << " (the search had ended at " << common::num::fixed(c.from, 7) << ")";
      os << ".\n";
    }
  }
  const RecoveryNote& r = v.recovery;
  if (r.kind == RecoveryKind::Recovered) {
    os << " Careful path: the standard iteration failed (code " << error_stage::Minimisation + r.failedCode
       << "); the equilibrium was found from the gas alone, phases entering at converged potentials.\n";
  } else if (r.kind == RecoveryKind::Refined) {
    os << " Careful path: the standard iteration's result refined (amounts changed by up to "
       << common::num::scientific(r.change, 1) << " relative; it had left the element balances off by "
       << common::num::scientific(r.imbalance, 1) << " relative, the gas potentials by "
       << common::num::scientific(r.residual, 1) << " RT).\n";
  }
}

}  // namespace

// The cast cuts towards zero and does not round: 899.9999 shows as 899.
int kelvin(double T) { return static_cast<int>(T); }

// Cutting towards zero makes 0 cover almost two degrees: 272.4 K and 273.4 K both show as 0.
int celsius(double T) { return static_cast<int>(T - 273.0); }

void writeSummary(Engine& e, std::ostream& os) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const GasPhase g = gasPhase(e, false);
  const double T = e.run.TSYS;
  os << "\n\n\n Minimum reached after " << fmt::I(4, v.NIT) << " iteration cycles\n" << std::string(41, '=') << '\n';
  writeRecoveryLine(e, os);
  // Writing the warnings only marks them as written. They stay pending until the next temperature
  // is checked, so the listing of the same equilibrium can repeat them.
  writeRangeWarnings(e, os);
  os << "Temperature: " << fmt::I(4, kelvin(T)) << " K" << fmt::X(4) << fmt::I(4, celsius(T)) << " \u00B0C\n";
  os << "\n Amount (mol), partial pressure (bar) and name of vapor species:\n";
  // One line buffer for all species: no temporary strings per number.
  std::string line;
  for (int id = 1; id <= s.NG; ++id) {
    const double n = g.amount(e, id);
    line.assign(1, ' ');
    fmt::appendI(line, 2, 2, id);
    line.append(2, ' ');
    // A float holds about seven digits, so the later ones printed here show its rounding: 0.1
    // appears as 0.10000000149.
    fmt::appendD(line, 19, 11, single(n));
    line.append(5, ' ');
    fmt::appendD(line, 19, 11, single(g.r * n));
    line.append(11, ' ');
    line += s.NAMGS(id);
    line += '\n';
    os.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  // The vapour check: every gas species in the calculation must satisfy
  // ln p_i + G0_i/RT = sum_k a_ik mu_k at the equilibrium.
  double sum = 0;
  // This loop runs over positions, since AGS, YGSN and G0GS are ordered that way, and covers only
  // the NGA species in the calculation, while the table above goes by identification number up to
  // NG.
  for (int i = 1; i <= v.NGA; ++i) {
    const double p = g.r * v.YGSN(i);
    if (!(p > 0)) throw TraceAbort("Abbruch: Algorithmus-->Initialisierung ZSYS");
    double d = std::log(p) + v.G0GS(i);
    for (int k = 1; k <= s.NE; ++k) d -= v.AGS(i, k) * v.POTK(k);
    sum += d * d;
  }
  // The limit applies to the mean square, about 3.2e-7 root mean square. With ten species, one
  // that is off by 2e-6 gives 4e-12 / 10 = 4e-13 and triggers the warning. The test of NGA first
  // avoids a division by zero; the summary continues either way.
  if (v.NGA > 0 && sum / v.NGA > 1e-13)
    os << "\n--> composition of vapor phase may be incorrect, please double check!\n";
  if (v.NKRA > 0) {
    os << "\n Amount (mol) and name of stoichiometric phase(s):\n";
    // Going by identification number keeps the printed order independent of the solver's
    // positions; the amount must then be looked up through purePosition.
    for (int id = 1; id <= s.NKR; ++id)
      if (purePresent(v, id))
        os << ' ' << fmt::I(2, 2, id) << fmt::X(2) << fmt::D(19, 11, v.YKRN(purePosition(v, id))) << fmt::X(5)
           << fmt::A(s.NAMKR(id), NameLenPhase) << '\n';
  }
  if (v.NKVA > 0) {
    os << "\n Amount (mol) of the components of the phases of variable composition:\n";
    writeVariableSummary(e, os);
  }
  // PMODUS means the pressure was given, so the volume is the result, and the reverse otherwise.
  // From pV = nRT, V = RT / (p/n): 1000 K and 1 atm/mol give about 82.06 L.
  if (e.run.PMODUS)
    os << "\n Volume:   V=" << fmt::D(12, 5, kGasConstantLatmSingle * T / g.r) << " L";
  else
    os << "\n Total pressure:   p=" << fmt::F(12, 5, g.r * g.n) << " atm";
  os << fmt::X(4) << "p/n ratio=" << fmt::D(12, 5, g.r) << " atm/mol\n";

  // A caller that has written the summary must not write this line again, or the temperature
  // appears twice in the table.
  writePartialPressureLine(e);
}

void writePartialPressureLine(Engine& e) {
  if (!e.run.switches.partialPressures || !e.files.partial.is_open()) return;
  const GasPhase g = gasPhase(e, false);
  std::ostream& p = e.files.partial;
  // Whole degrees are the row label, so steps closer than one degree can share it: 1000.2 K and
  // 1000.7 K both give 727.
  p << fmt::I(4, celsius(e.run.TSYS));
  for (int id = 1; id <= e.sys.NG; ++id) p << ';' << fmt::E(13, 7, single(g.pressure(e, id)));
  p << '\n';
}

// The four counts come before the lists they govern, so their order must stay as it is for a
// parser to know how many values to expect.
void writeSeriesHeader(Engine& e, std::ostream& os) {
  const SystemModel& s = e.sys;
  os << fmt::freeLine(fmt::A(s.TITEL, 80)) << '\n';
  os << fmt::I(5, s.NG) << fmt::I(5, s.NE) << fmt::I(5, s.NKR) << fmt::I(5, s.NKV) << '\n';
  os << fmt::freeLine(fmt::A(s.elementList, 80)) << '\n';
  os << fmt::freeLine(fmt::A(s.gasNameList, 500)) << '\n';
  os << fmt::freeLine(fmt::A(s.phaseNameList, 500)) << '\n';
  fmt::writeList(os, s.NKR, 30, "", [&](std::string& l, int i) { l += fmt::F(10, 3, s.molarMass(i + 1)); });
  if (s.NKV > 0) {
    fmt::writeList(os, s.NKV, 80, "", [&](std::string& l, int i) { l += fmt::I(4, s.molarDataCount(i + 1)); });
    // The counts just written divide these values among the phases: counts of 3 and 1 mean three
    // values for phase 1, then one for phase 2.
    for (int m = 1; m <= s.NKV; ++m)
      fmt::writeList(os, s.molarDataCount(m), 30, "",
                     [&](std::string& l, int i) { l += fmt::F(10, 3, s.molarData(i + 1, m)); });
  }
  os << fmt::freeLine(e.run.modeText) << '\n';
  os << fmt::E(12, 4, e.run.PVSYS) << '\n';
}

// Besides writing, a call changes the transport state: with transportFlag off and ITYP 3 it stores
// the source pressures, with the flag on it uses them. Repeating or reordering calls therefore
// affects more than the text.
void writeListing(Engine& e, std::ostream& res, std::ostream& series, bool sink) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const RunState& run = e.run;
  const GasPhase g = gasPhase(e, true);
  const double T = run.TSYS;

  if (sink)
    res << "\n\n Chemical transport  -  equilibrium calculation for sink\n";
  else
    res << "\n\n KVAL   Version 6.0  -  Calculation of thermodynamical equilibrium\n";
  res << std::string(81, '*') << "\n\n " << fmt::A(s.TITEL, 80) << '\n';
  res << "\n Parameter:\n" << std::string(17, '=') << "\n\n\n Amounts of elements (mol):\n";
  fmt::writeList(res, s.NE, 4, "", [&](std::string& l, int i) { fmt::appendD(l, 19, 7, run.BKOMP(i + 1)); });
  res << '\n'
      << (run.PMODUS ? " Pressure (atm) and Temperature (K/\u00B0C):" : " Volume (L) and Temperature (K/\u00B0C):")
      << fmt::X(3) << fmt::F(19, 5, run.PVSYS) << fmt::X(3) << fmt::I(4, kelvin(T)) << " /" << fmt::I(4, celsius(T))
      << '\n';
  res << "\n Results:\n" << std::string(10, '=') << '\n';
  writeRecoveryLine(e, res);
  writeRangeWarnings(e, res);
  if (run.PMODUS)
    res << "\n Vapor volume:   V=" << fmt::D(15, 7, kGasConstantLatm * T / g.r) << " L\n";
  else
    res << "\n Total pressure:   p=" << fmt::D(15, 7, g.r * g.n) << " atm\n";
  res << "\n Partial pressures of vapor species (logarithmic):\n";
  // These entries follow the solver's positions, hence the label from IGS. All NG pressures must
  // be positive here, or lg aborts the listing midway.
  fmt::writeList(res, s.NG, 4, fmt::X(4), [&](std::string& l, int i) {
    const int pos = i + 1;
    fmt::appendI(l, 2, v.IGS(pos));
    l += ':';
    fmt::appendF(l, 12, 5, lg(g.r * v.YGSN(pos)));
  });
  res << "\n Partial pressures of vapor species in bar:\n";
  fmt::writeList(res, s.NG, 4, "", [&](std::string& l, int i) {
    const int pos = i + 1;
    l += ' ';
    fmt::appendI(l, 2, v.IGS(pos));
    l += ':';
    fmt::appendD(l, 15, 7, g.r * v.YGSN(pos));
  });
  res << "\n Amounts of stochiometric phases in mol:\n";
  fmt::writeList(res, v.NKRA, 4, "", [&](std::string& l, int i) {
    const int pos = i + 1;
    l += ' ';
    fmt::appendI(l, 2, v.IKR(pos));
    l += ':';
    fmt::appendD(l, 15, 7, v.YKRN(pos));
  });
  if (v.NKVA > 0) {
    res << "\n Amounts of the components of the phases of variable composition in mol:\n";
    writeVariableListing(e, res);
  }
  res << "\n Balance analysis:\n"
      << ' ' << "Component" << fmt::X(7) << "vapor" << fmt::X(6) << "stochiometric" << fmt::X(5) << "variable"
      << fmt::X(9) << "total\n";
  // The total should reproduce the element amounts printed at the top; it has more digits than its
  // parts so that a small imbalance remains visible.
  for (int k = 1; k <= s.NE; ++k) {
    const Balance b = balanceOf(e, k);
    std::string line(5, ' ');
    fmt::appendI(line, 1, k);
    line.append(4, ' ');
    fmt::appendD(line, 15, 6, b.gas);
    fmt::appendD(line, 15, 6, b.pure);
    fmt::appendD(line, 15, 6, b.variable);
    fmt::appendD(line, 20, 10, b.gas + b.pure + b.variable);
    line += '\n';
    res.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  res << "\n p/n ratio=" << fmt::D(12, 5, g.r) << " atm/mol\n";

  // Transport efficiencies: the source stores its normalised pressures,
  // every sink forms the efficiencies from them.
  if (run.ITYP == 3 && !run.transportFlag) storeSourcePressures(e);
  // This must precede the return to the caller, since writeTransportLines later prints
  // efficiencies from the transport state.
  if (run.transportFlag) formEfficiencies(e);

  // Sink steps run with ITYP 4: their series lines are the first two only.
  if (run.ITYP >= 2) writeSeriesLines(e, series, g);
}

// Supplies as many values as the efficiency list of writeTransportLines, but in fields of width 5,
// not 15.
void writeZeroTransportLine(Engine& e, std::ostream& series) {
  fmt::writeList(series, e.sys.NG, 22, "", [&](std::string& l, int) { l += fmt::F(5, 0, 0.0); });
}

void writeTransportBlock(Engine& e, std::ostream& os) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const TransportState& t = e.transport;
  // The current temperature is taken as that of the sink, so the sink equilibrium must be the one
  // in the engine; the source temperature survives only in T2.
  const double T1 = e.run.TSYS;
  os << "\n\n Transport temperatures:\n source: " << fmt::I(4, kelvin(t.T2)) << " K / " << fmt::I(4, celsius(t.T2))
     << " \u00B0C    -->    sink: " << fmt::I(4, kelvin(T1)) << " K / " << fmt::I(4, celsius(T1)) << " \u00B0C\n";
  // Only phases present at the sink are shown, whereas writeTransportLines gives a rate for each
  // phase, present or not.
  if (v.NKRA > 0) {
    os << "\n Transport rates of stoichiometric phases ( mol/h * cm ):\n";
    for (int id = 1; id <= s.NKR; ++id)
      if (purePresent(v, id))
        os << ' ' << fmt::I(2, 2, id) << fmt::X(2) << fmt::A(s.NAMKR(id), 14) << fmt::X(3) << fmt::D(15, 4, t.RATE(id))
           << '\n';
  }
  if (v.NKVA > 0) {
    os << "\n Transport rate of the components of the phases of variable composition (mol/h * cm ):\n";
    writeVariableTransportBlock(e, os);
  }
}

void writeTransportLines(Engine& e, std::ostream& series) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const TransportState& t = e.transport;
  fmt::writeList(series, s.NKR, 12, "", [&](std::string& l, int i) { fmt::appendE(l, 12, 4, t.RATE(i + 1)); });
  // RATE holds the variable phases behind the pure ones: with NKR = 5, variable phase 3 is at
  // index 8.
  fmt::writeList(series, s.NKV, 12, "", [&](std::string& l, int i) { fmt::appendE(l, 12, 4, t.RATE(s.NKR + i + 1)); });
  if (s.NKV > 0) {
    series << fmt::I(4, v.NKVA) << '\n';
    writeVariableTransportLines(e, series);
  }
  fmt::writeList(series, s.NG, 12, "", [&](std::string& l, int i) { fmt::appendF(l, 15, 5, t.WTR(i + 1)); });
}

void writePartialPressureHeader(Engine& e, std::ostream& os) {
  std::string line = "T";
  // The columns follow the identification numbers, the same order in which
  // writePartialPressureLine writes its values; changing one loop alone would put pressures under
  // the wrong names.
  for (int id = 1; id <= e.sys.NG; ++id) line += ";" + fmt::A(e.sys.NAMGS(id), NameLenGas);
  os << fmt::freeLine(line) << '\n';
}

}  // namespace orvex
