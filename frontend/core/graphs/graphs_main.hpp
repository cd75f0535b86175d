// The four graphs of the main window's drawing area `Image1` (536 x 440
// pixels): partial pressures, solubilities, transport efficiencies and
// migration rates, for a normal calculation (`bilder`, over the temperature)
// and for a series calculation (`spezialbilder`, over the varied amount or
// the mean temperature), plus the redraw rules of `RadioGroup3Click` and the
// empty graph area.
//
// The functions draw onto a Canvas from explicit inputs: the grid values and
// edits they need, the counts of the data-file copy, and the tables already
// read (graphs_tables.hpp). A table that is std::nullopt is missing: the
// graph then shows its frame, titles and ticks without curves.
//
// Geometry (origin top left): outer frame (5,5)-(435,435); plot frame
// (40,10)-(430,400), data mapped to x 40..430 and y 10..400; four x ticks at
// x = 118 + 78(k-1) and four y ticks at y = 88 + 78(k-1); legend entries at
// the right of the frame.
#pragma once

#include "frontend/core/base/calculation_kind.hpp"
#include "frontend/core/graphs/canvas.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro::graphs {

inline constexpr int kMainGraphWidth = 536;
inline constexpr int kMainGraphHeight = 440;

// The items of `RadioGroup3` ("Graphics").
enum GraphItem : int {
  kPartialPressures = 0,
  kSolubility = 1,
  kTransportEfficiencies = 2,
  kMigrationRates = 3,
};

// Start-up, Load data, Load job, a failed calculation: the area filled white
// with the outer frame only.
void drawEmptyGraphArea(Canvas& canvas);

// Inputs of a graph of a normal calculation (temperature series or transport).
struct NormalGraphInputs {
  CalculationKind CalcKind = CalculationKind::TemperatureSeries;  // a temperature series or a transport
  int T1 = 0, T2 = 0, DeltaT = 0;           // `StringGrid2` cells (0,1), (1,1), (2,1)
  int NEC = 0, NG = 0, NKR = 0, NKV = 0;    // header of the data-file copy
  std::vector<std::string> elementNames;    // `StringGrid1` column 1, rows 1..NEC
  std::vector<double> molarMasses;          // "textfile": g/mol of the NKR pure phases (transport)
  double distance = 0;                      // s in cm (`LabeledEdit3`)
  double crossSection = 0;                  // q in cm^2 (`LabeledEdit4`)
  std::optional<ResultTable> p, l, w, CVT;  // "p_", "l_", "w_", "CVT_" + DataFileName
};

// Reads the counts of the data-file copy `workDir/dataFileName`, the tables
// "p_", "l_" (and in transport "w_", "CVT_" and the molar masses of
// "textfile") into `in`. Missing tables stay std::nullopt. Throws
// ResultFileError for a missing data-file copy or a malformed file.
void readNormalGraphData(const std::filesystem::path& workDir, const std::string& dataFileName, NormalGraphInputs& in);

// Draws item `item` of `RadioGroup3` for the last normal calculation.
// Returns false when the x axis is undefined (a temperature step of 0, or a
// range without a second temperature): the area is then left empty.
bool bilder(Canvas& canvas, int item, const NormalGraphInputs& in);

// The three series calculations.
enum class SeriesKind {
  QuantityOneTemperature,  // `spezial3`: amount of a component at one temperature
  QuantityTransport,       // `spezial2`: amount of a component in transport
  MeanTemperature,         // `spezial1`: mean temperature of a transport
};

struct SeriesGraphInputs {
  SeriesKind kind = SeriesKind::QuantityOneTemperature;
  std::string component;                      // quantity series: the varied formula
  double lower = 0, upper = 0, width = 0;     // quantity series: `Edit1`..`Edit3` in mmol
  int TMean1 = 0, TMean2 = 0, TMeanStep = 0;  // mean-temperature series: `StringGrid3` row 1
  bool endOfSeries = false;                   // drawn at the end of the series (no arrow in the title)
  std::vector<std::string> elementNames;      // `StringGrid1` column 1, rows 1..NEC
  std::optional<ResultTable> pserie, lserie, trserie, wserie;
};

// Reads the series files of `workDir` that the series `in.kind` writes:
// "pserie.tmp" and "lserie.tmp" (NG and NEC columns) for the series at one
// temperature, "trserie.tmp" and "wserie.tmp" (NKR and NG columns) for the
// transport series. The others are left unread.
void readSeriesGraphData(const std::filesystem::path& workDir, int NEC, int NG, int NKR, SeriesGraphInputs& in);

// Draws item `item` for the last series. Returns false when nothing but
// the empty area is drawn (undefined x axis, no data for the item, or all
// migration rates 0).
bool spezialbilder(Canvas& canvas, int item, const SeriesGraphInputs& in);

// `RadioGroup3Click`: what a click on `item` leads to.
struct GraphSelectionState {
  bool ResultsShown = false;
  bool SeriesMode = false;
  bool SeriesResults = false;
  CalculationKind CalcKind = CalculationKind::TemperatureSeries;
  int GraphChoice = 0;
};
struct GraphRedraw {
  enum class Draw { Nothing, Bilder, Spezialbilder };
  int selection = 0;  // the item `RadioGroup3` shows afterwards
  Draw draw = Draw::Nothing;
};
// An item without data for the results shown returns the selection to
// `GraphChoice`; the caller draws `selection` and stores it in `GraphChoice`
// when `draw` is not Nothing.
GraphRedraw RadioGroup3Click(const GraphSelectionState& state, int item);

}  // namespace pelkaro::graphs
