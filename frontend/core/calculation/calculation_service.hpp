// A calculation of the front end as a value in, a value out: a
// CalculationRequest holds what the user gave (texts as typed), read once
// into a CalculationJob (the numbers parsed) on which everything after it
// works; CalculationService::run writes the engine's command file, runs orvex
// once or once per step of a series, imports the results, copies the files
// asked for next to the data file, and returns a CalculationReport: the
// outcome, the engine's status, the messages for the user in their order,
// the files written and the graph to show.
//
// The service owns no window: the main window forwards Calculate to it and
// shows the report; batch mode prints it.
#pragma once

#include "frontend/core/base/calculation_kind.hpp"
#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/calculation/calculation_job.hpp"
#include "frontend/core/calculation/calculation_request.hpp"
#include "frontend/core/calculation/engine_runner.hpp"
#include "frontend/core/graphs/graphs_main.hpp"
#include "frontend/core/results/csv_tables.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

// How a Calculate ended, for callers without a window (batch mode).
enum class CalculationOutcome {
  None,       // no calculation yet
  Succeeded,  // the engine ran and its results are in place
  Failed,     // refused before the run, or the run or its import failed
};

// What the window's graph area shows after the calculation.
enum class GraphAction {
  Keep,         // as before the calculation
  Clear,        // the empty area
  NormalGraph,  // the graph chosen under "Graphics" from the result tables
  SeriesGraph,  // the graph of the series from the series files
};

// The window with the engine's listing after the calculation.
enum class ListingWindow {
  Unchanged,
  Hide,  // hidden (the listing is no longer the shown one)
  Show,  // hidden and shown again with the new listing
};

struct CalculationReport {
  CalculationOutcome outcome = CalculationOutcome::Failed;
  bool cancelled = false;  // the user cancelled: the window goes back to its state before
  bool engineRan = false;  // the engine ran (the listing "ausgabe.txt" is the new one)
  RunStatus status;        // the status of the (last) engine run
  // Messages for the user in the order they arose: those before the graph
  // is drawn, and those after it.
  std::vector<std::string> messages;
  std::vector<std::string> messagesAfterGraph;
  // The result copies written next to the data file, and the result tables
  // of the run in the working directory.
  std::vector<std::filesystem::path> filesWritten;
  std::vector<std::string> tables;
  // A copy next to the data file could not be written (a message named it):
  // an older run's file is left there, so the calculation is no success.
  bool resultCopyFailed = false;
  GraphAction graph = GraphAction::Keep;
  ListingWindow listing = ListingWindow::Unchanged;
  // The checks before the run passed (data file, working directory,
  // pressure or volume): the calculation replaces the window's last one.
  bool accepted = false;
  std::optional<bool> resultsShown;  // normal calculation: its tables can be drawn (unset: unchanged)
  bool seriesStarted = false;        // a series ran (or began to)
  bool seriesResults = false;        // series: its files can be drawn
  int graphChoice = 0;               // series: the graph it draws
  std::optional<std::string> dataFileName;  // normal calculation: the data file's name in the working directory
  std::optional<std::string> deltaT;  // a Delta T the calculation set on the temperature grid
  // The data sets the engine used outside their temperature range, each
  // once ("CuCl, gas species, at 250 K (data from 298.1 K)"); the last
  // message names them.
  std::vector<std::string> rangeWarnings;
  graphs::SeriesGraphInputs seriesGraph;  // series: the x axis and titles of its graphs
};

// What the service needs from its caller while it runs.
struct CalculationHooks {
  // The checks before the run have passed and the working directory is
  // locked; nothing in it has changed yet (the window keeps its state here,
  // to give it back when the user cancels).
  std::function<void()> accepted;
  // Runs `work` (an engine run) and returns when it has ended; a window keeps
  // its events going meanwhile. Default: runs it directly.
  std::function<void(const std::function<void()>&)> runBlocking;
  // A series has finished step k of n (0 before its first step).
  std::function<void(bool transport, long long k, long long n)> progress;
  // Between the steps of a series: the window handles its events (Cancel).
  std::function<void()> betweenSteps;
};

struct ImportResult;

class CalculationService {
 public:
  // `engineProgram` empty: orvex next to pelkaro, then on the PATH.
  CalculationService(std::filesystem::path workDir, ExchangeFiles& exchange, std::filesystem::path engineProgram,
                     CalculationHooks hooks = {});

  // The whole calculation; `cancel` (set from another thread) stops it.
  // A request is read into its job first (readCalculationJob); everything
  // after that works on the job.
  CalculationReport run(const CalculationRequest& request, const std::atomic<bool>* cancel = nullptr);
  CalculationReport run(const CalculationJob& job, const std::atomic<bool>* cancel = nullptr);

 private:
  struct SeriesSetup;
  struct SeriesRun;
  struct SeriesStep;
  enum class StepOutcome { Done, Failed, EngineNotStarted };

  // The steps of an engine run: each adds its messages to `report` and
  // returns false when the calculation cannot go on.
  bool writeCommandFile(const std::string& dataFileName, CalculationKind kind, const CalculationJob& job,
                        const std::vector<double>& amountsMol, long long T1, long long T2, long long DT,
                        CalculationReport& report);
  bool prepareEngineFiles(const CalculationJob& job, bool deleteCluster, CalculationReport& report);
  bool runEngine(CalculationReport& report);

  void calculate(const CalculationJob& r, CalculationReport& report);
  bool dataFileNameUsable(const CalculationJob& r, CalculationReport& report) const;
  bool constantValueAccepted(const CalculationJob& r, CalculationReport& report) const;
  bool transportDirectionValid(long long source, long long sink, long long DT, CalculationReport& report) const;
  bool transportGeometryValid(const CalculationJob& r, CalculationReport& report) const;
  bool zeroAmountsAccepted() const;
  std::string wrongAmountMessage(const CalculationJob& r, std::size_t row) const;

  void normalCalculation(const CalculationJob& r, bool specialAllowed, CalculationReport& report);
  // The results of a normal calculation: the tables imported, the copies
  // next to the data file, the graph to show.
  struct NormalResults {
    RunStatus status;      // of the run (of the import, in transport)
    bool importOK = true;  // the result tables were made
    bool graphOK = true;   // ... and hold every step
  };
  void normalResults(const CalculationJob& r, bool specialAllowed, long long steps, CalculationReport& report);
  void seriesResults(const CalculationJob& r, bool specialAllowed, long long steps, NormalResults& n,
                     CalculationReport& report);
  void transportResults(const CalculationJob& r, bool specialAllowed, long long steps, NormalResults& n,
                        CalculationReport& report);
  void importTables(const ImportResult& result, NormalResults& n, CalculationReport& report);
  void copyTableNextToDataFile(const CalculationJob& r, bool wanted, const std::string& prefix, TableKind table,
                               CalculationReport& report);
  int stepsCalculated(const std::string& dataFileName) const;
  void migrationRatesNextToDataFile(const CalculationJob& r, bool specialAllowed, const std::string& base,
                                    CalculationReport& report);
  void endNormalResults(const CalculationJob& r, const RunStatus& status, bool importOK, bool graphOK,
                        CalculationReport& report);
  bool copyNextToDataFile(const CalculationJob& r, const std::string& source, const std::string& target,
                          CalculationReport& report, bool afterGraph = false);
  // The CSV file of the working-directory table `source` beside its copy
  // `copyName` next to the data file (when the request asks for CSV).
  void csvNextToDataFile(const CalculationJob& r, const std::string& source, TableKind kind,
                         const std::string& copyName, CalculationReport& report, bool afterGraph = false,
                         const std::string& component = {});
  std::vector<std::string> statusMessage(const RunStatus& status) const;
  // The range warnings of the listing of the engine run just ended.
  void collectRangeWarnings(CalculationReport& report) const;

  // The series: runSeries prepares the run, then for every step forms its
  // job, runs the engine on it and appends its rows to the series files,
  // and finishes with the copies next to the data file and the listing.
  void spezialmagic(CalculationJob& r, CalculationReport& report) const;  // one sink step of a time-dependent transport
  void spezial1(const CalculationJob& r, CalculationReport& report);      // the mean temperature of a transport
  void spezial2(const CalculationJob& r, CalculationReport& report);      // the amount of a component in transport
  void spezial3(const CalculationJob& r, CalculationReport& report);  // the amount of a component at one temperature
  void quantitySeries(const CalculationJob& r, bool transport, CalculationReport& report);
  bool quantitySeriesInputs(const CalculationJob& r, SeriesSetup& setup, CalculationReport& report);
  void runSeries(const CalculationJob& r, SeriesSetup& setup, CalculationReport& report);
  bool prepareSeries(const CalculationJob& r, const SeriesSetup& setup, SeriesRun& run, CalculationReport& report);
  SeriesStep seriesStepJob(const CalculationJob& r, const SeriesSetup& setup, bool mean, long long k) const;
  StepOutcome runSeriesStep(const CalculationJob& r, const SeriesSetup& setup, SeriesRun& run, const SeriesStep& step,
                            CalculationReport& report);
  bool appendSeriesRows(const SeriesSetup& setup, SeriesRun& run, const SeriesStep& step, CalculationReport& report);
  void finishSeries(const CalculationJob& r, const SeriesSetup& setup, const SeriesRun& run, CalculationReport& report);

  std::filesystem::path workDir_;
  ExchangeFiles& exchange_;
  std::filesystem::path engineProgram_;
  CalculationHooks hooks_;
  const std::atomic<bool>* cancel_ = nullptr;
  int lockFd_ = -1;  // the working directory's lock while run() holds it
};

// The longest data file name the engine reads from the command file.
inline constexpr std::size_t kMaxDataFileNameLength = 30;

}  // namespace pelkaro
