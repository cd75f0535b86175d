#include "engine/potentials/data_ranges.hpp"

#include "common/numbers.hpp"
#include "engine/core/constants.hpp"

#include <cmath>

namespace orvex {

namespace {

// A name as the data file writes it: the tables hold it blank-padded.
std::string unpadded(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// A temperature to at most three decimals, without trailing zeros: the
// steps of a series (900.3000000000001) read as the job gives them.
void appendTemperature(std::string& out, double T) {
  std::string t;
  common::num::appendFixed(t, T, 3);
  if (t.find('.') != std::string::npos) {
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
  }
  if (t == "-0") t = "0";
  out += t;
}

// `range` is "from" (the data start at `limit`) or "up to" (they end there).
void note(Engine& e, bool& flag, const std::string& name, const std::string& what, const char* range, double limit) {
  flag = true;
  std::string line = kRangeWarningStart;
  line += name;
  line += ", ";
  line += what;
  line += ", at ";
  appendTemperature(line, e.run.TSYS);
  line += " K (data ";
  line += range;
  line += ' ';
  appendTemperature(line, limit);
  line += " K)";
  e.run.ranges.pending.push_back(std::move(line));
}

// A heat-capacity data set describes Cp from its reference temperature T0
// upward; one without a Cp function (a = 0) holds at every temperature.
bool belowHeatCapacityData(const DataSet& d, double T) { return hasHeatCapacityData(d) && T < d[5]; }

void checkPolynomial(Engine& e, double T) {
  const SystemModel& s = e.sys;
  RangeNotes& r = e.run.ranges;
  // The interval bounds are kept per kind: the last interval of a species
  // ends at the bound of its kind with the species' interval count.
  for (int id = 1; id <= s.NG; ++id) {
    const int n = s.gasIntervals(id);
    if (!r.gas(id) && n >= 1 && T > s.TB(1, n))
      note(e, r.gas(id), unpadded(s.NAMGS(id)), "gas species", "up to", s.TB(1, n));
  }
  for (int id = 1; id <= s.NKR; ++id) {
    const int n = s.condIntervals(id);
    if (!r.pure(id) && n >= 1 && T > s.TB(2, n))
      note(e, r.pure(id), unpadded(s.NAMKR(id)), "condensed phase", "up to", s.TB(2, n));
  }
}

// The term lists start at the reference temperature Tr; the last range has
// no upper end.
void checkTermLists(Engine& e, double T) {
  const SystemModel& s = e.sys;
  RangeNotes& r = e.run.ranges;
  for (int id = 1; id <= s.NG; ++id)
    if (!r.gas(id) && T < s.altGas(id).Tr)
      note(e, r.gas(id), unpadded(s.NAMGS(id)), "gas species", "from", s.altGas(id).Tr);
  for (int id = 1; id <= s.NKR; ++id)
    if (!r.pure(id) && T < s.altCond(id).Tr)
      note(e, r.pure(id), unpadded(s.NAMKR(id)), "condensed phase", "from", s.altCond(id).Tr);
  // Components of phases of models 1 to 6 have no term lists in this form;
  // the end members of models 7 and 8 are checked in their temperature step.
}

void checkHeatCapacity(Engine& e, double T) {
  const SystemModel& s = e.sys;
  RangeNotes& r = e.run.ranges;
  for (int id = 1; id <= s.NG; ++id)
    if (!r.gas(id) && belowHeatCapacityData(s.gasData(1, id), T))
      note(e, r.gas(id), unpadded(s.NAMGS(id)), "gas species", "from", s.gasData(1, id)[5]);
  for (int id = 1; id <= s.NKR; ++id)
    if (!r.pure(id) && belowHeatCapacityData(s.condData(1, id), T))
      note(e, r.pure(id), unpadded(s.NAMKR(id)), "condensed phase", "from", s.condData(1, id)[5]);
  // The solution models 1 to 6 use the data sets of the components they
  // list; models 7 and 8 take the potentials of their end members instead.
  for (int id = 1; id <= s.NKV; ++id) {
    if (s.MODKV(id) >= 7) continue;
    for (int i = 1; i <= s.listedComponents(id); ++i) {
      const int k = s.IKOKV(i, id);
      if (k > s.NEC || r.component(k, id) || !belowHeatCapacityData(s.kvData(k, id), T)) continue;
      note(e, r.component(k, id), unpadded(s.NAMKV(id)), "component " + componentName(s, k), "from",
           s.kvData(k, id)[5]);
    }
  }
}

void startTemperature(RangeNotes& r) {
  if (!r.written) return;
  r.pending.clear();
  r.written = false;
}

std::string endMember(int member) { return "end member " + std::to_string(member); }

}  // namespace

void checkDataRanges(Engine& e) {
  startTemperature(e.run.ranges);
  const double T = e.run.TSYS;
  if (e.run.IFORM > 1)
    checkPolynomial(e, T);
  else if (e.sys.altInput)
    checkTermLists(e, T);
  else
    checkHeatCapacity(e, T);
}

void checkEndMemberRange(Engine& e, int id, int member, const DataSet& d) {
  bool& flag = e.run.ranges.endMember(member, id);
  if (!flag && belowHeatCapacityData(d, e.run.TSYS))
    note(e, flag, unpadded(e.sys.NAMKV(id)), endMember(member), "from", d[5]);
}

void checkEndMemberRange(Engine& e, int id, int member, const TermData& d) {
  bool& flag = e.run.ranges.endMember(member, id);
  if (!flag && e.run.TSYS < d.Tr) note(e, flag, unpadded(e.sys.NAMKV(id)), endMember(member), "from", d.Tr);
}

void writeRangeWarnings(Engine& e, std::ostream& os) {
  RangeNotes& r = e.run.ranges;
  for (const std::string& line : r.pending) os << line << '\n';
  if (!r.pending.empty()) r.written = true;
}

}  // namespace orvex
