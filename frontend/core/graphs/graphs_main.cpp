#include "frontend/core/graphs/graphs_main.hpp"

#include "frontend/core/base/text_format.hpp"
#include "frontend/core/graphs/graphs_common.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace pelkaro::graphs {

namespace {

constexpr int kFontSize = 10;
constexpr int kPlotLeft = 40, kPlotRight = 430, kPlotTop = 10, kPlotBottom = 400;
constexpr int kPlotSpan = 390;  // pixels of the plot frame in x and in y

// The x axis of one graph: where row r (0-based) lies, the four tick labels
// and the axis title.
struct XAxis {
  std::function<double(std::size_t row)> position;  // before truncation
  std::string labels[4];
  std::string title;
};

void clearArea(Canvas& c) {
  c.clear();
  c.setFontSize(kFontSize);
  c.fillRect(0, 0, kMainGraphWidth, kMainGraphHeight, kWhite);
  c.setPen(kBlack, 1);
  c.frame(5, 5, 435, 435);
}

// Width in pixels of `text` in the graphs' font (DejaVu Sans) at `size`,
// from the advance widths of its characters in units of the font height:
// digits 0.64, point and blank 0.32, minus 0.37, letters about 0.62.
int textWidth(const std::string& text, int size) {
  double em = 0;
  for (char ch : text) em += ch == '.' || ch == ' ' ? 0.32 : ch == '-' ? 0.37 : (ch >= '0' && ch <= '9') ? 0.64 : 0.62;
  return static_cast<int>(std::ceil(em * size));
}

// The largest font size up to kFontSize (and at least 7) at which every
// text fits into `width` pixels.
int fittingFontSize(std::initializer_list<const std::string*> texts, int width) {
  int size = kFontSize;
  for (const std::string* t : texts)
    while (size > 7 && textWidth(*t, size) > width) --size;
  return size;
}

// Frame, ticks, tick labels and titles common to every graph. The y tick
// labels end before the ticks left of the axis and the x title before the
// first x tick label: long labels ("14.698") take a smaller font instead
// of running across the axis.
void drawAxes(Canvas& c, const XAxis& x, const std::string yTitle[2], const std::string yLabels[4]) {
  c.setPen(kBlack, 1);
  c.frame(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom);
  // The y labels begin at x = 10 and must end before the axis at x = 40.
  const int ySize = fittingFontSize({&yLabels[0], &yLabels[1], &yLabels[2], &yLabels[3]}, 29);
  for (int k = 1; k <= 4; ++k) {
    const int tx = 40 + 78 * k, ty = 10 + 78 * k;
    c.line(tx, 400, tx, 408);
    c.line(32, ty, 40, ty);
    c.textOut(78 * k + 36, 410, x.labels[k - 1]);
    c.setFontSize(ySize);
    c.textOut(10, 78 * k + 4, yLabels[k - 1]);
    c.setFontSize(kFontSize);
  }
  c.setFontSize(fittingFontSize({&x.title}, 78 + 36 - 8 - 4));
  c.textOut(8, 410, x.title);
  c.setFontSize(kFontSize);
  c.textOut(8, 8, yTitle[0]);
  c.textOut(8, 30, yTitle[1]);
}

// Draws the y titles again once the curves are drawn, each on a white
// ground, so that no curve runs through them.
class TitlesOnTop {
 public:
  TitlesOnTop(Canvas& c, const std::string titles[2]) : c_(c), titles_{titles[0], titles[1]} {}
  ~TitlesOnTop() {
    const int ys[2] = {8, 30};
    for (int i = 0; i < 2; ++i) {
      if (titles_[i].empty()) continue;
      c_.fillRect(7, ys[i] - 1, 9 + textWidth(titles_[i], kFontSize), ys[i] + kFontSize + 2, kWhite);
      c_.setPen(kBlack, 1);
      c_.textOut(8, ys[i], titles_[i]);
    }
  }
  TitlesOnTop(const TitlesOnTop&) = delete;
  TitlesOnTop& operator=(const TitlesOnTop&) = delete;

 private:
  Canvas& c_;
  std::string titles_[2];
};

void legendEntry(Canvas& c, int spacing, int entry, Rgb colour, const std::string& name) {
  c.setPen(colour, 3);
  c.line(445, spacing * entry + 10, 455, spacing * entry + 10);
  c.setPen(kBlack, 1);  // the name in the font colour, black
  c.textOut(460, spacing * entry + 6, name);
}

// One curve through the rows of `values` (y before truncation per row, NaN
// for a point left out). A segment joins two neighbouring points only when
// both exist and neither lies at or below `breakY` (the partial pressures
// restart their curve below the plot).
void curve(Canvas& c, const XAxis& x, const std::vector<double>& ys, Rgb colour,
           int breakY = std::numeric_limits<int>::max()) {
  c.setPen(colour, 2);
  bool joinable = false;
  for (std::size_t r = 0; r < ys.size(); ++r) {
    const double xr = x.position(r);
    if (!std::isfinite(ys[r]) || !std::isfinite(xr)) {
      joinable = false;
      continue;
    }
    const int px = truncPixel(xr), py = truncPixel(ys[r]);
    const bool inside = py < breakY;
    if (joinable && inside)
      c.lineTo(px, py);
    else
      c.moveTo(px, py);
    joinable = inside;
  }
}

std::vector<double> column(const ResultTable& t, std::size_t col) {
  std::vector<double> v;
  for (const auto& row : t.values) v.push_back(col < row.size() ? row[col] : std::numeric_limits<double>::quiet_NaN());
  return v;
}

std::string nameOf(const std::vector<std::string>& names, std::size_t i) { return i < names.size() ? names[i] : ""; }

// --- the four graphs; `t` is null when the table is missing --------------

void partialPressures(Canvas& c, const XAxis& x, const ResultTable* t, const std::string& unitTitle) {
  const std::string titles[2] = {"lg p(i)", unitTitle};
  const std::string labels[4] = {"-1.0", "-3.0", "-5.0", "-7.0"};
  drawAxes(c, x, titles, labels);
  const TitlesOnTop onTop(c, titles);
  if (!t) return;
  int drawn = 0;
  for (std::size_t k = 0; k < t->names.size(); ++k) {
    const std::vector<double> lgp = column(*t, k);
    // A species is drawn when it rises above lg p = -9 somewhere.
    if (std::none_of(lgp.begin(), lgp.end(), [](double v) { return v > -9; })) continue;
    std::vector<double> ys;
    for (double v : lgp) ys.push_back((1 - v) * 39 + 10);
    curve(c, x, ys, curveColour(drawn), 402);
    ++drawn;
    legendEntry(c, 18, drawn, curveColour(drawn - 1), t->names[k]);
  }
}

void solubility(Canvas& c, const XAxis& x, const ResultTable* t, const std::vector<std::string>& elementNames) {
  // The scale runs over lg lambda + 100, so that every value is positive.
  double lo = 500, hi = -std::numeric_limits<double>::infinity();
  bool any = false;
  if (t)
    for (const auto& row : t->values)
      for (double v : row)
        if (std::isfinite(v)) {
          lo = std::min(lo, v + 100);
          hi = std::max(hi, v + 100);
          any = true;
        }
  if (!any) lo = hi = 100;  // no data: the scale of lg lambda = 0
  const double top = hi + 1;
  const long long w = truncScale((top - lo) * 1.25);
  double A = static_cast<double>(w) / 5;
  if (w < 10) A = 2;
  if (w < 5) A = 1;
  const double D = static_cast<double>(truncScale(top)) - 100;
  std::string labels[4];
  for (int k = 1; k <= 4; ++k) labels[k - 1] = formatFixed(D - k * A, 4, 1);
  const std::string titles[2] = {"lg Lambda", "k(i)"};
  drawAxes(c, x, titles, labels);
  const TitlesOnTop onTop(c, titles);
  if (!t) return;
  for (std::size_t i = 0; i < t->names.size(); ++i) {
    std::vector<double> ys;
    for (double v : column(*t, i)) ys.push_back(((D + 100) - (v + 100)) / (5 * A) * kPlotSpan + 10);
    const int number = static_cast<int>(i) + 1;  // element i has colour number i
    curve(c, x, ys, curveColour(number));
    legendEntry(c, 22, number, curveColour(number), nameOf(elementNames, i));
  }
}

void efficiencies(Canvas& c, const XAxis& x, const ResultTable* t, int legendSpacing) {
  double o = -std::numeric_limits<double>::infinity(), m = std::numeric_limits<double>::infinity();
  if (t)
    for (const auto& row : t->values)
      for (double v : row)
        if (std::isfinite(v)) {
          o = std::max(o, v);
          m = std::min(m, v);
        }
  if (!std::isfinite(o)) o = m = 0;
  // Small efficiencies are shown multiplied by 10^3 or 10^6.
  const double u = std::max(o, std::fabs(m));
  double f = 1;
  std::string title = "w(i)";
  if (u < 5) {
    f = 1000;
    title = "10^3*w(i)";
    if (u < 0.005) {
      f = 1e6;
      title = "10^6*w(i)";
    }
  }
  o *= f;
  m *= f;
  const long long B = truncScale(o);
  const long long C = truncScale(m);
  const long long E = B + std::llabs(C - 1) + 2;  // span of the axis, at least 3
  std::string labels[4];
  for (int k = 1; k <= 4; ++k) labels[k - 1] = formatInteger((B + 1) - k * (E / 5), 4);
  const std::string titles[2] = {title, ""};
  drawAxes(c, x, titles, labels);
  const TitlesOnTop onTop(c, titles);
  if (!t) return;
  // The top of the plot stands for B + 1 and every value, of either sign,
  // is placed on that one scale (the tick labels use it too).
  int drawn = 0;
  for (std::size_t k = 0; k < t->names.size(); ++k) {
    const std::vector<double> w = column(*t, k);
    if (std::all_of(w.begin(), w.end(), [](double v) { return v == 0; })) continue;
    std::vector<double> ys;
    for (double v : w) ys.push_back((static_cast<double>(B + 1) - f * v) / static_cast<double>(E) * kPlotSpan + 10);
    curve(c, x, ys, curveColour(drawn));
    ++drawn;
    legendEntry(c, legendSpacing, drawn, curveColour(drawn - 1), t->names[k]);
  }
}

// Migration rates, already in the unit of the graph (10^-3 of the axis
// unit) per row and phase; the first row of a normal calculation is the
// source and holds 0.
void migrationRates(Canvas& c, const XAxis& x, const std::vector<std::vector<double>>& rates,
                    const std::vector<std::string>& names, long long A, const std::string& unitTitle) {
  const long long step = A / 5;
  std::string labels[4];
  for (int k = 1; k <= 4; ++k) labels[k - 1] = formatFixed(static_cast<double>(A - k * step) * 0.001, 5, 3);
  const std::string titles[2] = {" TR", unitTitle};
  drawAxes(c, x, titles, labels);
  const TitlesOnTop onTop(c, titles);
  int drawn = 0;
  for (std::size_t j = 0; j < names.size(); ++j) {
    bool positive = false;
    std::vector<double> ys;
    for (const auto& row : rates) {
      const double v = j < row.size() ? row[j] : std::numeric_limits<double>::quiet_NaN();
      positive = positive || v > 0;
      ys.push_back((1 - v / static_cast<double>(A)) * kPlotSpan + 10);
    }
    if (!positive) continue;
    ++drawn;  // colours start with number 1
    curve(c, x, ys, curveColour(drawn));
    legendEntry(c, 22, drawn, curveColour(drawn), names[j]);
  }
}

double largest(const std::vector<std::vector<double>>& rows) {
  double mx = 0;
  for (const auto& row : rows)
    for (double v : row)
      if (std::isfinite(v)) mx = std::max(mx, v);
  return mx;
}

// --- x axes ---------------------------------------------------------------

// Temperatures from `first` in steps of `step` up to the last step within
// `last`; rows are equally spaced. False when the axis has no extent.
bool temperatureAxis(long long first, long long last, long long step, const std::string& title, XAxis& x) {
  if (step == 0) return false;
  const long long n = (last - first) / step;
  const long long end = first + n * step;
  if (end == first) return false;
  x.position = [=](std::size_t r) {
    return static_cast<double>(r) * static_cast<double>(step) / static_cast<double>(end - first) * kPlotSpan + 40;
  };
  for (int k = 1; k <= 4; ++k) x.labels[k - 1] = std::to_string(first + k * ((end - first) / 5));
  x.title = title;
  return true;
}

// The amounts of a quantity series, in 10^-6 mmol so that the steps are
// whole numbers.
bool quantityAxis(const SeriesGraphInputs& in, XAxis& x) {
  const long long L = std::llround(in.lower * 1e6);
  const long long W = std::llround(in.width * 1e6);
  const long long U = std::llround(in.upper * 1e6);
  if (W <= 0) return false;
  const long long last = L + W * ((U - L) / W);
  if (last == L) return false;
  x.position = [=](std::size_t r) {
    return static_cast<double>(W) * static_cast<double>(r) / static_cast<double>(last - L) * kPlotSpan + 40;
  };
  for (int k = 1; k <= 4; ++k) x.labels[k - 1] = formatFixed(static_cast<double>(L + k * ((last - L) / 5)) / 1e6, 8, 4);
  x.title = "n(" + in.component + ") / mmol" + (in.endOfSeries ? "" : " ---->");
  return true;
}

bool seriesAxis(const SeriesGraphInputs& in, XAxis& x) {
  if (in.kind == SeriesKind::MeanTemperature)
    return temperatureAxis(in.TMean1, in.TMean2, in.TMeanStep, "(T1+T2)/2 / K ---->", x);
  return quantityAxis(in, x);
}

const ResultTable* ptr(const std::optional<ResultTable>& t) { return t ? &*t : nullptr; }

}  // namespace

void drawEmptyGraphArea(Canvas& canvas) { clearArea(canvas); }

void readNormalGraphData(const std::filesystem::path& workDir, const std::string& dataFileName, NormalGraphInputs& in) {
  const DataFileCounts counts = readDataFileCounts(workDir / dataFileName);
  in.NEC = counts.NEC;
  in.NG = counts.NG;
  in.NKR = counts.NKR;
  in.NKV = counts.NKV;
  in.p = readResultTable(workDir / ("p_" + dataFileName), TableLayout::Result, in.NG);
  in.l = readResultTable(workDir / ("l_" + dataFileName), TableLayout::Result, in.NEC);
  in.w.reset();
  in.CVT.reset();
  if (in.CalcKind == CalculationKind::Transport) {
    in.molarMasses = readMolarMasses(workDir / "textfile", in.NKR);
    in.w = readResultTable(workDir / ("w_" + dataFileName), TableLayout::Result, in.NG);
    in.CVT =
        readResultTable(workDir / ("CVT_" + dataFileName), TableLayout::Result, in.NKR + (in.NKV >= 1 ? in.NKV : 0));
  }
}

bool bilder(Canvas& canvas, int item, const NormalGraphInputs& in) {
  clearArea(canvas);
  XAxis x;
  if (!temperatureAxis(in.T1, in.T2, in.DeltaT, "T / K ---->", x)) return false;
  switch (item) {
    case kPartialPressures:
      partialPressures(canvas, x, ptr(in.p), "/ atm");
      return true;
    case kSolubility:
      solubility(canvas, x, ptr(in.l), in.elementNames);
      return true;
    case kTransportEfficiencies:
      efficiencies(canvas, x, ptr(in.w), 18);
      return true;
    case kMigrationRates: {
      // Rates x 10^6 in mol/(h cm) become 10^-3 mg/h with the molar mass,
      // or 10^-6 mol/h when phases of variable composition take part.
      std::vector<std::vector<double>> rates;
      std::vector<std::string> names;
      if (in.CVT) {
        names = in.CVT->names;
        rates.emplace_back(names.size(), 0.0);  // the source
        for (const auto& row : in.CVT->values) {
          std::vector<double> r(row.size());
          for (std::size_t j = 0; j < row.size(); ++j) {
            double M = 1000;
            if (in.NKV < 1)
              M = j < in.molarMasses.size() ? in.molarMasses[j] : std::numeric_limits<double>::quiet_NaN();
            r[j] = in.crossSection * (row[j] * M) / in.distance;
          }
          rates.push_back(std::move(r));
        }
      }
      const long long A = truncScale(largest(rates) + 1);
      migrationRates(canvas, x, rates, names, A, in.NKV >= 1 ? "10^-6*mol/h" : "mg/h");
      return true;
    }
    default:
      return false;
  }
}

void readSeriesGraphData(const std::filesystem::path& workDir, int NEC, int NG, int NKR, SeriesGraphInputs& in) {
  // Only the files of this series: the files an earlier series left behind
  // may belong to another data file with other column counts.
  in.pserie.reset();
  in.lserie.reset();
  in.trserie.reset();
  in.wserie.reset();
  if (in.kind == SeriesKind::QuantityOneTemperature) {
    in.pserie = readResultTable(workDir / "pserie.tmp", TableLayout::QuantitySeries, NG);
    in.lserie = readResultTable(workDir / "lserie.tmp", TableLayout::QuantitySeries, NEC);
  } else {
    in.trserie = readResultTable(workDir / "trserie.tmp", TableLayout::TransportSeries, NKR);
    in.wserie = readResultTable(workDir / "wserie.tmp", TableLayout::TransportSeries, NG);
  }
}

bool spezialbilder(Canvas& canvas, int item, const SeriesGraphInputs& in) {
  clearArea(canvas);
  XAxis x;
  if (!seriesAxis(in, x)) return false;
  switch (item) {
    case kPartialPressures:
      if (!in.pserie) return false;
      partialPressures(canvas, x, ptr(in.pserie), " /atm");
      return true;
    case kSolubility:
      if (!in.lserie) return false;
      solubility(canvas, x, ptr(in.lserie), in.elementNames);
      return true;
    case kTransportEfficiencies:
      if (!in.wserie) return false;
      efficiencies(canvas, x, ptr(in.wserie), 22);
      return true;
    case kMigrationRates: {
      if (!in.trserie) return false;
      // The series file holds mg/h; the axis works in 10^-3 mg/h.
      std::vector<std::vector<double>> rates = in.trserie->values;
      for (auto& row : rates)
        for (double& v : row) v *= 1000;
      const double mx = largest(rates);
      if (!(mx > 0)) return false;  // all rates 0: the series reports it, nothing is drawn
      // At least 1, so that rates below 1/1200 mg/h still have an axis.
      const long long A = std::max<long long>(1, truncScale(1.2 * mx));
      migrationRates(canvas, x, rates, in.trserie->names, A, "mg/h");
      return true;
    }
    default:
      return false;
  }
}

GraphRedraw RadioGroup3Click(const GraphSelectionState& s, int item) {
  GraphRedraw r{item, GraphRedraw::Draw::Nothing};
  const bool transportItem = item == kTransportEfficiencies || item == kMigrationRates;
  if (s.ResultsShown && !s.SeriesMode && !s.SeriesResults) {
    // A temperature series has no transport efficiencies or migration rates.
    if (s.CalcKind == CalculationKind::TemperatureSeries && transportItem) r.selection = s.GraphChoice;
    if (s.CalcKind != CalculationKind::OneTemperature) r.draw = GraphRedraw::Draw::Bilder;
    return r;
  }
  if (s.SeriesResults) {
    if (s.CalcKind == CalculationKind::Transport && !transportItem) r.selection = s.GraphChoice;
    if (s.CalcKind == CalculationKind::OneTemperature && transportItem) r.selection = s.GraphChoice;
    r.draw = GraphRedraw::Draw::Spezialbilder;
  }
  return r;
}

}  // namespace pelkaro::graphs
