/*
 * Keeps the status record "RC.dat" and guards the writing of result files. A run ends through one
 * of two exits here: errorExit writes status "1" with a report, and writeFinalStatus picks a
 * status from the run's flags and returns it. Both open "RC.dat" themselves if it is not open yet,
 * and both leave it closed. Result files report a failure by throwing EngineFailure instead of
 * returning a flag, so a caller need not test the stream after opening or closing one.
 */
#include "engine/run/status_file.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/fixed_format.hpp"
#include "engine/core/errors.hpp"

#include <ostream>

namespace orvex {

namespace fmt = common::fmt;

// Reopening truncates, so whatever an earlier pass wrote to "RC.dat" is lost and only the latest
// opening's text remains. Failure comes back as false and does not throw, unlike openResultFile.
bool openStatusFile(Engine& e) {
  if (e.files.rc.is_open()) e.files.rc.close();
  // close() does not reset the error flags, so a failure from the previous use is dropped before
  // the stream is used again.
  e.files.rc.clear();
  e.files.rc.open(common::prepareForWrite(e.workDir, "RC.dat"), std::ios::out | std::ios::trunc);
  return e.files.rc.is_open();
}

namespace {

// Never returns, so callers need no code after it. The text in what must continue a sentence that
// starts with the file name, as in: Result file "Zeitverlauf" cannot be created in the working
// directory.
[[noreturn]] void notWritten(const Engine& e, std::string_view name, const char* what) {
  throw EngineFailure(input_code::ResultFileNotWritten,
                      "Result file \"" + std::string(name) + "\" " + what + " in the working directory " +
                          e.workDir.string() +
                          ": make the directory writable, remove what stands under that name, or free disk space.");
}

}  // namespace

// On return the stream is open and empty, because an ofstream opened with its default mode
// truncates. The same stream object can be reused for each pass, since one that is still open is
// closed first. That close is not checked for write errors; closeResultFile does that.
void openResultFile(Engine& e, std::ofstream& f, std::string_view name) {
  if (f.is_open()) f.close();
  f.clear();
  f.open(common::prepareForWrite(e.workDir, name));
  if (!f.is_open()) notWritten(e, name, "cannot be created");
}

void closeResultFile(Engine& e, std::ofstream& f, std::string_view name) {
  // A stream that was never opened, or is already closed, counts as done, so a second call does
  // nothing.
  if (!f.is_open()) return;
  f.close();
  // Tested after the close because close() flushes the buffer, and a full disk may show up only
  // then. The fail flag also stays set from any earlier failed write, so this one test covers the
  // whole life of the file.
  if (f.fail()) {
    // The flag is reset before the throw so that the stream object does not carry the old failure
    // into later use.
    f.clear();
    notWritten(e, name, "could not be written completely");
  }
}

// Looks for an exact code first and for a range of codes only afterwards. Each element of the
// result becomes one line of the report in errorExit.
std::vector<std::string> errorMessageLines(int code) {
  switch (code) {
    case 1001:
      return {"Too many elements or species used in the .dat file."};
    case 1002:
      return {"Missing reference-temperature or a-value of the Cp-function of any species."};
    case 1003:
      return {"There is a mistake in the definition of a phase of variable composition.",
              "Check the numbers in the first 2 lines of the definition."};
    case 2001:
      return {"There is a mistake with the number of starting amounts of vapor species.",
              "Please check if the number of entries is equal to the numbers of vapor species"};
    case 2002:
      return {"There is a mistake with the number of starting amounts of phases of variable composition.",
              "Please check if the number of entries is equal to the number of condensed elements times the number "
              "of phases of variable composition."};
    case 2003:
      return {
          "One or more starting amounts of a vapor species isnegative or 0. Please change that to a positive "
          "value."};
    case 2004:
      return {"One starting amount of a variable phase is negative(or 0, when using model 1-6). Please change that."};
    case 4001:
      return {"Maximum number of iteration cycles exceeded.", "This might be because of 2 reasons:",
              " 1st case: The entered number of maximum iteration cycles is too low for the calculation, then you "
              "should raise this number in the .dat file (last number in the first row with numbers). Especially if "
              "you use variable phases with model 7 you might need around 10000 or even more iteration cycles per "
              "step.",
              " 2nd and more likely case: The algorithm is not able to find a composition of minimal energy. Raising "
              "the  maximum number wont help here.",
              "If you have not activated the automatic error help for Inertgas, mixed compounds or transport-issues "
              "you could do that and try out if this solves the problem.Maybe a look into the documentation of "
              "Pelkaro might help you aswell solving this problem - there is a section addressing this issue.(not "
              "yet...)"};
    case 4002:
      return {
          "There are too many entries in the matrix of the algorithm. This should not happen, but I dont know how "
          "to fix this."};
    case 4003:
      return {
          "The Algorithm \"eliminated\" all vapor species, because of a too low partial pressure. This is likly "
          "because the thermodynamic data are wrong or all entered vapor species are really not stable."};
    case 4004:
      return {
          "No gas phase is stable at the given temperature and pressure: the vapour pressure of the condensed "
          "phases is lower than the total pressure, so everything condenses. A lower pressure or a calculation at "
          "fixed volume will give the equilibrium."};
    case 4011:
      return {
          "There was an error in the \"Tausch\"-part of the program. This part is only active, when there was an "
          "error in solving procedure for the matrix and this could not be fixed automatically. Not sure how to "
          "solve this."};
    case 4012:
      return {
          "There was an error (in the \"Tausch\"-part of the program), because it eliminated a phase that must "
          "not be eliminated. Maybe you are missing important condensed phases that are important for the "
          "system?"};
    case 4070:
      return {
          "The scanmode 3 (alternative solution finder) for model 7 could not find any solveable composition "
          "over the hole range. You can try to decrease the initial stepsize for the energyscan, but it\u00B4s "
          "likely that the desired composition is not calculateable at all."};
    case 4080:
      return {"Modell 8 experienced an error while changeing the value of x."};
    case 6001:
      return {"Error while adjusting the parameters for the clustercalculations"};
    // Shares the switch with the literal codes, so its value must differ from all of them or the
    // switch does not compile.
    case error_stage::SwitchesUnreadable:
      return {
          "Wrong format in the Variationen file. Maybe there is a  number missing or the numbers are no "
          "integers."};
    // Codes without their own label go on to the range tests below, so a label added above takes
    // precedence over a range that contains its code.
    default:
      break;
  }
  // Half-open range: Potentials itself belongs to it, Minimisation does not.
  if (code >= error_stage::Potentials && code < error_stage::Minimisation)
    return {"You used a model number for a variable phase, that is not defined (>7)"};
  // Both ends are included: 4049 gets this text, 4050 the next one.
  if (code >= 4030 && code <= 4049)
    return {
        "You used a model number for a variable phase, that is not defined (>7), or there was a problem with the "
        "calculation of a variable phase, that uses the model that is equal to the last digit of the error code "
        "(403x)."};
  if (code >= 4050 && code <= 4059)
    return {
        "The solving prodecure of the matrix returned that 2 colums of the matrix are dependent on each other so "
        "that no solution is possible. If you are using model 7 it is possible that this occurs for special "
        "compositions during the minimizing procedure. In this case it might  help to change the starting value "
        "of x, so that the minimizing procedure finds the optimal composition faster."};
  if (code >= 5000 && code <= 5999)
    return {
        "Unknown error in the main program. This error should not occur. If you cant solve this, you might "
        "contact the \"supervisor\" of PELKARO."};
  // With no lines for a code, errorExit still reports the number, followed by the where line if
  // there is one.
  return {};
}

// Reports and closes, then returns normally; it neither throws nor ends the process, so the caller
// must stop the run.
void errorExit(Engine& e, int code, const std::string& message, const std::string& where) {
  // The result is not checked: if the file cannot be opened, the writes to it have no effect and
  // the report still reaches e.out.
  if (!e.files.rc.is_open()) openStatusFile(e);  // a failure before the first pass
  std::ostream& rc = e.files.rc;
  rc << fmt::freeLine("1") << '\n';
  e.out << "\n\n Program interrupted, error detected: " << fmt::I(10, code) << '\n';
  rc << "Errorcode " << fmt::I(10, code) << '\n';
  // A given message is kept as a single element, and the table is then not consulted at all.
  std::vector<std::string> lines = message.empty() ? errorMessageLines(code) : std::vector<std::string>{message};
  if (!where.empty()) lines.push_back(where);
  for (const auto& l : lines) e.out << l << '\n';
  for (const auto& l : lines) rc << l << '\n';
  // Must come after the last write to rc, which refers to one of these files.
  e.files.closeAll();
  e.out << kBannerError << '\n';
  e.out.flush();
}

// The order of the tests is the precedence, and the first match wins: an error outranks the size
// limit, which outranks the two simulation kinds. A cluster run with NG = 24 therefore ends with
// 4, not 5.
int writeFinalStatus(Engine& e) {
  if (!e.files.rc.is_open()) openStatusFile(e);
  std::ostream& rc = e.files.rc;
  int status = 0;
  if (e.run.IERR != 0) {
    status = 1;
    rc << fmt::freeLine("1") << '\n';
  } else if (e.sys.NG > 23 || e.sys.NKR > 12) {
    // Exceeding either limit is enough: NG = 23 with NKR = 12 still passes, while 24 or 13 leads
    // here.
    status = 4;
    rc << fmt::freeLine("4") << '\n';
    rc << "No grafic output possible because the number of vapor species exceeds the displayable amount of "
       << fmt::I(2, 23) << ".\n";
  } else if (e.run.switches.cluster) {
    status = 5;
    rc << fmt::freeLine("5") << '\n' << fmt::freeLine("Clustersimulation successful.") << '\n';
  } else if (e.run.switches.timeDependent) {
    status = 6;
    rc << fmt::freeLine("6") << '\n' << fmt::freeLine("Timedependent simulation successful.") << '\n';
  } else {
    rc << fmt::freeLine("0") << '\n';
  }
  e.files.rc.close();
  return status;
}

}  // namespace orvex
