// Jobs that once made the engine run for ever, write outside its tables,
// report a wrong result as a success or end without a word: each one is a
// small fixture here (a working directory of a few files, mostly an example
// with one number changed), and each must end with status 1, its code and a
// message that says what to fix, in bounded time.
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/equilibrium/phase_changes.hpp"
#include "engine/run/run_control.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <streambuf>

namespace orvex {
namespace {

using test::example;
using test::TempDir;

// The transport example with its temperature record, type and amounts
// replaced.
std::string cuJob(int ityp, const std::string& temperatures, const std::string& amounts = "0.002 0.001 0.001",
                  const std::string& volume = "0.02", const std::string& mode = "V ", int iform = 0) {
  return "cu-o-cl.dat\n" + std::to_string(iform) + "       " + std::to_string(ityp) + "       3\n" + mode + "\n  " + amounts + "\n  " + volume +
         "\n" + temperatures + "\n";
}

// The example data file with one piece of text replaced.
std::string cuData(const std::string& from, const std::string& to) {
  std::string text = example("cu-o-cl.dat");
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string znData(const std::string& from, const std::string& to) {
  std::string text = example("zns-x-ar.dat");
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

const std::string kTimeSwitches = "0 0 0 0 1\n";
const std::string kZeit = "1 60. 600. 1. 1. 0\n";
const std::string kClusterSwitches = "0 0 1 0 0\n";

// A mixed compound (model 7) of A and B with the decades and scan mode of
// its composition search given as text.
std::string model7Data(const std::string& firstDecade, const std::string& lastDecade, const std::string& scanMode) {
  return "'A-B'\n 2 2 2 0 0 1 1 2000\n"
         " 0. 0. 0. 0. 0. 298.15\n 0. 0. 0. 0. 0. 298.15\n"
         " 1 0\n 0 1\n"
         " 0. 0. 0. 0. 0. 298.15\n 0. 0. 0. 0. 0. 298.15\n"
         " 2 1 2\n 7 18\n"
         " 1. -9000. 0. 0. 0. 0. 298.15 -10000. 0. 0. 0. 0. 298.15 " +
         firstDecade + " " + lastDecade + " " + scanMode +
         " 0. 8000.\n"
         " 1e-8 1e-8\n 0.0003 0.0007\n\n'A,B'\n'A,B'\n'(A,B)'\n 1\n 0\n\n";
}

// The Zn-S-Ar data with the enthalpy of the Zn component of ZnS(x) (the
// line before that of the S component) replaced.
std::string znsWithZincComponentEnthalpy(const std::string& h) {
  std::string d = example("zns-x-ar.dat");
  const std::string line = "       31163.     -38.474       4.967       0.000       0.000      298.15\n      15366.5";
  const auto at = d.find(line);
  if (at == std::string::npos) throw std::runtime_error("zns-x-ar.dat has changed");
  d.replace(at, 13, std::string(13 - h.size(), ' ') + h);
  return d;
}

struct BadJob {
  const char* name;
  std::map<std::string, std::string> files;
  int exitStatus;
  int code;             // the error code in "RC.dat"
  const char* message;  // a part of the message in "RC.dat"
};

std::vector<BadJob> badJobs() {
  const std::string cu = example("cu-o-cl.dat");
  return {
      // Endless runs of the time-dependent simulation: no sink step, so no
      // time step, pass after pass.
      {"time run, sink temperature = source temperature",
       {{"GM.TMP", cuJob(3, "1273. 1273. -20.")}, {"cu-o-cl.dat", cu}, {"Variationen", kTimeSwitches}, {"Zeit", kZeit}},
       exit_status::Failed, input_code::SimulationWithoutProgress, "computed no sink equilibrium"},
      {"time run, type 0",
       {{"GM.TMP", cuJob(0, "1273.")}, {"cu-o-cl.dat", cu}, {"Variationen", kTimeSwitches}, {"Zeit", kZeit}},
       exit_status::Failed, input_code::SimulationWithoutProgress, "needs a transport job"},
      {"time run, type 6",
       {{"GM.TMP", cuJob(6, "1273.")}, {"cu-o-cl.dat", cu}, {"Variationen", kTimeSwitches}, {"Zeit", kZeit}},
       exit_status::Failed, input_code::SimulationWithoutProgress, "needs a transport job"},
      {"time run, type -1",
       {{"GM.TMP", cuJob(-1, "1273.")}, {"cu-o-cl.dat", cu}, {"Variationen", kTimeSwitches}, {"Zeit", kZeit}},
       exit_status::Failed, input_code::SimulationWithoutProgress, "needs a transport job"},
      {"time run, type 4",
       {{"GM.TMP", cuJob(4, "1273. 1173. -20.")}, {"cu-o-cl.dat", cu}, {"Variationen", kTimeSwitches}, {"Zeit", kZeit}},
       exit_status::Failed, input_code::SimulationWithoutProgress, "the time does not advance"},
      {"time run, sink temperature 1e-30 K",
       {{"GM.TMP", cuJob(3, "1273. 1e-30 -20.")}, {"cu-o-cl.dat", cu}, {"Variationen", kTimeSwitches}, {"Zeit", kZeit}},
       exit_status::Failed, input_code::CommandFileRecord,
       "the last sink temperature = 1e-30 K; temperatures are absolute and at least 1 K."},
      // Model-7 search parameters that have no integer.
      {"model 7, last decade 1D14",
       {{"GM.TMP", "ab.dat\n0 1 2\nV \n 1e-3 2e-3\n 1.\n1200.\n"}, {"ab.dat", model7Data("1", "1D14", "0")}},
       exit_status::Failed, input_code::ModelParameters, "last decade of the composition search 1e+14"},
      // Model parameters beyond the range of the data sets: a mixing
      // parameter of 1e300 ended in "nan in Matrix".
      {"model 7, last decade 1D300",
       {{"GM.TMP", "ab.dat\n0 1 2\nV \n 1e-3 2e-3\n 1.\n1200.\n"}, {"ab.dat", model7Data("1", "1D300", "0")}},
       exit_status::Failed, input_code::DataFileValue,
       "line 11: record 8, model parameter 15 of variable phase 1 is 1e+300; numbers of the data sets lie between"},
      {"model 7, scan mode 3e9",
       {{"GM.TMP", "ab.dat\n0 1 2\nV \n 1e-3 2e-3\n 1.\n1200.\n"}, {"ab.dat", model7Data("1", "3", "3e9")}},
       exit_status::Failed, input_code::ModelParameters, "scan mode 3e+09 (parameter 16)"},
      // Stoichiometry the tables cannot hold or that describes no phase.
      {"condensed phase without any condensed element",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("  1.000  0.000  0.000\n  1.000  0.000  1.000\n",
                                                              "  1.000  0.000  0.000\n  0.000  0.000  0.000\n")}},
       exit_status::Failed, input_code::DataFileStoichiometry, "condensed phase 3 contains none of the 3 condensed"},
      {"negative stoichiometric number of a condensed phase",
       {{"GM.TMP", cuJob(1, "1273.")},
        {"cu-o-cl.dat", cuData("  1.000  0.000  2.000\n", "  1.000  0.000 -2.000\n")}},
       exit_status::Failed, input_code::DataFileStoichiometry, "stoichiometric number -2 for component 3"},
      {"gas stoichiometry 46341",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("  0  0  2\n", "  0  0  46341\n")}},
       exit_status::Failed, input_code::DataFileStoichiometry, "gas species 5 has the stoichiometric number 46341"},
      // A sign typo in the gas stoichiometry and a gas species of nothing:
      // negative element totals and NaN amounts, reported as a success.
      {"negative stoichiometric number of a gas species",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("  0  0  2\n", "  0  0 -2\n")}},
       exit_status::Failed, input_code::DataFileStoichiometry,
       "Data file \"cu-o-cl.dat\", line 16: gas species 5 has the stoichiometric number -2 for component 3; numbers "
       "from 0 to 1000"},
      {"gas species without atoms",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("  0  1  0\n", "  0  0  0\n")}},
       exit_status::Failed, input_code::DataFileStoichiometry,
       "Data file \"cu-o-cl.dat\", line 18: gas species 7 contains no atom of any of the 3 components"},
      {"polynomial layout, gas species without atoms",
       {{"GM.TMP", "poly.dat\n2 1 2\nP \n 1. 1.\n 1.\n1000.\n"},
        {"poly.dat",
         "Cu-Cl polynomial data\n 2 0 1 1\n Cu           Cl\nh1\nh2\nh3\nh4\n"
         "CuCl gas\n 1 1 98.999 0.5 0.\n 2000. 4186.8 8.3736 0 0 0 0\n"
         "CuCl solid\n 2 1 98.999 1.0 1.0\n 2000. -41868. 41.868 0 0 0 0\n"}},
       exit_status::Failed, input_code::DataFileStoichiometry,
       "Data file \"poly.dat\", line 9: gas species 1 contains no atom"},
      // A molar mass of a deposit not above 0 gave migration rates of zero
      // or below the zero line, reported as a success.
      {"molar mass of a condensed phase -1",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("    98.99900   134.45200", "    98.99900    -1.00000")}},
       exit_status::Failed, input_code::DataFileValue,
       "Data file \"cu-o-cl.dat\", line 40: condensed phase 5 has the molar mass -1 g/mol; molar masses above 0"},
      {"molar mass of a condensed phase 0",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("    63.54600    63.54600", "    0.0    63.54600")}},
       exit_status::Failed, input_code::DataFileValue, "condensed phase 1 has the molar mass 0 g/mol"},
      {"polynomial layout, molar mass 0 of a condensed phase",
       {{"GM.TMP", "poly.dat\n2 1 2\nP \n 1. 1.\n 1.\n1000.\n"},
        {"poly.dat",
         "Cu-Cl polynomial data\n 2 0 1 1\n Cu           Cl\nh1\nh2\nh3\nh4\n"
         "CuCl gas\n 1 1 98.999 1. 1.\n 2000. 4186.8 8.3736 0 0 0 0\n"
         "CuCl solid\n 2 1 0. 1.0 1.0\n 2000. -41868. 41.868 0 0 0 0\n"}},
       exit_status::Failed, input_code::DataFileValue, "line 12: condensed phase 1 has the molar mass 0 g/mol"},
      // An iteration bound of 2^31 - 1 cycles took most of an hour for one
      // equilibrium that does not converge.
      {"ITMAX 2147483647",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("   0   0   0   2000\n", "   0   0   0   2147483647\n")}},
       exit_status::Failed, input_code::DataFileValue,
       "Data file \"cu-o-cl.dat\", line 2: record 2: the bound of iteration cycles ITMAX = 2147483647; at most 100000"},
      // Numbers at the edge of the range of doubles ended in the trace
      // "Abbruch: Algorithmus-->nan in Matrix" without a status.
      {"starting amount 1e300 mol",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("0.1E-07 0.1E-07 0.1E-07\n", "0.1E-07 0.1E-07 1e300\n")}},
       exit_status::Failed, input_code::DataFileValue,
       "Data file \"cu-o-cl.dat\", line 35: the starting amount of gas species 9 is 1e+300 mol; starting amounts up "
       "to 1e+06 mol"},
      {"heat-capacity coefficient 1e300",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("4.929", "1e300")}},
       exit_status::Failed, input_code::DataFileValue,
       "Data file \"cu-o-cl.dat\", line 3: record 3, data set of gas species 1, number 3 is 1e+300; numbers of the "
       "data sets lie between -1e+15 and 1e+15."},
      {"enthalpy of a condensed phase -1e16",
       {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", cuData("  -37211. ", "  -1e16 ")}},
       exit_status::Failed, input_code::DataFileValue,
       "line 23: record 5, data set of condensed phase 3, number 1 is -1e+16"},
      {"polynomial layout, coefficient 1e300",
       {{"GM.TMP", "poly.dat\n2 1 2\nP \n 1. 1.\n 1.\n1000.\n"},
        {"poly.dat",
         "Cu-Cl polynomial data\n 2 0 1 1\n Cu           Cl\nh1\nh2\nh3\nh4\n"
         "CuCl gas\n 1 1 98.999 1. 1.\n 2000. 4186.8 1e300 0 0 0 0\n"
         "CuCl solid\n 2 1 98.999 1.0 1.0\n 2000. -41868. 41.868 0 0 0 0\n"}},
       exit_status::Failed, input_code::DataFileValue,
       "line 10: species 1, temperature interval 1, a coefficient is 1e+300"},
      {"polynomial layout, stoichiometric number 1e20",
       {{"GM.TMP", "poly.dat\n2 1 2\nP \n 1. 1.\n 1.\n1000.\n"},
        {"poly.dat",
         "Cu-Cl polynomial data\n 2 0 1 1\n Cu           Cl\nh1\nh2\nh3\nh4\n"
         "CuCl gas\n 1 1 98.999 1. 1e20\n 2000. 4186.8 8.3736 0 0 0 0\n"
         "CuCl solid\n 2 1 98.999 1.0 1.0\n 2000. -41868. 41.868 0 0 0 0\n"}},
       exit_status::Failed, input_code::DataFileStoichiometry, "stoichiometric number 1e+20 for component 2"},
      // A component listed twice would count its amount twice.
      {"variable phase listing a component twice",
       {{"GM.TMP", "zns-x-ar.dat\n0 1 3\nP \n 0.001 0.001 0.001\n 1.\n1100.\n"},
        {"zns-x-ar.dat", znData(" 2  2  1\n", " 2  1  1\n")}},
       exit_status::Failed, 1003,
       "There is a mistake in the definition of a phase of variable composition.\n"
       "Check the numbers in the first 2 lines of the definition.\n"
       "Data file \"zns-x-ar.dat\": variable phase 1 has 2 components, model 1 and 15 parameters; it needs at least 2 "
       "components, each a different condensed element"},
      // The table's message names no species; the line after it does.
      {"reference temperature 1e-300 K",
       {{"GM.TMP", cuJob(1, "1273.")},
        {"cu-o-cl.dat", cuData("      -0.515       298.1", "      -0.515       1e-300")}},
       exit_status::Failed, 1002,
       "Missing reference-temperature or a-value of the Cp-function of any species.\nData file \"cu-o-cl.dat\": the "
       "data set of gas species 2 has the reference temperature 1e-300 K with the Cp coefficient a = 8.925"},
      // Values of the command file that no calculation can use.
      {"temperature 0 K",
       {{"GM.TMP", cuJob(1, "0.")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "record 6 (temperatures), line 6: the temperature = 0 K"},
      {"negative sink temperature",
       {{"GM.TMP", cuJob(3, "1273. -20. -20.")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the last sink temperature = -20 K"},
      {"last temperature of a series below 0 K",
       {{"GM.TMP", cuJob(2, "1273. -100. -100.")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the last temperature = -100 K"},
      {"volume 0",
       {{"GM.TMP", cuJob(1, "1273.", "0.002 0.001 0.001", "0")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "record 5 (pressure or volume), line 5: the volume is 0 l"},
      {"negative pressure",
       {{"GM.TMP", cuJob(1, "1273.", "0.002 0.001 0.001", "-1", "P ")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the pressure is -1 atm"},
      {"amount 1e30 mol",
       {{"GM.TMP", cuJob(1, "1273.", "1e30 0.001 0.001")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the amount of component 1 is 1e+30 mol"},
      {"amount 1e20 mol",
       {{"GM.TMP", cuJob(1, "1273.", "0.002 0.001 1e20")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord,
       "line 4: the amount of component 3 is 1e+20 mol; amounts from 0 to 1e+06 mol are possible."},
      {"volume 4.9e-324 l",
       {{"GM.TMP", cuJob(1, "1273.", "0.002 0.001 0.001", "4.9e-324")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "line 5: the volume is 5e-324 l; give a value from 1e-30"},
      {"pressure 1e-31 atm",
       {{"GM.TMP", cuJob(1, "1273.", "0.002 0.001 0.001", "1e-31", "P ")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the pressure is 1e-31 atm"},
      {"temperature 3e9 K",
       {{"GM.TMP", cuJob(1, "3e9")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord,
       "record 6 (temperatures), line 6: the temperature = 3e+09 K; temperatures up to 1e+05 K are possible."},
      {"series up to 1e300 K",
       {{"GM.TMP", cuJob(2, "1273. 1e300 100.")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the last temperature = 1e+300 K"},
      // The denormal temperature ended in the trace "nan in Matrix"; the step
      // of 1e300 K cancelled the source temperature to 0 K.
      {"temperature 1e-300 K",
       {{"GM.TMP", cuJob(1, "1e-300")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the temperature = 1e-300 K; temperatures are absolute"},
      {"transport step 1e300 K",
       {{"GM.TMP", cuJob(3, "1273. 1173. 1e300")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord,
       "line 6: the temperature step = 1e+300 K; steps up to 1e+05 K are possible."},
      {"transport from a source at 3e9 K",
       {{"GM.TMP", cuJob(3, "3e9 1173. -20.")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord, "the source temperature = 3e+09 K"},
      // A layout the engine does not read left every name blank and claimed
      // success.
      {"data-file layout IFORM -1",
       {{"GM.TMP", cuJob(1, "1273.", "0.002 0.001 0.001", "0.02", "V ", -1)}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::CommandFileRecord,
       "record 2 (IFORM, ITYP, NE), line 2: the data-file layout IFORM = -1; 0 or 1"},
      // Temperature records that ask for more equilibria than a run computes
      // are refused before the first one (they wrote hundreds of megabytes
      // on the way to the run's bound).
      {"transport from a source at 99999 K in steps of 0.5 K",
       {{"GM.TMP", cuJob(3, "99999. 1173. -0.5")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::TooManyEquilibria,
       "steps of -0.5 K from 99999 K to 1173 K are more equilibria than the 100000"},
      {"series in steps of 0.0001 K",
       {{"GM.TMP", cuJob(2, "1200. 1300. 0.0001")}, {"cu-o-cl.dat", cu}},
       exit_status::Failed, input_code::TooManyEquilibria, "steps of 1e-04 K from 1200 K to 1300 K are more"},
      // The cluster simulation's parameter file.
      {"cluster without \"Clusterparameter\"",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")}, {"cu-o-cl.dat", cu}, {"Variationen", kClusterSwitches}},
       exit_status::Failed, 6002, "\"Clusterparameter\" not found in the working directory"},
      {"malformed \"Clusterparameter\"",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")},
        {"cu-o-cl.dat", cu},
        {"Variationen", kClusterSwitches},
        {"Clusterparameter", "950 1000 x -10 30\n"}},
       exit_status::Failed, 6003, "Clusterparameter, line 1: TQSTEP: 'x' is not an integer"},
      // An enthalpy of 0 for the Zn component of ZnS(x): the sinks held
      // Zn off by 4e-3 of its amount and the run reported a success.
      {"balance of a sink missed",
       {{"GM.TMP", example("zns-x-ar-transport.gm")}, {"zns-x-ar.dat", znsWithZincComponentEnthalpy("0.")}},
       exit_status::Failed, result_code::ElementBalance, "Element balance of Zn at 1253 K"},
      // A failure of the minimisation: the table's message, then the
      // equilibrium and the input to look at.
      {"entropy of -2^31",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")}, {"cu-o-cl.dat", cuData("-53.797", "-2147483649")}},
       exit_status::Failed, 4001,
       "there is a section addressing this issue.(not yet...)\nThe run stopped in the source equilibrium at 1273 K. "
       "Look at the data sets in \"cu-o-cl.dat\""},
      {"cluster grid of 2e13 cells",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")},
        {"cu-o-cl.dat", cu},
        {"Variationen", kClusterSwitches},
        {"Clusterparameter", "950 1000 25 -10 30\n0 0 0 0.0001 6\n0.0001 0.0003 1e-17 5\n"}},
       exit_status::Failed, 6004, "the grid has more than 1000000 cells"},
      {"cluster grid of 30012 cells with 3 sinks each (agent from -1 mol)",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")},
        {"cu-o-cl.dat", cu},
        {"Variationen", kClusterSwitches},
        {"Clusterparameter", "950 1000 25 -10 30\n0 0 0 0.0001 6\n-1 0.0003 0.0001 5\n"}},
       exit_status::Failed, 6004, "the grid of 30012 cells asks for 120048 equilibria, more than the 100000"},
      // Sinks below 0 K ended in the trace "Abbruch: GDAT-->G0GS" without a
      // status.
      {"cluster sinks 46341 K below sources from 950 deg C",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")},
        {"cu-o-cl.dat", cu},
        {"Variationen", kClusterSwitches},
        {"Clusterparameter", "950 1000 25 -10 46341\n0 0 0 0.0001 6\n0.0001 0.0003 0.0001 5\n"}},
       exit_status::Failed, 6004, "the grid reaches -45118 K"},
      {"cluster sources from -300 deg C",
       {{"GM.TMP", cuJob(3, "1273. 1173. -20.")},
        {"cu-o-cl.dat", cu},
        {"Variationen", kClusterSwitches},
        {"Clusterparameter", "-300 1000 25 -10 30\n0 0 0 0.0001 6\n0.0001 0.0003 0.0001 5\n"}},
       exit_status::Failed, 6004, "the grid reaches -57 K"},
  };
}

class BadJobs : public ::testing::TestWithParam<BadJob> {};

TEST_P(BadJobs, EndWithStatusOneACodeAndAMessage) {
  const BadJob& c = GetParam();
  TempDir dir;
  for (const auto& [name, text] : c.files) dir.write(name, text);
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, c.exitStatus) << r.out;
  std::ostringstream code;
  code << " 1\nErrorcode " << std::string(10 - std::to_string(c.code).size(), ' ') << c.code << '\n';
  EXPECT_EQ(r.rc.substr(0, code.str().size()), code.str()) << r.rc;
  EXPECT_NE(r.rc.find(c.message), std::string::npos) << r.rc;
  // Bounded output: the runs that never ended wrote megabytes.
  EXPECT_LT(r.out.size(), 200000u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadJobs, ::testing::ValuesIn(badJobs()),
                         [](const ::testing::TestParamInfo<BadJob>& p) {
                           std::string n;
                           for (char ch : std::string(p.param.name))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// The same jobs that are sound still succeed: the checks refuse only what
// no calculation can use.
TEST(BadJobs, TheSoundNeighboursOfTheFixturesStillSucceed) {
  const struct {
    const char* name;
    std::map<std::string, std::string> files;
  } sound[] = {
      {"type 1 one equilibrium", {{"GM.TMP", cuJob(1, "1273.")}, {"cu-o-cl.dat", example("cu-o-cl.dat")}}},
      {"time run with a sink step",
       {{"GM.TMP", cuJob(3, "1273. 1253. -20.")},
        {"cu-o-cl.dat", example("cu-o-cl.dat")},
        {"Variationen", kTimeSwitches},
        {"Zeit", "1 60. 120. 1. 1. 0\n"}}},
      {"model 7 search", {{"GM.TMP", "ab.dat\n0 1 2\nV \n 1e-3 2e-3\n 1.\n1200.\n"}, {"ab.dat", model7Data("1", "3", "0")}}},
  };
  for (const auto& c : sound) {
    TempDir dir;
    for (const auto& [name, text] : c.files) dir.write(name, text);
    const auto r = test::runIn(dir);
    EXPECT_EQ(r.exitStatus, exit_status::Success) << c.name << "\n" << r.rc << r.out.substr(0, 2000);
  }
}

// A run that leaves the range of numbers ends on its trace line, and the
// line after it names the equilibrium and the input to look at.
TEST(BadJobs, ATraceNamesTheEquilibriumAndTheInput) {
  std::string data = example("zn-cd-s-ar.dat");
  const std::string enthalpy = "      -49230.     -13.789";
  ASSERT_NE(data.find(enthalpy), std::string::npos);
  data.replace(data.find(enthalpy), enthalpy.size(), " -2147483649 -13.789");
  TempDir dir;
  dir.write("GM.TMP", example("zn-cd-s-ar-transport.gm"));
  dir.write("zn-cd-s-ar.dat", data);
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::TraceAbort);
  EXPECT_NE(r.out.find("Abbruch: Algorithmus-->Initialisierung ZSYS\n"
                       "The run stopped in the source equilibrium at 1273 K. Look at the data sets in "
                       "\"zn-cd-s-ar.dat\""),
            std::string::npos)
      << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  EXPECT_EQ(r.rc, "") << "a trace leaves no status";
}

// The exchange of phases without any old phase to replace: it must fail
// and leave the assemblage alone, not take position 0 as a phase.
TEST(BadJobs, AnExchangeWithoutAColumnThatCanLeaveFails) {
  auto l = test::loadSystem(example("cu-o-cl.dat"), {0.002, 0.001, 0.001}, false, 0.02);
  Engine& e = *l->e;
  SolverState& v = e.sol;
  v.NKRA = 1;  // the new phase is the only one: no old phase, no gas column at constant volume
  v.NKVA = 0;
  v.ITAUSCH = 2;
  const int before = v.IKR(1);
  EXPECT_NE(Tausch(e), 0);
  EXPECT_EQ(v.NKRA, 1);
  EXPECT_EQ(v.IKR(1), before);
}

// A run deletes the status of the previous run first of all: a run that is
// killed before it writes its own must not leave the old " 0" behind. The
// engine's first line on standard output (the switch file's) comes before
// any status of its own; at that moment the old "RC.dat" must be gone.
class FirstWriteProbe : public std::stringbuf {
 public:
  explicit FirstWriteProbe(std::filesystem::path rc) : rc_(std::move(rc)) {}
  bool rcExistedAtFirstWrite() const { return existed_; }
  bool written() const { return written_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    probe();
    return std::stringbuf::xsputn(s, n);
  }
  int_type overflow(int_type ch) override {
    probe();
    return std::stringbuf::overflow(ch);
  }

 private:
  void probe() {
    if (written_) return;
    written_ = true;
    existed_ = std::filesystem::exists(rc_);
  }
  std::filesystem::path rc_;
  bool written_ = false, existed_ = false;
};

TEST(BadJobs, AStaleSuccessStatusIsDeletedBeforeAnythingElse) {
  TempDir dir;
  dir.write("RC.dat", " 0\n");
  dir.write("GM.TMP", cuJob(1, "1273."));
  dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
  FirstWriteProbe probe(dir.path() / "RC.dat");
  std::ostream out(&probe);
  auto engine = makeEngine(dir.path(), out);
  EXPECT_EQ(runEngine(*engine), exit_status::Success);
  ASSERT_TRUE(probe.written());
  EXPECT_FALSE(probe.rcExistedAtFirstWrite());
}

// A run of many passes ends at the run's bound of equilibria with a message
// instead of writing without end; a series whose temperature record asks for
// more than the bound is refused before its first equilibrium.
TEST(BadJobs, TheNumberOfEquilibriaOfARunIsBounded) {
  {
    // A time-dependent simulation of 100 passes, two equilibria each.
    TempDir dir;
    dir.write("GM.TMP", cuJob(3, "1273. 1253. -20."));
    dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
    dir.write("Variationen", kTimeSwitches);
    dir.write("Zeit", "1 60. 6000. 1. 1. 0\n");
    std::ostringstream out;
    auto engine = makeEngine(dir.path(), out);
    engine->limits.maxEquilibria = 40;
    EXPECT_EQ(runEngine(*engine), exit_status::Failed);
    const std::string rc = dir.read("RC.dat");
    EXPECT_EQ(rc.substr(0, 24), " 1\nErrorcode       9132\n") << rc;
    EXPECT_NE(rc.find("The run has computed 40 equilibria"), std::string::npos) << rc;
    // The simulation itself is written up to the bound.
    EXPECT_EQ(test::lines(dir.read("Zeitverlauf")).empty(), false);
  }
  {
    TempDir dir;
    dir.write("GM.TMP", cuJob(2, "1200. 1300. 0.5"));
    dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
    std::ostringstream out;
    auto engine = makeEngine(dir.path(), out);
    engine->limits.maxEquilibria = 40;
    EXPECT_EQ(runEngine(*engine), exit_status::Failed);
    const std::string rc = dir.read("RC.dat");
    EXPECT_EQ(rc.substr(0, 24), " 1\nErrorcode       9132\n") << rc;
    EXPECT_NE(rc.find("steps of 0.5 K from 1200 K to 1300 K are more equilibria than the 40"), std::string::npos)
        << rc;
    EXPECT_EQ(dir.read("GASPH"), "") << "refused before the first equilibrium";
  }
  // The first temperature of a series and the source of a transport are
  // equilibria too: 40 steps are 41 equilibria, refused up front by a bound
  // of 40; 39 steps are computed.
  const struct {
    int ityp;
    const char* temperatures;
    const char* file;
    bool refused;
  } edges[] = {
      {2, "1200. 1240. 1.", "GASPH", true},
      {3, "1273. 1233. -1.", "TRANSP", true},
      {3, "1273. 1234. -1.", "TRANSP", false},
  };
  for (const auto& c : edges) {
    SCOPED_TRACE(c.temperatures);
    TempDir dir;
    dir.write("GM.TMP", cuJob(c.ityp, c.temperatures));
    dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
    std::ostringstream out;
    auto engine = makeEngine(dir.path(), out);
    engine->limits.maxEquilibria = 40;
    const int status = runEngine(*engine);
    const std::string rc = dir.read("RC.dat");
    if (!c.refused) {
      EXPECT_EQ(status, exit_status::Success) << rc;
      EXPECT_EQ(test::lines(dir.read(c.file)).empty(), false);
      continue;
    }
    EXPECT_EQ(status, exit_status::Failed);
    EXPECT_EQ(rc.substr(0, 24), " 1\nErrorcode       9132\n") << rc;
    EXPECT_NE(rc.find("are more equilibria than the 40 one run"), std::string::npos) << rc;
    EXPECT_EQ(dir.read(c.file), "") << "refused before the first equilibrium";
  }
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

// A result file that cannot be written (here: a directory stands under its
// name) must end the run as a failure that names the file, never with a
// success status and no file.
struct BlockedFile {
  const char* name;
  const char* switches;  // "Variationen", empty for none
  int ityp;
  const char* temperatures;
};

const BlockedFile kBlocked[] = {
    {"RES.DAT", "", 3, "1273. 1173. -20."},
    {"TRANSP", "", 3, "1273. 1173. -20."},
    {"GASPH", "", 2, "1173. 1273. 50."},
    {"Partialdruecke.dat", "0 0 0 1 0\n", 3, "1273. 1173. -20."},
    {"Zeitverlauf", "0 0 0 0 1\n", 3, "1273. 1253. -20."},
    {"Cluster", "0 0 1 0 0\n", 3, "1273. 1173. -20."},
};

TEST(ResultFiles, AResultFileThatCannotBeWrittenIsAFailureNamingIt) {
  for (const BlockedFile& c : kBlocked) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("GM.TMP", cuJob(c.ityp, c.temperatures));
    dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
    if (*c.switches) dir.write("Variationen", c.switches);
    dir.write("Zeit", "1 60. 120. 1. 1. 0\n");
    dir.write("Clusterparameter", "950 975 25 -10 20\n0 0 0 0.0001 6\n0.0001 0.0001 0.0001 5\n");
    std::filesystem::create_directory(dir.path() / c.name);
    const auto r = test::runIn(dir);
    EXPECT_EQ(r.exitStatus, exit_status::Failed) << r.out.substr(0, 3000);
    EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       9141\n") << r.rc;
    EXPECT_NE(r.rc.find("Result file \"" + std::string(c.name) + "\" cannot be created"), std::string::npos) << r.rc;
  }
}

TEST(ResultFiles, AStatusFileThatCannotBeWrittenGivesANonZeroExitStatus) {
  TempDir dir;
  dir.write("GM.TMP", cuJob(1, "1273."));
  dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
  std::filesystem::create_directory(dir.path() / "RC.dat");
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_NE(r.out.find("Status file \"RC.dat\" cannot be created"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace orvex
