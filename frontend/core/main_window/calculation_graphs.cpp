/*
 * Collects the values of a job and the contents of its result files into one input record and
 * passes it to the drawing routines in `graphs`. The normal and the series path run alike: read
 * the files, add the element names, swap the engine's phase names for the written ones, then
 * paint. A ResultFileError caught on the way clears the area and comes back as text for the user;
 * an empty optional means the graph was drawn.
 */
#include "frontend/core/main_window/calculation_graphs.hpp"

#include "frontend/core/base/text_format.hpp"
#include "frontend/core/main_window/controls.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <map>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// The names of a table as the data file writes them ("CuCl (l)" for the
// engine's "CuCl(l)").
void showWrittenNames(std::optional<ResultTable>& table, const std::map<std::string, std::string>& shown) {
  // A table that was not read is left alone. Names are trimmed only for the lookup, so one without
  // a match keeps its original text.
  if (!table) return;
  for (auto& name : table->names)
    if (const auto it = shown.find(trim(name)); it != shown.end()) name = it->second;
}

// The element names of rows 1..count.
std::vector<std::string> elementNames(const CalculationJob& job, int count) {
  // The list has `count` entries even when the job holds fewer elements: count 4 with three
  // elements gives an empty fourth name, so positions still match the rows.
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back(static_cast<std::size_t>(i) < job.elements.size() ? job.elements[static_cast<std::size_t>(i)].name
                                                                      : std::string());
  return names;
}

std::string cannotDraw(const std::exception& e) { return std::string(e.what()) + "\nThe graph cannot be drawn."; }

}  // namespace

std::optional<std::string> drawCalculationGraph(Canvas& canvas, int item, const CalculationJob& job,
                                                const fs::path& workDir, const std::string& dataFileName) {
  graphs::NormalGraphInputs in;
  in.CalcKind = job.kind;
  // Values missing from the job go in as 0.
  in.T1 = job.temperatures.T1.value_or(0);
  in.T2 = job.temperatures.T2.value_or(0);
  in.DeltaT = job.temperatures.DT.value_or(0);
  in.distance = job.distance.value_or(0);
  in.crossSection = job.crossSection.value_or(0);
  try {
    graphs::readNormalGraphData(workDir, dataFileName, in);
  } catch (const ResultFileError& e) {
    clearGraphArea(canvas);
    return cannotDraw(e);
  }
  // Has to follow the reading, which supplies NEC.
  in.elementNames = elementNames(job, in.NEC);
  const auto shown = writtenNames(workDir);
  for (auto* table : {&in.p, &in.w, &in.CVT}) showWrittenNames(*table, shown);
  graphs::bilder(canvas, item, in);
  return std::nullopt;
}

std::optional<std::string> drawSeriesGraph(Canvas& canvas, int item, const CalculationJob& job, const fs::path& workDir,
                                           graphs::SeriesGraphInputs in, bool endOfSeries) {
  // `in` is a copy, so the caller's series record stays unchanged and can serve for the next
  // redraw.
  in.endOfSeries = endOfSeries;
  in.elementNames.clear();
  try {
    const DataFileCounts counts = readDataFileCounts(workDir / job.dataFileName);
    graphs::readSeriesGraphData(workDir, counts.NEC, counts.NG, counts.NKR, in);
    in.elementNames = elementNames(job, counts.NEC);
    const auto shown = writtenNames(workDir);
    for (auto* table : {&in.pserie, &in.trserie, &in.wserie}) showWrittenNames(*table, shown);
  } catch (const ResultFileError& e) {
    clearGraphArea(canvas);
    return cannotDraw(e);
  }
  graphs::spezialbilder(canvas, item, in);
  return std::nullopt;
}

void clearGraphArea(Canvas& canvas) {
  canvas.clear();
  canvas.fillRect(0, 0, kGraphWidth, kGraphHeight, kWhite);
}

void drawEmptyGraphArea(Canvas& canvas) {
  clearGraphArea(canvas);
  // The frame is a square from 5 to 435 in both directions, which leaves 101 units of the 536 wide
  // area free on its right.
  canvas.setPen(kBlack, 1);
  canvas.moveTo(5, 5);
  canvas.lineTo(435, 5);
  canvas.lineTo(435, 435);
  canvas.lineTo(5, 435);
  canvas.lineTo(5, 5);
}

}  // namespace pelkaro
