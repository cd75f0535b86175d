/*
 * Turns a loaded result set into a picture, a text listing and export lines, all read from the
 * same derived tables. Prepare copies one table into the series of a PlotState, settles the limit
 * fields and the x 1000 scaling, and reads the axis range back; Draw then paints from that state,
 * so it needs a Prepare after a change of data, mode or limits. Listings and exports bypass the
 * PlotState and read the ResultSet directly, which keeps the scaling out of them. The tables must
 * be filled beforehand, by Recompute and, for migration rates, ConvertMigrationRates in the unit
 * that is passed here.
 */
#include "frontend/core/vizidevo/vizidevo_plot.hpp"

#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/results/csv_tables.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace pelkaro::viz {

using graphs::curveColour;
using graphs::truncPixel;

namespace {

constexpr int kFontSize = 11;

// Solubilities belong to components and migration rates to condensed phases, so a choice of gas
// species cannot filter them.
bool selectionApplies(GraphMode m) { return m == GraphMode::PartialPressures || m == GraphMode::TransportEfficiencies; }

// The power of ten is the factor already applied to the plotted number: a rate of 2*10^-6 mol/h is
// plotted as 2 under "10^6*mol/h", and as 2000 under "10^9*mol/h" once scaled.
const char* migrationLabel(MigrationUnit unit, bool scaled) {
  switch (unit) {
    case MigrationUnit::MolPerHourCm:
      return scaled ? "TR in 10^9*mol/h*cm" : "TR in 10^6*mol/h*cm";
    case MigrationUnit::MolPerHour:
      return scaled ? "TR in 10^9*mol/h" : "TR in 10^6*mol/h";
    case MigrationUnit::MgPerHour:
      return scaled ? "TR in 10^3*mg/h" : "TR in mg/h";
  }
  return "";
}

// Returns a reference into the result set, indexed [row][column]; it is valid only as long as that
// set lives and its tables are not rebuilt.
const std::vector<std::vector<double>>& tableOf(const ResultSet& s, GraphMode m) {
  switch (m) {
    case GraphMode::PartialPressures:
      return s.lgp;
    case GraphMode::Solubility:
      return s.lgLambda;
    case GraphMode::TransportEfficiencies:
      return s.w;
    case GraphMode::MigrationRates:
      return s.migration;
  }
  return s.lgp;
}

// These are the names of the result file, index for index with the columns of tableOf. For
// solubilities the list may be longer than the table is wide, so seriesCount sets the bound.
const std::vector<std::string>& labelsOf(const ResultSet& s, GraphMode m) {
  if (m == GraphMode::Solubility) return s.components;
  if (m == GraphMode::MigrationRates) return s.condensedNames;
  return s.gasNames;
}

// lgLambda has columns only for c < NEC, so the solubility graph must not run over all NE
// components.
std::size_t seriesCount(const ResultSet& s, GraphMode m) {
  if (m == GraphMode::Solubility) return static_cast<std::size_t>(s.NEC);
  if (m == GraphMode::MigrationRates) return static_cast<std::size_t>(s.phases());
  return static_cast<std::size_t>(s.NG);
}

// A limit field as a number; a text that is not a number counts as 0.
double fieldValue(const std::string& text) {
  // Blanks are dropped because the limit fields are written padded by formatFixed; " 3,5" becomes
  // "3.5" before it is parsed.
  std::string t;
  for (char c : text)
    if (c != ' ') t += c == ',' ? '.' : c;  // a decimal comma, as the window takes it
  double v = 0;
  return common::FreeFormatReader::parseReal(t, v) ? v : 0.0;
}

// Largest and smallest finite value of the visible series, the search
// starting from `hiStart` and `loStart`.
void extremes(const std::vector<Series>& series, double hiStart, double loStart, double& hi, double& lo) {
  // The starts also bound the result: hi never falls below hiStart and lo never rises above
  // loStart. Without a finite visible value both starts come back unchanged. NaN and infinite
  // entries, such as mg/h rates of phases of variable composition, do not count.
  hi = hiStart;
  lo = loStart;
  for (const auto& s : series) {
    if (!s.visible) continue;
    for (double v : s.values)
      if (std::isfinite(v)) {
        hi = std::max(hi, v);
        lo = std::min(lo, v);
      }
  }
}

// Changes the copies held by the series, not the result set. Prepare rebuilds the series on each
// call, so the factor is applied once and does not build up over redraws.
void scaleValues(std::vector<Series>& series) {
  for (auto& s : series)
    for (double& v : s.values) v *= 1000;
}

// Expects the series to be filled and unscaled. It writes limits as text with one decimal, and
// Prepare reads them back, so the range in use is the rounded one shown in the fields.
void resetLimits(GraphMode mode, MigrationUnit unit, PlotState& st) {
  double hi = 0, lo = 0;
  st.scaled = false;
  switch (mode) {
    case GraphMode::PartialPressures:
      // Fixed range of lg p. A pressure read as 0 is stored as -30 and so lies exactly on the
      // lower limit; a species with nothing above that gets no curve, since drawable asks for more
      // than ymin.
      st.upperLimit = "0";
      st.lowerLimit = "-30";
      return;
    case GraphMode::Solubility:
      // One decade is left free on both sides: values from -5.6 to -2.3 give the limits -6.6 and
      // -1.3.
      extremes(st.series, -100, 400, hi, lo);
      st.upperLimit = formatFixed(hi + 1, 4, 1);
      st.lowerLimit = formatFixed(lo - 1, 4, 1);
      return;
    case GraphMode::TransportEfficiencies:
      extremes(st.series, -100000, 100000, hi, lo);
      st.upperLimit = formatFixed(hi + 0.1, 4, 1);
      st.lowerLimit = formatFixed(lo - 0.1, 4, 1);
      // Small efficiencies are shown x 1000. With hi = 0.8 and lo = -0.5 the sum is 1.3, so the
      // limits become 800.0 and -500.0, without the margin of 0.1; with hi = 1.5 and lo = -1 the
      // sum is 2.5 and they stay 1.6 and -1.1.
      if (std::fabs(lo) + hi < 2) {
        st.scaled = true;
        scaleValues(st.series);
        st.axisLabel = "10^3*w(i)";
        st.upperLimit = formatFixed(hi * 1000, 4, 1);
        st.lowerLimit = formatFixed(lo * 1000, 4, 1);
      }
      return;
    case GraphMode::MigrationRates:
      extremes(st.series, -100000, 100000, hi, lo);
      st.upperLimit = formatFixed(hi, 4, 1);
      st.lowerLimit = formatFixed(lo, 4, 1);
      // The largest rate alone decides: 0.02 is scaled and gives an upper limit of 20.0, while 0.5
      // stays as it is. hi and lo were taken before scaleValues, so they need the factor here
      // themselves.
      if (hi < 0.5) {
        st.scaled = true;
        scaleValues(st.series);
        st.axisLabel = migrationLabel(unit, true);
        st.upperLimit = formatFixed(hi * 1000, 4, 1);
        st.lowerLimit = formatFixed(lo * 1000, 4, 1);
      }
      return;
  }
}

// The test for 0 matters when ymin is negative: a series of zeros would otherwise count as above
// the limit and take a colour and a legend entry. NaN fails the comparison and does not make a
// series drawable.
bool drawable(const Series& s, double ymin) {
  if (!s.visible) return false;
  return std::any_of(s.values.begin(), s.values.end(), [&](double v) { return v > ymin && v != 0; });
}

// Draws rows t1Row to t2Row from left to right; a t2Row before t1Row gives no curve. Two rows are
// needed to find the temperature step.
void curve(Canvas& c, const ResultSet& set, const PlotState& st, const Series& s) {
  const int first = st.t1Row, last = std::min(st.t2Row, set.rows() - 1);
  if (set.rows() < 2 || first < 0) return;
  const double rowStep = std::fabs(set.T[0] - set.T[1]);  // the rows are taken as equally spaced
  const double xspan = st.xmax - st.xmin, yspan = std::fabs(st.ymax - st.ymin);
  // Both spans are divisors below. The negated form also turns away NaN.
  if (!(xspan != 0 && std::isfinite(xspan) && yspan > 0 && std::isfinite(yspan))) return;
  bool penDown = false;
  for (int r = first; r <= last; ++r) {
    const double v = r < static_cast<int>(s.values.size()) ? s.values[static_cast<std::size_t>(r)] : NAN;
    if (!std::isfinite(v)) {  // a point that cannot be placed lifts the pen
      penDown = false;
      continue;
    }
    // The absolute value puts the first row at the left edge for rising and falling temperatures
    // alike. With steps of 50 K and a span of 200 K, the third row lands at 50 + 400 * 100 / 200 =
    // 250, the middle of the box.
    const int x = truncPixel(50 + 400 * std::fabs((r - first) * rowStep / xspan));
    // ymax maps to 50 and a lower ymin to 510: for limits 0 and -30 a value of -15 lands at 280.
    const int y = truncPixel(50 + 460 * (st.ymax - v) / yspan);
    // A point far outside the box is moved to, not drawn to. Points up to 30 pixels above or 40
    // below are still joined, and Draw paints over the overshoot afterwards.
    if (y < 20 || y > 550) penDown = false;
    if (penDown)
      c.lineTo(x, y);
    else
      c.moveTo(x, y);
    // Decides about the next segment: it may start here, even from a point outside the box, unless
    // this value lies 100 or more below ymin.
    penDown = v > st.ymin - 100;
  }
}

std::string temperatureText(double T) { return formatFixed(T, 8, 1); }

}  // namespace

// Order matters here: the series come first, then the limits and scaling that depend on them, and
// the numeric range last, from the limit fields. The mode and rows are taken as given; t1Row and
// t2Row must be set by the caller.
void Prepare(const ResultSet& set, GraphMode mode, const std::vector<std::string>& selected, MigrationUnit unit,
             PlotState& st) {
  st.mode = mode;
  st.series.clear();
  const auto& table = tableOf(set, mode);
  const auto& labels = labelsOf(set, mode);
  const std::size_t n = seriesCount(set, mode);
  for (std::size_t i = 0; i < n; ++i) {
    Series s;
    // The selection is compared with this name from the result file, so the shown name may replace
    // the label only after the visibility is settled.
    s.label = i < labels.size() ? labels[i] : "";
    if (selectionApplies(mode) && !selected.empty())
      s.visible = std::find(selected.begin(), selected.end(), s.label) != selected.end();
    // The legend shows the name as the data file writes it.
    const auto& shown = mode == GraphMode::MigrationRates ? set.condensedShown
                        : mode == GraphMode::Solubility   ? set.components
                                                          : set.gasShown;
    if (i < shown.size()) s.label = shown[i];
    // A missing entry becomes NaN instead of being skipped, so that values[r] keeps belonging to
    // row r.
    for (const auto& row : table) s.values.push_back(i < row.size() ? row[i] : NAN);
    st.series.push_back(std::move(s));
  }
  switch (mode) {
    case GraphMode::PartialPressures:
      st.axisLabel = "lg[p(i)/atm]";
      break;
    case GraphMode::Solubility:
      st.axisLabel = "lg[lambda(i)]";
      break;
    case GraphMode::TransportEfficiencies:
      st.axisLabel = "w(i)";
      break;
    case GraphMode::MigrationRates:
      st.axisLabel = migrationLabel(unit, false);
      break;
  }
  // Guards against a scaled flag left over from another graph: logarithms are not multiplied even
  // if it is still set.
  const bool scalable = mode == GraphMode::TransportEfficiencies || mode == GraphMode::MigrationRates;
  // A reset decides the scaling anew. Otherwise the earlier choice is repeated on the freshly
  // copied values, because the kept limit fields are in that unit.
  if (st.resetLimits) {
    resetLimits(mode, unit, st);
  } else if (scalable && st.scaled) {
    scaleValues(st.series);
    st.axisLabel = mode == GraphMode::TransportEfficiencies ? "10^3*w(i)" : migrationLabel(unit, true);
  }
  st.resetLimits = false;
  const int rows = set.rows();
  // Row choices beyond the current file are pulled to its nearest row. The check for rows comes
  // first because the clamp needs a non-empty range. xmin is the temperature of t1Row and may be
  // the larger of the two.
  st.xmin = rows > 0 ? set.T[static_cast<std::size_t>(std::clamp(st.t1Row, 0, rows - 1))] : 0;
  st.xmax = rows > 0 ? set.T[static_cast<std::size_t>(std::clamp(st.t2Row, 0, rows - 1))] : 0;
  st.ymax = fieldValue(st.upperLimit);
  st.ymin = fieldValue(st.lowerLimit);
}

void drawEmptyPicture(Canvas& c) {
  c.clear();
  c.setFontSize(kFontSize);
  c.fillRect(0, 0, kPictureWidth, kPictureHeight, kWhite);
  c.setPen(kBlack, 1);
  c.frame(1, 1, 527, 563);
}

// Paints in layers: curves and legend, then white bands over the overshoot, then frames, ticks and
// texts, which the bands would erase if drawn earlier. Without a loaded set the canvas is left
// untouched; drawEmptyPicture serves that case.
void Draw(Canvas& c, const ResultSet& set, const PlotState& st) {
  if (!set.loaded()) return;
  c.clear();
  c.setFontSize(kFontSize);
  c.fillRect(0, 0, kPictureWidth, kPictureHeight, kWhite);
  int drawn = 0;
  for (const auto& s : st.series) {
    if (!drawable(s, st.ymin)) continue;
    // Colours and legend places follow the count of drawn curves, not the series index, so hiding
    // one species shifts those after it.
    const Rgb colour = curveColour(drawn);
    c.setPen(colour, 2);
    curve(c, set, st, s);
    const int n = drawn + 1;
    c.setPen(colour, 3);
    // Entries are 18 pixels apart. With the 22 species of kMaxGasSpecies the last line lies at y =
    // 456, still clear of the band that starts at 510.
    c.line(455, 60 + 18 * n, 465, 60 + 18 * n);
    c.setPen(kBlack, 2);
    c.textOut(470, 56 + 18 * n, s.label);
    ++drawn;
  }
  // Cut off what the curves drew above and below the plot box.
  c.fillRect(0, 0, kPictureWidth, 50, kWhite);
  c.fillRect(0, 510, kPictureWidth, kPictureHeight, kWhite);
  c.setPen(kBlack, 1);
  // Labels the four inner fifths of each axis: limits 0 and -30 give -6, -12, -18 and -24
  // downwards. The positions match the tick marks drawn below, where j = k - 1.
  for (int k = 1; k <= 4; ++k) {
    c.textOut(10, 136 + 92 * (k - 1), formatFixed(st.ymax - k * (st.ymax - st.ymin) / 5, 6, 1));
    c.textOut(36 + 80 * k, 520, formatFixed(st.xmin + k * (st.xmax - st.xmin) / 5, 6, 1));
  }
  c.frame(1, 1, 527, 563);
  c.frame(50, 50, 450, 510);
  c.textOut(20, 530, "T / K ------>");
  c.textOut(170, 20, set.title);
  for (int j = 0; j <= 3; ++j) {
    c.line(130 + 80 * j, 510, 130 + 80 * j, 518);
    c.line(42, 142 + 92 * j, 50, 142 + 92 * j);
  }
  c.textOut(5, 25, st.axisLabel);
  for (int y : {45, 55, 65, 75}) c.textOut(20, y, "|");
  c.textOut(19, 85, "V");
}

// A phase of the listing: its name and, for a phase of variable
// composition, its composition in row r ("Zn(y)Cd(1-y)S (y = 0.03812)").
std::string phaseWithComposition(const ResultSet& s, const std::vector<std::string>& names, std::size_t j,
                                 std::size_t r) {
  // The index j counts pure phases first, so j - NKR is the number of the phase of variable
  // composition. Without composition values in the row the bare name stays.
  std::string text = names[j];
  if (s.variable(static_cast<int>(j))) {
    const std::string composition = compositionText(s, static_cast<int>(j) - s.NKR, static_cast<int>(r));
    if (!composition.empty()) text += " (" + composition + ")";
  }
  return text;
}

namespace {

// The condensed phases present at row `r`, under `names`.
std::string presentPhases(const ResultSet& s, const std::vector<std::string>& names, std::size_t r) {
  std::string line;
  for (std::size_t j = 0; j < static_cast<std::size_t>(s.phases()); ++j)
    if (s.present[r][j] == 1) line += phaseWithComposition(s, names, j, r) + "  ";
  return line;
}

// "Transport results": the phases at the source, and at each sink those
// deposited (with their migration rates when asked for).
void listTransportResults(const ResultSet& s, const ListingOptions& o, const std::vector<std::string>& names,
                          std::vector<std::string>& out) {
  // Indexed by MigrationUnit, so the order must follow the values of that enum.
  static const char* unitText[] = {"*10^-6 mol/h*cm  ", "*10^-6 mol/h  ", " mg/h  "};
  out.emplace_back("Transport results:");
  out.emplace_back();
  out.push_back(temperatureText(s.T[0]) + " K (Source):   " + presentPhases(s, names, 0));
  out.emplace_back();
  std::vector<std::string> inMolPerHour;  // phases of variable composition listed in 10^-6 mol/h
  for (std::size_t r = 1; r < s.T.size(); ++r) {
    std::string line = temperatureText(s.T[r]) + " K:   ";
    for (std::size_t j = 0; j < static_cast<std::size_t>(s.phases()); ++j) {
      // The raw rate decides what was deposited, which keeps the list of phases independent of the
      // unit. The negated comparison also skips NaN.
      if (!(s.rawRate[r][j] > 0)) continue;
      line += phaseWithComposition(s, names, j, r) + "  ";
      if (!o.withMigrationRates) continue;
      if (std::isnan(s.migration[r][j])) {
        // No molar mass for mg/h: the rate in 10^-6 mol/h instead.
        line += formatFixed(s.migrationMolPerHour[r][j], 10, 3) + unitText[1];
        // A phase may be deposited at several sinks; its name is noted once so that the closing
        // remark appears once.
        if (std::find(inMolPerHour.begin(), inMolPerHour.end(), names[j]) == inMolPerHour.end())
          inMolPerHour.push_back(names[j]);
      } else {
        line += formatFixed(s.migration[r][j], 10, 3) + unitText[static_cast<int>(o.unit)];
      }
    }
    out.push_back(line);
    out.emplace_back();
  }
  for (const std::string& name : inMolPerHour) {
    out.push_back(name +
                  ": rates in 10^-6 mol/h; its molar mass follows its composition, so the graph in mg/h "
                  "leaves it out");
    out.emplace_back();
  }
}

// "Difference of solubility": lambda at the source minus lambda at each sink.
void listSolubilityDifference(const ResultSet& s, std::vector<std::string>& out) {
  out.emplace_back("Difference of solubility T(Source) - T:");
  out.emplace_back();
  for (std::size_t r = 1; r < s.T.size(); ++r) {
    std::string line = temperatureText(s.T[r]) + " K:   ";
    // A positive number means more of the component is dissolved at the source than at the sink:
    // lg lambda of -2 and -3 gives 0.01 - 0.001 = 0.009.
    for (std::size_t c = 0; c < static_cast<std::size_t>(s.NEC); ++c) {
      // lambda itself, not its logarithm
      const double diff = std::pow(10.0, s.lgLambda[0][c]) - std::pow(10.0, s.lgLambda[r][c]);
      line += " " + s.components[c] + " " + formatFixed(diff, 10, 4);
    }
    out.push_back(line);
    out.emplace_back();
  }
}

}  // namespace

std::vector<std::string> buildListing(const ResultSet& s, const ListingOptions& o) {
  std::vector<std::string> out;
  const std::size_t phases = static_cast<std::size_t>(s.phases());
  // The shown names are used only if there is one for each phase, since the listing indexes them
  // by phase without a further check.
  const auto& names = o.writtenNames && s.condensedShown.size() == phases ? s.condensedShown : s.condensedNames;
  if (s.kind == ResultKind::Gas) {
    for (std::size_t r = 0; r < s.T.size(); ++r) {
      out.push_back(temperatureText(s.T[r]) + " K:   " + presentPhases(s, names, r));
      out.emplace_back();
    }
    return out;
  }
  if (s.kind != ResultKind::Transport) return out;
  // Both sections read row 0 as the source, so an empty series of temperatures must be kept out.
  if (o.listTransportResults && !s.T.empty()) listTransportResults(s, o, names, out);
  if (o.listSolubilityDifference && !s.T.empty()) {
    if (o.listTransportResults) out.emplace_back();
    listSolubilityDifference(s, out);
  }
  return out;
}

namespace {

// Indexed by MigrationUnit like unitText, but spelled for the unit column and headers of the CSV.
const char* const kMigrationUnits[] = {"1e-6 mol/(h cm)", "1e-6 mol/h", "mg/h"};

// The deposited phases of a migration-rate export: those with a rate above
// 0 somewhere; every column of the other graphs.
std::vector<std::size_t> exportedColumns(const ResultSet& s, GraphMode mode) {
  // Gives column indices, used by both exports so that their columns agree. In mg/h a phase of
  // variable composition has only NaN, which is not above 0, and so gets no column.
  const auto& table = tableOf(s, mode);
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < seriesCount(s, mode); ++i) {
    bool positive = mode != GraphMode::MigrationRates;
    for (const auto& row : table) positive = positive || (i < row.size() && row[i] > 0);
    if (positive) columns.push_back(i);
  }
  return columns;
}

// A number as the text export or listing writes it (`decimals` places;
// width 0: no padding): the CSV holds the numbers of the text.
std::string asWritten(double v, int decimals) { return formatFixed(v, 0, decimals); }

}  // namespace

std::vector<std::string> exportGraphData(const ResultSet& s, GraphMode mode, MigrationUnit unit) {
  std::vector<std::string> out;
  const auto& table = tableOf(s, mode);
  const auto& labels = labelsOf(s, mode);
  // Only the phases deposited somewhere (migration rates).
  const std::vector<std::size_t> columns = exportedColumns(s, mode);
  if (mode == GraphMode::MigrationRates) {
    static const char* heads[] = {"Migration rates in 10^-6 mol/h*cm", "Migration rates in 10^-6 mol/h",
                                  "Migration rates in mg/h"};
    out.emplace_back(heads[static_cast<int>(unit)]);
    out.emplace_back();
  }
  std::string head = "Temperature";
  for (std::size_t i : columns) head += padLeft(i < labels.size() ? labels[i] : "", 12);
  out.push_back(head);
  out.emplace_back();
  for (std::size_t r = 0; r < s.T.size(); ++r) {
    // Temperatures go out as whole kelvins. nearbyint follows the current rounding mode; in the
    // default one a half goes to the even neighbour, so 1000.5 gives 1000.
    std::string line = formatInteger(graphs::truncScale(std::nearbyint(s.T[r])), 10);
    for (std::size_t i : columns) line += formatFixed(table[r][i], 12, 5);
    out.push_back(line);
  }
  return out;
}

// Takes its numbers with the same rounding as the text export: whole kelvins and five decimals.
// Only names and headers differ.
std::vector<std::string> exportGraphDataCsv(const ResultSet& s, GraphMode mode, MigrationUnit unit) {
  const auto& table = tableOf(s, mode);
  const auto& shown = mode == GraphMode::MigrationRates ? s.condensedShown
                      : mode == GraphMode::Solubility   ? s.components
                                                        : s.gasShown;
  const auto& labels = labelsOf(s, mode);
  // Indexed by GraphMode, so the entries must keep the order of that enum.
  const std::string units[] = {"[lg(p/atm)]", "[lg(lambda)]", "[w]",
                               std::string("[") + kMigrationUnits[static_cast<int>(unit)] + "]"};
  const std::vector<std::size_t> columns = exportedColumns(s, mode);
  std::string head = "T [K]";
  for (std::size_t i : columns) {
    const std::string name = i < shown.size() ? shown[i] : i < labels.size() ? labels[i] : "";
    head += "," + csvField(name + " " + units[static_cast<int>(mode)]);
  }
  std::vector<std::string> out = {head};
  for (std::size_t r = 0; r < s.T.size(); ++r) {
    std::string line = asWritten(static_cast<double>(graphs::truncScale(std::nearbyint(s.T[r]))), 0);
    for (std::size_t i : columns) line += "," + asWritten(i < table[r].size() ? table[r][i] : NAN, 5);
    out.push_back(line);
  }
  return out;
}

// Names and rates do not depend on writtenNames or withMigrationRates; the two section switches
// and the unit are what counts here.
std::vector<std::string> listingCsv(const ResultSet& s, const ListingOptions& o) {
  std::vector<std::string> out = {"T [K],what,name,value,unit"};
  const std::size_t phases = static_cast<std::size_t>(s.phases());
  const auto& names = s.condensedShown.size() == phases ? s.condensedShown : s.condensedNames;
  // The value goes in unquoted, so callers must pass a plain number or an empty text; the other
  // texts pass through csvField.
  const auto row = [&](double T, const std::string& what, const std::string& name, const std::string& value,
                       const std::string& unitText) {
    out.push_back(csvNumber(T) + "," + csvField(what) + "," + csvField(name) + "," + value + "," + csvField(unitText));
  };
  // The composition of a phase of variable composition in row r, one
  // record a value ("composition y").
  const auto composition = [&](std::size_t r, std::size_t j) {
    if (!s.variable(static_cast<int>(j))) return;
    for (const CompositionValue& c : compositionOf(s, static_cast<int>(j) - s.NKR, static_cast<int>(r)))
      row(s.T[r], "composition " + c.name, names[j], asWritten(c.value, 5), "");
  };
  // Each phase record is followed directly by its composition records at the same temperature. The
  // bounds checks let a row without presence flags yield no records.
  const auto present = [&](std::size_t r, const std::string& what) {
    for (std::size_t j = 0; j < phases && r < s.present.size() && j < s.present[r].size(); ++j)
      if (s.present[r][j] == 1) {
        row(s.T[r], what, names[j], "", "");
        composition(r, j);
      }
  };
  if (s.kind == ResultKind::Gas) {
    for (std::size_t r = 0; r < s.T.size(); ++r) present(r, "present");
    return out;
  }
  if (s.kind != ResultKind::Transport || s.T.empty()) return out;
  if (o.listTransportResults) {
    present(0, "present at the source");
    for (std::size_t r = 1; r < s.T.size(); ++r)
      for (std::size_t j = 0; j < phases; ++j)
        if (s.rawRate[r][j] > 0) {
          // A phase of variable composition in mg/h: in 10^-6 mol/h (no
          // molar mass), as the text window lists it.
          if (std::isnan(s.migration[r][j]))
            row(s.T[r], "migration rate", names[j], asWritten(s.migrationMolPerHour[r][j], 3), kMigrationUnits[1]);
          else
            row(s.T[r], "migration rate", names[j], asWritten(s.migration[r][j], 3),
                kMigrationUnits[static_cast<int>(o.unit)]);
          composition(r, j);
        }
  }
  if (o.listSolubilityDifference)
    for (std::size_t r = 1; r < s.T.size(); ++r)
      for (std::size_t c = 0; c < static_cast<std::size_t>(s.NEC); ++c)
        row(s.T[r], "difference of solubility T(Source) - T", s.components[c],
            asWritten(std::pow(10.0, s.lgLambda[0][c]) - std::pow(10.0, s.lgLambda[r][c]), 4), "");
  return out;
}

// Binary mode keeps the written CR LF from being translated again on Windows. An existing file is
// emptied on opening, so a later failure does not bring its old contents back.
void writeTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw FileError("Cannot write the file " + path.string());
  for (const auto& l : lines) out << l << "\r\n";
  // Buffered output may fail only when it reaches the disk; flushing first lets the check below
  // see that.
  out.flush();
  if (!out) throw FileError("Writing the file " + path.string() + " failed");
}

}  // namespace pelkaro::viz
