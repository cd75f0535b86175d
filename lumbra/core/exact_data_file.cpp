/*
 * Builds the text of an engine input file from chosen species, and turns typed temperatures into
 * the range that selects condensed phases and ends the title. exactDataFileText drives the work:
 * it fixes the component order, sorts the species into gases and phases, checks counts and
 * lengths, and then appends section after section. The sections refer to each other by position,
 * so components, gases and phases must keep one order throughout. A broken limit ends in a
 * DataFileError, so a caller gets the whole text or none.
 */
#include "lumbra/core/exact_data_file.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/datafile/datafile_text.hpp"
#include "lumbra/core/heat_capacity_fit.hpp"

#include <algorithm>
#include <cmath>

namespace lumbra {

namespace {

// The term-list data start at 298.15 K, where NASA's enthalpies of formation
// refer to.
constexpr double kTermListReference = kGlennReferenceTemperature;
// The data lines of the layout carry a fit over the data up to this
// temperature.
constexpr double kDataLineFitTop = 2000.0;
// The engine's fields of the title and the name block.
constexpr std::size_t kTitleChars = 80;
constexpr std::size_t kElementListChars = 80;
constexpr std::size_t kNameListChars = 500;

// Symbols are compared with their case, so elements must come in chemical case: "CL" does not find
// "Cl". An absent element counts as 0, which holds() relies on.
double countOf(const ImportedSpecies& s, const std::string& element) {
  for (const auto& [symbol, count] : s.formula)
    if (symbol == element) return count;
  return 0;
}

bool holds(const ImportedSpecies& s, const std::string& element) { return countOf(s, element) != 0; }

std::string joined(const std::vector<std::string>& items, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
  return out;
}

// A number of the alternative block: 17 significant digits, so that the
// engine reads back the very double ("2.9814999999999998E+02").
void appendExact(std::string& out, double v) {
  // The number is formatted in its own string because out may already hold a species name:
  // changing 'e' to 'E' there would turn 'Fe' into 'FE'.
  std::string s;
  common::num::appendScientific(s, v, 16);
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  out += s;
}

// The terms of one interval: Cp = sum of c T^e in J/(mol K), the NASA
// coefficients (Cp/R of T^-2 ... T^4) times R of the term-list form; terms
// whose coefficient is 0 are left out.
void appendTerms(std::string& out, const TemperatureInterval& i) {
  // The number of terms stands before the terms, so it is counted in a pass of its own. Its test
  // for zero must match the one that skips terms below, or the count would not agree with what
  // follows.
  int n = 0;
  for (double a : i.a)
    if (a != 0) ++n;
  out += ' ' + std::to_string(n);
  for (std::size_t k = 0; k < i.a.size(); ++k) {
    if (i.a[k] == 0) continue;
    out += ' ';
    appendExact(out, i.a[k] * kTermListGasConstant);
    // The index gives the exponent: k = 0 is T^-2 and k = 2 is the constant term. A coefficient of
    // 2.5 at k = 2 is written as about 20.798 with exponent 0.
    out += ' ' + std::to_string(static_cast<int>(k) - 2);
  }
}

// The interval of the base list: the one that holds 298.15 K below its top
// (an interval ending at 298.15 K gives way to the one starting there), or the
// nearest one.
std::size_t baseInterval(const ImportedSpecies& s) {
  // Needs at least one interval, since size() - 1 would wrap around on an empty list;
  // importSpecies leaves such species out. With intervals 200-1000 and 1000-6000 the result is 0,
  // and for data that begin above 298.15 K it is also 0.
  for (std::size_t k = 0; k < s.intervals.size(); ++k)
    if (kTermListReference < s.intervals[k].Tmax) return k;
  return s.intervals.size() - 1;
}

// One species of the alternative block: name, number of further ranges,
// Tr, H(Tr), S(Tr), the base list; then one line per further range.
std::string alternativeEntry(const ImportedSpecies& s) {
  const std::size_t base = baseInterval(s);
  const TemperatureInterval& b = s.intervals[base];
  const double T = kTermListReference;
  // H and S are taken from the base interval itself, not through the species overloads: at 298.15
  // K those would pick an interval ending exactly there, while the base list describes the one
  // after it. If the data begin higher, this extrapolates the base interval down to 298.15 K.
  const double H = enthalpyOverRT(b, T) * T * kTermListGasConstant;
  double S = entropyOverR(b, T);
  // Moves a gas from 1 bar to 1 atm while S is still in units of R; the step comes to about 0.11
  // J/(mol K).
  if (!s.condensed) S -= lnAtmOverBar();
  S *= kTermListGasConstant;
  // Intervals below the base one are not written, so the count covers those after it: three
  // intervals with base 1 give 1.
  std::string out = "'" + s.name + "' " + std::to_string(s.intervals.size() - 1 - base) + ' ';
  appendExact(out, T);
  out += ' ';
  appendExact(out, H);
  out += ' ';
  appendExact(out, S);
  appendTerms(out, b);
  out += '\n';
  // A further range carries its lower bound and terms, with no H or S of its own.
  for (std::size_t k = base + 1; k < s.intervals.size(); ++k) {
    appendExact(out, s.intervals[k].Tmin);
    appendTerms(out, s.intervals[k]);
    out += '\n';
  }
  return out;
}

// The six values of the data line: a fit over the data up to 2000 K (or over
// all of them when they lie above), or, where no fit fits, H and S at
// 298.1 K with the heat capacity there.
std::array<double, kRecordNumbers> dataLineValues(const ImportedSpecies& s) {
  // Data from 200 to 6000 K give a first attempt over 298.15-2000 K and a second over 200-6000 K.
  // Data that begin above 2000 K make the first pair run backwards, so the second is reached only
  // if fitHeatCapacity rejects that pair with std::invalid_argument; other exceptions leave this
  // function.
  const double lo = std::max(kTermListReference, s.Tmin());
  const double hi = std::min(kDataLineFitTop, s.Tmax());
  for (auto [from, to] : {std::pair{lo, hi}, std::pair{s.Tmin(), s.Tmax()}}) {
    try {
      const HeatCapacityData d = fitHeatCapacity(s, from, to).data;
      return {d.H0 / 1000.0, d.S0, d.a, d.b, d.c, d.T0};
    } catch (const std::invalid_argument&) {
    }
  }
  const double T = kFitReferenceTemperature, R = kEngineGasConstantCal;
  const double S = entropyOverR(s, T) - (s.condensed ? 0 : lnAtmOverBar());
  // H is in kcal/mol but S and the heat capacity are in cal/(mol K), hence the single division by
  // 1000. With b and c zero the heat capacity is constant.
  return {enthalpyOverRT(s, T) * T * R / 1000.0, S * R, heatCapacityOverR(s, T) * R, 0, 0, T};
}

void requireAtMost(std::size_t count, int limit, const std::string& what) {
  if (count > static_cast<std::size_t>(limit))
    throw DataFileError("Too many " + what + " for the engine: " + std::to_string(count) + " (at most " +
                        std::to_string(limit) +
                        "). Choose fewer elements, or a temperature so that only the "
                        "condensed phases valid there are taken.");
}

void requireFits(const std::string& text, std::size_t room, const std::string& what) {
  if (text.size() > room)
    throw DataFileError("The " + what + " '" + text + "' is longer than the " + std::to_string(room) +
                        " characters the engine reads.");
}

}  // namespace

std::vector<std::string> componentOrder(const std::vector<std::string>& elements,
                                        const std::vector<ImportedSpecies>& species) {
  std::vector<std::string> condensed, gasOnly;
  bool anyCondensed = false;
  // Checked before the elements, so a choice of gases alone gets this message even when an element
  // is missing too.
  for (const ImportedSpecies& s : species) anyCondensed = anyCondensed || s.condensed;
  if (!anyCondensed) throw DataFileError("No condensed phase is chosen: the engine needs at least one.");
  for (const std::string& e : elements) {
    const bool inCondensed =
        std::any_of(species.begin(), species.end(), [&](const auto& s) { return s.condensed && holds(s, e); });
    const bool inGas =
        std::any_of(species.begin(), species.end(), [&](const auto& s) { return !s.condensed && holds(s, e); });
    if (inCondensed)
      condensed.push_back(e);
    else if (inGas)
      gasOnly.push_back(e);
    else
      throw DataFileError("No chosen species holds the element " + e + ".");
  }
  // For H, Fe, Cl with FeCl2(s) and gaseous HCl the result is Fe, Cl, H. exactDataFileText relies
  // on the condensed components coming first.
  condensed.insert(condensed.end(), gasOnly.begin(), gasOnly.end());
  return condensed;
}

std::vector<ImportedSpecies> speciesForDataFile(const std::vector<ImportedSpecies>& all,
                                                std::optional<TemperatureRange> range) {
  std::vector<ImportedSpecies> out;
  // For a range of 900-1000 K both a solid whose data end at 950 K and the liquid whose data begin
  // there are kept; for 950 K alone, just the solid.
  for (const ImportedSpecies& s : all)
    if (!s.condensed || !range || s.validIn(range->low, range->high)) out.push_back(s);
  return out;
}

std::string exactDataFileText(const ExactDataFileRequest& request) {
  const std::vector<std::string> order = componentOrder(request.elements, request.species);
  std::vector<const ImportedSpecies*> gases, phases;
  // The pointers refer into request.species, and both lists keep its order. Each later section
  // walks these same lists, which keeps the data lines, atom counts, names and alternative entries
  // aligned.
  for (const ImportedSpecies& s : request.species) (s.condensed ? phases : gases).push_back(&s);
  // Because componentOrder puts these elements first, nec is also the length of the leading part
  // of order that the phase lines use.
  std::size_t nec = 0;
  for (const std::string& e : order)
    if (std::any_of(phases.begin(), phases.end(), [&](const auto* s) { return holds(*s, e); })) ++nec;

  requireAtMost(order.size(), kEngineMaxComponents, "components");
  requireAtMost(nec, kEngineMaxCondensedComponents, "components of condensed phases");
  requireAtMost(gases.size(), kEngineMaxGasSpecies, "gas species");
  requireAtMost(phases.size(), kEngineMaxCondensedPhases, "condensed phases");
  std::vector<std::string> gasNames, phaseNames;
  for (const auto* s : gases) {
    requireFits(s->name, kEngineGasNameChars, "gas species name");
    gasNames.push_back(s->name);
  }
  for (const auto* s : phases) {
    requireFits(s->name, kEnginePhaseNameChars, "condensed phase name");
    phaseNames.push_back(s->name);
  }
  const std::string title = "altInput_" + request.system;
  // "altInput_" takes 9 of the 80 characters, leaving 71 for request.system.
  requireFits(title, kTitleChars, "title");
  // The lists are measured as written, with their commas: "Cu,O,Cl" takes 7 characters.
  requireFits(joined(order, ","), kElementListChars, "element list");
  requireFits(joined(gasNames, ","), kNameListChars, "list of gas species names");
  requireFits(joined(phaseNames, ","), kNameListChars, "list of condensed phase names");

  std::string text = "'" + title + "'\n";
  std::string header;
  for (std::size_t n : {order.size(), nec, gases.size(), phases.size()})
    pelkaro::appendField(header, std::to_string(n), 4);
  text += header + "   0   0   0   2000\n";
  for (const auto* s : gases) text += pelkaro::dataLine(dataLineValues(*s)) + "\n";
  for (const auto* s : gases) {
    std::string line;
    for (const std::string& e : order) {
      const double n = countOf(*s, e);
      // Without this check the cast below would silently cut a fractional count, turning 0.5 into
      // 0.
      if (n != std::floor(n))
        throw DataFileError("The gas species " + s->name + " holds " + common::num::shortest(n) + " " + e +
                            ": the engine takes whole numbers of atoms in gas species.");
      pelkaro::appendField(line, std::to_string(static_cast<long long>(n)), 3);
    }
    text += line + "\n";
  }
  for (const auto* s : phases) text += pelkaro::dataLine(dataLineValues(*s)) + "\n";
  for (const auto* s : phases) {
    std::string line;
    // Only the first nec components get a column, as no phase holds the others. Counts may be
    // fractional here, unlike in the gas lines.
    for (std::size_t k = 0; k < nec; ++k)
      pelkaro::appendField(line, pelkaro::dataFileNumber(countOf(*s, order[k]), 3), 7);
    text += line + "\n";
  }
  text += pelkaro::startingAmountLines(static_cast<int>(gases.size()));
  text += "\n'" + joined(order, ",") + "'\n'" + joined(gasNames, ",") + "'\n'" + joined(phaseNames, ",") + "'\n";
  std::string masses;
  for (const auto* s : phases) pelkaro::appendField(masses, pelkaro::formatFixed(s->molarMass, 0, 5), 12);
  text += masses + "\n";
  // Gases come before phases, as in the sections above.
  for (const auto* s : gases) text += alternativeEntry(*s);
  for (const auto* s : phases) text += alternativeEntry(*s);
  return text;
}

std::optional<TemperatureRange> parseTemperatureRange(std::string_view text) {
  const auto value = [](std::string_view t) -> std::optional<double> {
    std::string s(t);
    // A decimal comma becomes a point, so "850,5" is read as 850.5.
    std::replace(s.begin(), s.end(), ',', '.');
    const auto v = pelkaro::parseNumber(s);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!v || !(*v > 0)) return std::nullopt;
    return v;
  };
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    const auto T = value(text);
    if (!T) return std::nullopt;
    // A single temperature becomes a range with equal ends, which temperatureRangeText recognises
    // and prints as one value.
    return TemperatureRange{*T, *T};
  }
  const auto lo = value(text.substr(0, colon)), hi = value(text.substr(colon + 1));
  // The ends must differ and rise: "750:800" passes, while "800:750" and "800:800" give nothing.
  if (!lo || !hi || !(*hi > *lo)) return std::nullopt;
  return TemperatureRange{*lo, *hi};
}

std::string temperatureRangeText(const TemperatureRange& r) {
  return r.low == r.high ? common::num::shortest(r.low) + " K"
                         : common::num::shortest(r.low) + "-" + common::num::shortest(r.high) + " K";
}

std::string dataFileTitle(const std::vector<std::string>& elements, std::optional<TemperatureRange> range) {
  std::string title = "System " + joined(elements, "-");
  if (range) title += " " + temperatureRangeText(*range);
  return title;
}

}  // namespace lumbra
