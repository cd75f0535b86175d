/*
 * Runs one task of the tool from its arguments. parseOptions fills an Options and checks the
 * combination, then runCommandLine picks the task's function. Listing, data file and fit share
 * searchedSpecies, which reads the coefficient file and fills the element list, and differ in how
 * they filter and write the result. Faults travel as exceptions up to runCommandLine, which turns
 * them into messages and exit statuses. Results go to `out`, errors and left-out species to `err`,
 * so a script can separate them.
 */
#include "lumbra/cli/command_line.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/datafile/datafile_creation_steps.hpp"
#include "lumbra/core/collection.hpp"
#include "lumbra/core/exact_data_file.hpp"
#include "lumbra/core/glenn_import.hpp"
#include "lumbra/core/heat_capacity_fit.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace lumbra {

namespace fs = std::filesystem;

namespace {

// A fault of the command line itself: the usage follows the message.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure of the work: the message alone.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An empty optional means that the option was not given, which parseOptions tells apart from an
// empty value. An option given twice keeps its last value.
struct Options {
  bool help = false, list = false, showCorrections = false;
  std::optional<std::string> elements;
  std::optional<TemperatureRange> temperature;
  std::optional<std::pair<double, double>> fitRange;
  std::optional<fs::path> dataFile, recFile, thermo;
};

// "T" (when `single` is allowed) or "LOW:HIGH" with HIGH above LOW.
TemperatureRange temperatures(const std::string& text, const std::string& option, bool single) {
  const auto range = parseTemperatureRange(text);
  if (!range) {
    // The colon shows which of the two forms the user tried, and so which message fits.
    if (text.find(':') != std::string::npos)
      throw UsageError(option + " needs a range LOW:HIGH in K with HIGH above LOW, not '" + text + "'");
    throw UsageError(option + " needs a temperature above 0 K, not '" + text + "'");
  }
  // A single temperature has low equal to high: "800" passes for --temperature and is refused for
  // --fit, which needs a range with some width.
  if (!single && range->low == range->high)
    throw UsageError(option + " needs a range LOW:HIGH in K, not '" + text + "'");
  return *range;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it. `a` refers to the
    // element of args, not to the index, so it still names the option after the step; calls such
    // as temperatures(value(), a, true) rely on that. The next argument is taken as it stands, so
    // "--rec --list" names a file "--list".
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--list")
      o.list = true;
    else if (a == "--corrections")
      o.showCorrections = true;
    else if (a == "--elements")
      o.elements = value();
    else if (a == "--temperature")
      o.temperature = temperatures(value(), a, true);
    else if (a == "--fit") {
      const TemperatureRange r = temperatures(value(), a, false);
      o.fitRange = std::pair{r.low, r.high};
    } else if (a == "--data-file")
      o.dataFile = value();
    else if (a == "--rec")
      o.recFile = value();
    else if (a == "--thermo")
      o.thermo = value();
    else
      throw UsageError("Unknown argument '" + a + "'");
  }
  // These two need neither elements nor a task, so they leave before the checks of the
  // combination. An unknown argument has thrown by now, even next to --help.
  if (o.help || o.showCorrections) return o;
  // --list with --rec makes 2 and no task makes 0; both are refused. --fit is not counted because
  // it is the range of --rec, and the last two checks tie the pair together.
  const int tasks = int(o.list) + int(o.dataFile.has_value()) + int(o.recFile.has_value());
  if (tasks != 1) throw UsageError("Give one of --list, --data-file FILE or --fit LOW:HIGH --rec FILE");
  if (!o.elements) throw UsageError("Give the elements: --elements Fe,Cl");
  if (o.recFile && !o.fitRange) throw UsageError("--rec needs the range of the fit: --fit LOW:HIGH");
  if (o.fitRange && !o.recFile) throw UsageError("--fit belongs to --rec FILE");
  return o;
}

// The file must not exist: a run never replaces a file the user has.
void refuseExisting(const fs::path& path) {
  // symlink_status looks at the link itself, so a link whose target is gone also counts as an
  // existing file.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec)))
    throw Failure(path.string() + " exists already; lumbra does not replace it. Choose another name.");
}

void writeNewFile(const fs::path& path, const std::string& content) {
  // The check comes before the write, which could otherwise replace the file. A FileError of the
  // write goes on as a Failure, so its message appears without the usage.
  refuseExisting(path);
  try {
    pelkaro::writeFileBytes(path, content);
  } catch (const pelkaro::FileError& e) {
    throw Failure(e.what());
  }
}

// The common start of the three element tasks. It needs o.elements, which parseOptions guarantees
// for them, and fills `elements` for the caller. A faulty element list is a usage error; an
// unreadable coefficient file is a failure.
std::vector<ImportedSpecies> searchedSpecies(const Options& o, std::vector<std::string>& elements) {
  try {
    elements = elementList(*o.elements);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
  if (elements.empty()) throw UsageError("Give at least one element: --elements Fe,Cl");
  const fs::path file = o.thermo ? *o.thermo : installedCoefficientFile();
  std::vector<ImportedSpecies> species;
  try {
    species = importSpecies(loadCoefficientFile(file), elements);
  } catch (const CoefficientFileError& e) {
    throw Failure(e.what());
  }
  // A symbol no species holds is most likely a typing error (Cu for Ca).
  for (const std::string& e : elements) {
    // One species for each symbol is enough; it need not hold the others. With Fe,Cl a species
    // with Fe and another with Cl satisfy the check.
    const auto holds = [&](const ImportedSpecies& s) {
      for (const auto& part : s.formula)
        if (part.first == e) return true;
      return false;
    };
    if (std::none_of(species.begin(), species.end(), holds))
      throw Failure("The coefficient file " + file.string() + " holds no species with the element " + e + ".");
  }
  return species;
}

void list(const Options& o, std::ostream& out) {
  std::vector<std::string> elements;
  for (const ImportedSpecies& s : searchedSpecies(o, elements)) {
    // The temperature sorts out condensed phases alone; a gas is listed whatever its range.
    if (o.temperature && s.condensed && !s.validIn(o.temperature->low, o.temperature->high)) continue;
    out << pelkaro::padRight(s.name, 14) << ' ' << pelkaro::padRight(s.condensed ? "condensed" : "gas", 9) << ' '
        << dataRangeText(s) << '\n';
  }
}

void dataFile(const Options& o, std::ostream& out) {
  std::vector<std::string> elements;
  // searchedSpecies fills `elements` here, so this line has to stay before dataFileTitle reads it.
  const auto species = speciesForDataFile(searchedSpecies(o, elements), o.temperature);
  const std::string system = dataFileTitle(elements, o.temperature);
  std::string text;
  try {
    // The text is complete before writeNewFile is called, so a DataFileError leaves no file
    // behind.
    text = exactDataFileText({elements, species, system});
  } catch (const DataFileError& e) {
    throw Failure(e.what());
  }
  writeNewFile(*o.dataFile, text);
  int gases = 0, phases = 0;
  // The conditional yields one of the two counters itself, and ++ raises that one.
  for (const ImportedSpecies& s : species) ++(s.condensed ? phases : gases);
  out << "Wrote " << o.dataFile->string() << ": " << gases << " gas species, " << phases
      << " condensed phases, NASA data in the exact term-list form.\n";
  if (!o.temperature)
    out << "Note: the engine takes every condensed phase at every temperature of a run, and the NASA data of a "
           "phase are not made for use far outside its range (a solid taken above its melting point may come out "
           "as the stable phase). With --temperature T or LOW:HIGH only the phases valid there are written.\n";
}

void fittedRecords(const Options& o, std::ostream& out, std::ostream& err) {
  std::vector<std::string> elements;
  // This is the last branch of runCommandLine, reached for --rec, where parseOptions has made sure
  // of a range.
  const auto [lo, hi] = *o.fitRange;
  Collection collection;
  out << "Fit " << common::num::shortest(lo) << "-" << common::num::shortest(hi)
      << " K; largest deviation of G/RT over the range fitted:\n";
  for (const ImportedSpecies& s : searchedSpecies(o, elements)) {
    // The temperature chooses condensed phases, as in list(); the fit itself runs over lo to hi,
    // not over that temperature.
    if (o.temperature && s.condensed && !s.validIn(o.temperature->low, o.temperature->high)) continue;
    try {
      const HeatCapacityFit fit = fitHeatCapacity(s, lo, hi);
      collection.records.push_back(newRecord(fit.record));
      out << pelkaro::padRight(s.name, 14) << ' ' << pelkaro::padRight(fit.record.formula, 12) << ' '
          << common::num::fixed(fit.maxDeviation, 4) << " at " << common::num::shortest(fit.deviationAt) << " K ("
          << common::num::shortest(fit.Tlow) << "-" << common::num::shortest(fit.Thigh) << " K)\n";
    } catch (const std::invalid_argument& e) {
      // The try block encloses one species, so a refused fit costs that species alone and the loop
      // goes on. Nothing of it has reached the collection, because push_back follows the fit.
      err << "left out: " << e.what() << '\n';
    }
  }
  // Thrown before the write, so no empty collection file appears; the heading of the fit is on
  // `out` by then.
  if (collection.records.empty()) throw Failure("No species of " + *o.elements + " has data in the range of the fit.");
  writeNewFile(*o.recFile, collectionBytes(collection));
  out << "Wrote " << o.recFile->string() << ": " << collection.records.size() << " records.\n";
  int gases = 0, phases = 0;
  for (const StoredRecord& r : collection.records) ++(r.fields.isGas() ? gases : phases);
  // Exceeding a limit is a note, not a failure: the file is written and the exit status stays 0.
  if (gases > pelkaro::kCreationMaxGasSpecies || phases > pelkaro::kCreationMaxCondensed)
    out << "Note: data file creation takes at most " << pelkaro::kCreationMaxGasSpecies << " gas species and "
        << pelkaro::kCreationMaxCondensed << " condensed phases; this collection has " << gases << " and " << phases
        << ". Delete records in the window (or choose a temperature) before \"Create data f.\".\n";
}

// Takes no Options, since the table does not depend on the elements asked for.
void listCorrections(std::ostream& out) {
  for (const Correction& c : corrections())
    out << c.name << " (gas): Hf(298.15) " << common::num::shortest(c.wrongValue) << " -> "
        << common::num::shortest(c.enthalpyOfFormation) << " J/mol. " << c.reason << '\n';
}

}  // namespace

// The text ends with a newline, so those who print it add none.
std::string usageText() {
  return "Usage: lumbra                  the window: record collections and the NASA Glenn data\n"
         "       lumbra --elements Fe,Cl --list [--temperature T|LOW:HIGH]\n"
         "              the gas species and condensed phases of those elements with their\n"
         "              temperature ranges (with a temperature: the condensed phases valid there)\n"
         "       lumbra --elements Fe,Cl [--temperature T|LOW:HIGH] --data-file FILE.dat\n"
         "              a data file with the NASA data in the exact term-list form: every gas\n"
         "              species, and the condensed phases valid at T or somewhere in LOW-HIGH\n"
         "              (all of them without a temperature)\n"
         "       lumbra --elements Fe,Cl --fit LOW:HIGH --rec FILE.rec [--temperature T|LOW:HIGH]\n"
         "              records in the heat-capacity form fitted over LOW-HIGH K\n"
         "       lumbra --corrections   the corrections applied to the coefficient file\n"
         "Options: --thermo FILE  another NASA Glenn coefficient file than the installed one\n"
         "Files to be written must not exist yet.\n";
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // Inside the try block, so that faults of the arguments get their message and status here too.
    // The order of the tests below lets --help win over a task given with it.
    const Options o = parseOptions(args);
    if (o.help)
      out << usageText();
    else if (o.showCorrections)
      listCorrections(out);
    else if (o.list)
      list(o, out);
    else if (o.dataFile)
      dataFile(o, out);
    else
      fittedRecords(o, out, err);
    return 0;
  } catch (const UsageError& e) {
    // This handler has to stand before the one for std::exception, the base of UsageError;
    // otherwise a usage error would end with status 1 and no usage.
    err << "lumbra: " << e.what() << "\n" << usageText();
    return 2;
  } catch (const std::exception& e) {
    // Failure has no handler of its own: it arrives here together with other standard exceptions,
    // such as a lack of memory.
    err << "lumbra: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace lumbra
