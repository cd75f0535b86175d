// pelkaro without a window: `pelkaro --batch JOBFILE [options]` runs the
// calculation of a job file in the current directory as "Calculate" of the
// main window would, prints the messages the window would show to standard
// error and leaves the same files (the exchange files in the current
// directory, the result copies next to the data file).
//
// Every program named pelkaro calls pelkaroBatchMain first: with --batch or
// --help it does the work and returns the exit status; otherwise it returns
// kStartWindow and the program opens its window.
#pragma once

#include "frontend/core/graphs/canvas.hpp"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pelkaro {

inline constexpr int kStartWindow = -1;

// Exit statuses of the batch mode.
inline constexpr int kBatchSucceeded = 0;
inline constexpr int kBatchCalculationFailed = 1;  // refused, or the run or its import failed
inline constexpr int kBatchUsageError = 2;         // wrong command line or unusable job file

// Writes the graph of a calculation into a picture file (the format by the
// extension: .png, .svg, .jpg, .bmp); an empty text when it is written, else
// why not. The desktop build paints with Qt; a build without it has none.
using GraphWriter = std::function<std::string(const Canvas& graph, const std::string& path)>;

int pelkaroBatchMain(int argc, char** argv, const GraphWriter& writeGraph = {});

// The same with the arguments after the program name and explicit streams,
// for tests.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const GraphWriter& writeGraph = {});

// The text of `pelkaro --help`.
std::string batchUsage();

}  // namespace pelkaro
