// The graphs of a calculation in the main window's graph area, drawn from
// the files it left in the working directory: the tables of a normal
// calculation (graphs::bilder) or the series files of a series
// (graphs::spezialbilder), labelled with the element names and placed on the
// temperatures and transport geometry of its job. The window and batch
// mode draw them alike.
#pragma once

#include "frontend/core/calculation/calculation_job.hpp"
#include "frontend/core/graphs/canvas.hpp"
#include "frontend/core/graphs/graphs_main.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace pelkaro {

// Draws item `item` of "Graphics" for the normal calculation of `request`
// whose data file copy in `workDir` is `dataFileName`. When its files
// cannot be read the area is cleared and the message for the user returned.
std::optional<std::string> drawCalculationGraph(Canvas& canvas, int item, const CalculationJob& job,
                                                const std::filesystem::path& workDir, const std::string& dataFileName);

// Draws item `item` for the series of `job` with the x axis and titles
// of `series` (the report's seriesGraph); `endOfSeries` when drawn as the
// series ends. When its files cannot be read the area is cleared and the
// message for the user returned.
std::optional<std::string> drawSeriesGraph(Canvas& canvas, int item, const CalculationJob& job,
                                           const std::filesystem::path& workDir, graphs::SeriesGraphInputs series,
                                           bool endOfSeries);

// The graph area filled white, and the same with the outer frame.
void clearGraphArea(Canvas& canvas);
void drawEmptyGraphArea(Canvas& canvas);

}  // namespace pelkaro
