#include "engine/input/command_file.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/errors.hpp"

#include <cmath>
#include <fstream>

namespace orvex {

namespace {

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

[[noreturn]] void recordFailure(const common::ReadError& err, int record, const char* content) {
  throw EngineFailure(input_code::CommandFileRecord,
                      "Command file \"GM.TMP\", record " + std::to_string(record) + " (" + content + "), line " +
                          std::to_string(err.line()) + ": " +
                          (err.kind() == common::ReadError::Kind::EndOfFile ? std::string("the file ends here")
                                                                            : std::string(err.what())));
}

// The largest amount of a component and the range of pressure or volume the
// engine accepts. Beyond them the products of the minimisation leave the
// range of its numbers (a volume of 5e-324 l, an amount of 1e20 mol end in a
// matrix of NaN); a million moles is far more than any reactor holds.
constexpr double kMaxAmount = 1e6;
constexpr double kMinPressureOrVolume = 1e-30;
constexpr double kMaxPressureOrVolume = 1e30;

// The temperatures of a job: from 1 K (closer to 0 K the terms c/T^2 of the
// heat capacities leave the range of numbers) to 1e5 K, far above any data
// set of a condensed phase (the result files write a temperature as an
// integer of kelvin, which must hold it). A temperature step is at most the
// width of that range.
constexpr double kMinTemperature = 1;
constexpr double kMaxTemperature = 1e5;

[[noreturn]] void badValue(int record, const char* content, int line, const std::string& what) {
  throw EngineFailure(input_code::CommandFileRecord, "Command file \"GM.TMP\", record " + std::to_string(record) +
                                                         " (" + content + "), line " + std::to_string(line) + ": " +
                                                         what);
}

// A temperature of the job: from kMinTemperature to kMaxTemperature.
void checkTemperature(double T, const char* name, int line) {
  if (!(T >= kMinTemperature))
    badValue(6, "temperatures", line,
             std::string(name) + " = " + common::num::shortest(T) + " K; temperatures are absolute and at least " +
                 common::num::shortest(kMinTemperature) + " K.");
  if (!(T <= kMaxTemperature))
    badValue(6, "temperatures", line,
             std::string(name) + " = " + common::num::shortest(T) + " K; temperatures up to " +
                 common::num::shortest(kMaxTemperature) + " K are possible.");
}

void checkTemperatureStep(double DT, int line) {
  if (!(std::fabs(DT) <= kMaxTemperature))
    badValue(6, "temperatures", line,
             "the temperature step = " + common::num::shortest(DT) + " K; steps up to " +
                 common::num::shortest(kMaxTemperature) + " K are possible.");
}

}  // namespace

void readCommandFile(Engine& e) {
  const auto path = common::findExisting(e.workDir, "GM.TMP");
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (path.empty() || !in)
    throw EngineFailure(input_code::CommandFileMissing,
                        "Command file \"GM.TMP\" not found in the working directory " + e.workDir.string() +
                            ": write the job there or start orvex in the directory of the job.");

  readCommandRecords(e.run, in);
}

void readCommandRecords(RunState& run, std::istream& in) {
  common::FreeFormatReader r(in, "GM.TMP");
  int record = 1;
  const char* content = "name of the data file";
  try {
    std::string line = r.record("DATFIL");
    run.DATFIL = trimRight(line.substr(0, 30));

    record = 2, content = "IFORM, ITYP, NE";
    r.beginRead();
    run.IFORM = r.integer("IFORM");
    run.ITYP = r.integer("ITYP");
    run.NE = r.integer("NE");
    // Layouts 0 and 1 are the standard ones, 2 and above the interval
    // polynomial layout; a negative IFORM names none and read nothing.
    if (run.IFORM < 0)
      badValue(2, content, r.lineNumber(),
               "the data-file layout IFORM = " + std::to_string(run.IFORM) +
                   "; 0 or 1 (standard layouts) or 2 and above (interval polynomial layout) are possible.");
    if (run.NE < 0 || run.NE > MaxNE)
      throw EngineFailure(input_code::CommandFileRecord,
                          "Command file \"GM.TMP\", record 2, line " + std::to_string(r.lineNumber()) +
                              ": the number of components NE = " + std::to_string(run.NE) + " lies outside 0.." +
                              std::to_string(MaxNE) + ".");

    record = 3, content = "mode \"P \" or \"V \"";
    line = r.record("mode");
    line.resize(2, ' ');  // a short line is padded with blanks
    run.modeText = line;
    run.PMODUS = line != "V ";

    record = 4, content = "amounts of the components";
    r.beginRead();
    run.BKOMP.fill(0.0);
    for (int k = 1; k <= run.NE; ++k) {
      run.BKOMP(k) = r.real("BKOMP");
      // A negative amount of an element has no meaning; the minimisation
      // would only report a singular matrix.
      if (run.BKOMP(k) < 0)
        throw EngineFailure(input_code::CommandFileRecord,
                            "Command file \"GM.TMP\", record 4 (amounts of the components), line " +
                                std::to_string(r.lineNumber()) + ": the amount of component " + std::to_string(k) +
                                " is negative.");
      if (!(run.BKOMP(k) <= kMaxAmount))
        badValue(4, content, r.lineNumber(),
                 "the amount of component " + std::to_string(k) + " is " + common::num::shortest(run.BKOMP(k)) +
                     " mol; amounts from 0 to " + common::num::shortest(kMaxAmount) + " mol are possible.");
    }

    record = 5, content = "pressure or volume";
    r.beginRead();
    run.PVSYS = r.real("PVSYS");
    if (!(run.PVSYS >= kMinPressureOrVolume && run.PVSYS < kMaxPressureOrVolume))
      badValue(5, content, r.lineNumber(),
               std::string(run.PMODUS ? "the pressure is " : "the volume is ") + common::num::shortest(run.PVSYS) +
                   (run.PMODUS ? " atm" : " l") + "; give a value from " + common::num::shortest(kMinPressureOrVolume) +
                   " and below " + common::num::shortest(kMaxPressureOrVolume) + ".");

    record = 6, content = "temperatures";
    r.beginRead();
    if (run.ITYP == 2) {
      run.TSYS = r.real("TSYS");
      run.TMAX = r.real("TMAX");
      run.DT = r.real("DT");
      checkTemperature(run.TSYS, "the first temperature", r.lineNumber());
      checkTemperature(run.TMAX, "the last temperature", r.lineNumber());
      checkTemperatureStep(run.DT, r.lineNumber());
    } else if (run.ITYP >= 3 && run.ITYP <= 5) {
      run.TMAX = r.real("TMAX");
      run.TSYS = r.real("TSYS");
      run.DT = r.real("DT");
      checkTemperature(run.TMAX, "the source temperature", r.lineNumber());
      checkTemperature(run.TSYS, "the last sink temperature", r.lineNumber());
      checkTemperatureStep(run.DT, r.lineNumber());
    } else {
      run.TSYS = r.real("TSYS");
      checkTemperature(run.TSYS, "the temperature", r.lineNumber());
      // Any other type is one equilibrium: it must not reach the branches
      // of a series or a transport.
      run.ITYP = 1;
    }
  } catch (const common::ReadError& err) {
    recordFailure(err, record, content);
  }
  run.TMIN = run.TSYS;
}

}  // namespace orvex
