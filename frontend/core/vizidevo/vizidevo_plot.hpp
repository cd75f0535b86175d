// VizIdevo's graph, text listing and exports, toolkit-free.
//
// The graph is drawn onto a 528 x 564 picture: plot box (50,50)-(450,510),
// legend to its right, tick labels left of and under the box. Prepare turns
// the result set into series for the chosen graph and fixes the axis
// limits; Draw paints them. The limit fields of the window ("Y upper
// limit", "Y lower limit") are part of the PlotState: Prepare writes them
// when the limits are reset and always reads the y range from them.
#pragma once

#include "frontend/core/graphs/canvas.hpp"
#include "frontend/core/vizidevo/vizidevo_data.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace pelkaro::viz {

inline constexpr int kPictureWidth = 528;
inline constexpr int kPictureHeight = 564;

// The graph choices, in the order of the page "Chemical vapor transport".
enum class GraphMode : int {
  PartialPressures = 0,
  Solubility = 1,
  TransportEfficiencies = 2,
  MigrationRates = 3,
};

struct Series {
  std::string label;
  bool visible = true;
  std::vector<double> values;  // one per row
};

struct PlotState {
  GraphMode mode = GraphMode::PartialPressures;
  std::vector<Series> series;
  int t1Row = 0, t2Row = 0;  // rows chosen in "T 1" and "T 2"
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::string axisLabel;
  bool resetLimits = true;  // the next Prepare computes the limits from the data
  // Transport efficiencies and migration rates are shown x 1000 when they
  // are small. The choice is made when the limits are reset and kept for
  // the redraws that keep the limits, so that values and limit fields
  // always share one unit.
  bool scaled = false;
  std::string upperLimit = "0", lowerLimit = "-30";  // "Y upper limit", "Y lower limit"
};

// Builds the series of `mode` from the derived tables. Where the selection
// applies (partial pressures, transport efficiencies) and `selected` is not
// empty, only the selected gas species stay visible. With resetLimits set,
// the limits are computed from the visible series and written into the
// limit fields, and the scaling of small values is decided; the flag is
// then cleared. x range: the temperatures of t1Row and t2Row.
void Prepare(const ResultSet& set, GraphMode mode, const std::vector<std::string>& selected, MigrationUnit unit,
             PlotState& state);

// The picture of a window without a result set: white with a black border.
void drawEmptyPicture(Canvas& canvas);

// Paints the prepared series. A series is drawn (and gets a legend entry)
// when it is visible and some row holds a value above ymin other than 0.
// When the x or y range has no extent no curves are drawn.
void Draw(Canvas& canvas, const ResultSet& set, const PlotState& state);

// The text window.
struct ListingOptions {
  bool listTransportResults = true;       // "List transport results"
  bool listSolubilityDifference = false;  // "List difference of solubility"
  bool withMigrationRates = true;         // "Phases + Migration rates" (else "Phases")
  MigrationUnit unit = MigrationUnit::MgPerHour;
  // Phase names as the data file writes them ("CuCl (l)"), for the screen;
  // the saved listing keeps the names of the result file ("CuCll").
  bool writtenNames = false;
};
std::vector<std::string> buildListing(const ResultSet& set, const ListingOptions& options);

// The lines of "Save as file" for the graph data of `mode` (never scaled).
std::vector<std::string> exportGraphData(const ResultSet& set, GraphMode mode, MigrationUnit unit);

// The same as CSV records (RFC 4180, see csv_tables.hpp): the columns of the
// text export with the names as the data file writes them and the unit in
// each header ("CuCl (l) [mg/h]"), every number as the shortest text that
// reads back as it.
std::vector<std::string> exportGraphDataCsv(const ResultSet& set, GraphMode mode, MigrationUnit unit);

// The listing as CSV records, one fact a row: "T [K],what,name,value,unit"
// (the phases present, at the source of a transport; each phase deposited
// at a sink with its migration rate; the differences of solubility).
std::vector<std::string> listingCsv(const ResultSet& set, const ListingOptions& options);

// Writes `lines`, each ended by CR LF. Throws FileError naming the
// file when it cannot be written completely.
void writeTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace pelkaro::viz
