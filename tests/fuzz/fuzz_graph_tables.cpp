// Fuzzes the readers of the main window's result tables and series files
// ("p_", "l_", "w_", "CVT_", "pserie.tmp" ... "wserie.tmp") and the graphs
// drawn from them. The first byte chooses the layout and the column count.
#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/graphs/graphs_main.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace pelkaro;
using namespace pelkaro::graphs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto layout = static_cast<TableLayout>(data[0] % 3);
  const int columns = (data[0] >> 2) % 24;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  ResultTable t;
  try {
    t = parseResultTable(in, "fuzz", layout, columns);
  } catch (const ResultFileError&) {
    return 0;
  }
  Canvas canvas(kMainGraphWidth, kMainGraphHeight);
  NormalGraphInputs normal;
  normal.CalcKind = CalculationKind::Transport;
  normal.T1 = 1273;
  normal.T2 = 1173;
  normal.DeltaT = -20;
  normal.NKR = columns;
  normal.molarMasses.assign(static_cast<std::size_t>(columns), 79.545);
  normal.distance = 12.0;
  normal.crossSection = 1.2;
  normal.p = normal.l = normal.w = normal.CVT = t;
  SeriesGraphInputs series;
  series.kind = SeriesKind::MeanTemperature;
  series.TMean1 = 1073;
  series.TMean2 = 1273;
  series.TMeanStep = 20;
  series.pserie = series.lserie = series.wserie = series.trserie = t;
  for (int item = 0; item < 4; ++item) {
    bilder(canvas, item, normal);
    spezialbilder(canvas, item, series);
  }
  return 0;
}
