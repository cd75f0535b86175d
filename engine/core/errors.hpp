// The ways a run of the engine ends early.
//
// - EngineFailure: a failure with an error code. The run control writes the
//   status "1", the code and the message to "RC.dat" (the error exit).
//   Codes of the input checks that the long-standing format has no code for
//   (a missing or malformed command file or data file, a count beyond the
//   tables) carry their own one-line message naming file, record and line.
// - TraceAbort: an operation that cannot be evaluated (the logarithm of a
//   non-positive number, a matrix entry that is not a number). The trace
//   line has been written; the run ends without a status in "RC.dat".
// - ImmediateStop: a driver stops the engine at once with a message on
//   standard output and no status.
#pragma once

#include <stdexcept>
#include <string>

namespace orvex {

// Error codes for input the long-standing format leaves unchecked.
namespace input_code {
inline constexpr int CommandFileMissing = 9101;
inline constexpr int CommandFileRecord = 9102;
inline constexpr int SeriesWithoutTemperature = 9103;
inline constexpr int DataFileMissing = 9111;
inline constexpr int DataFileRecord = 9112;
inline constexpr int DataFileBeyondTables = 9113;
inline constexpr int TooManyModelParameters = 9114;
// A phase of variable composition whose model this engine does not offer
// (model 5; models 3 and 4 with term-list data).
inline constexpr int UnusableModel = 9115;
// A phase of variable composition whose parameters do not fit its model
// (too few of them, an unknown kind of mixing enthalpy, a table beyond its
// capacity, a mixed compound that cannot be started).
inline constexpr int ModelParameters = 9116;
// A stoichiometric number the tables cannot hold or that describes no
// phase: a gas or polynomial-layout number beyond kMaxStoichiometry, a
// negative number of a condensed phase, a condensed phase without any
// condensed element.
inline constexpr int DataFileStoichiometry = 9117;
// A number of the data file outside the range the calculation can use: an
// iteration bound ITMAX above kMaxIterations, a molar mass of a condensed
// phase not above 0, a number of a data set that is not finite or of 1e15
// and more, a starting amount that is not finite or above 1e6 mol.
inline constexpr int DataFileValue = 9118;
// Bounds of the work of one run: a time-dependent simulation whose pass
// takes no time step, and the number of equilibria of one run.
inline constexpr int SimulationWithoutProgress = 9131;
inline constexpr int TooManyEquilibria = 9132;
// A result file that cannot be opened or written.
inline constexpr int ResultFileNotWritten = 9141;
}  // namespace input_code

// The bases of the error codes of the stages of a run: a routine reports a
// local code (the position of a phase, a code of its own), and the run
// control adds the base of the stage it was called in.
namespace error_stage {
inline constexpr int DataFile = 1000;            // + the code of readDataFile
inline constexpr int StartingAmounts = 2000;     // + the code of readStartingAmounts
inline constexpr int Potentials = 3000;          // + the position GDAT reports at a series or source step
inline constexpr int SinkPotentials = 100;       // + the position GDAT reports at a sink step
inline constexpr int Minimisation = 4000;        // + the failure code of the minimisation (min_code)
inline constexpr int Cluster = 6000;             // + the code of the cluster grid
inline constexpr int AlternativeBlock = 8000;    // + the code of readAlternativeBlock
inline constexpr int SwitchesUnreadable = 7001;  // "Variationen" exists but cannot be read
}  // namespace error_stage

// Codes of the checks of a result before it is written.
namespace result_code {
// An equilibrium whose element amounts miss the job's amounts.
inline constexpr int ElementBalance = 9151;
}  // namespace result_code

class EngineFailure : public std::runtime_error {
 public:
  // `message` empty: the code's own message from the table of messages.
  explicit EngineFailure(int code, std::string message = {})
      : std::runtime_error(message.empty() ? "error " + std::to_string(code) : message),
        code_(code),
        message_(std::move(message)) {}
  int code() const { return code_; }
  const std::string& message() const { return message_; }
  // One more line after the message: where in the input or in the run the
  // failure arose (the table's messages name neither).
  const std::string& where() const { return where_; }
  EngineFailure& at(std::string where) {
    where_ = std::move(where);
    return *this;
  }

 private:
  int code_;
  std::string message_;
  std::string where_;
};

class TraceAbort : public std::runtime_error {
 public:
  explicit TraceAbort(const std::string& line) : std::runtime_error(line) {}
};

class ImmediateStop : public std::runtime_error {
 public:
  explicit ImmediateStop(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvex
