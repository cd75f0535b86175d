/*
 * Takes the NASA data tab from typed text to results: a search gives a species list, chosen
 * species give fits, fits give a report, and a finished text goes to a new file. The functions
 * share no state; the caller keeps each result and hands it to the next step. A species that
 * cannot be fitted becomes an outcome with its reason, while a bad element list or a failed write
 * throws.
 */
#include "lumbra/app/nasa_search.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "lumbra/core/exact_data_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace lumbra::app {

SpeciesSearch searchSpecies(const std::vector<GlennSpecies>& all, std::string_view elementsText,
                            std::optional<TemperatureRange> temperature) {
  SpeciesSearch s;
  s.elements = elementList(elementsText);
  if (s.elements.empty()) throw std::invalid_argument("Give the elements of the system, e.g. Cu, O, Cl.");
  s.temperature = temperature;
  s.species = speciesForDataFile(importSpecies(all, s.elements), temperature);
  // Looks through the list left after the temperature is applied, so an element whose species all
  // dropped out there is reported too.
  for (const std::string& e : s.elements) {
    const auto holds = [&](const ImportedSpecies& sp) {
      return std::any_of(sp.formula.begin(), sp.formula.end(), [&](const auto& part) { return part.first == e; });
    };
    if (std::none_of(s.species.begin(), s.species.end(), holds)) s.elementsWithoutSpecies.push_back(e);
  }
  return s;
}

std::vector<FitOutcome> fitSpecies(const std::vector<ImportedSpecies>& chosen, double Tlow, double Thigh) {
  std::vector<FitOutcome> out;
  // One outcome for each chosen species, failed ones included and in the same order:
  // NasaTab::addFittedRecords matches outcomes to table rows by position.
  for (const ImportedSpecies& s : chosen) {
    FitOutcome o;
    o.species = s.name;
    try {
      o.fit = fitHeatCapacity(s, Tlow, Thigh);
    } catch (const std::invalid_argument& e) {
      o.failure = e.what();
    }
    out.push_back(std::move(o));
  }
  return out;
}

std::string deviationText(const HeatCapacityFit& fit) {
  return common::num::fixed(fit.maxDeviation, 4) + " at " + common::num::fixed(fit.deviationAt, 0) + " K";
}

std::string fitReport(const std::vector<FitOutcome>& outcomes, std::size_t firstNumber) {
  std::string added, failed;
  // Advances for fitted species only: from 5, the outcomes fitted, failed, fitted are numbered 5
  // and 6, as the records are appended.
  std::size_t number = firstNumber;
  for (const FitOutcome& o : outcomes) {
    if (o.fit) {
      added += "  " + std::to_string(number++) + " " + o.fit->record.formula + " (" + o.species + ", " +
               common::num::shortest(o.fit->Tlow) + "-" + common::num::shortest(o.fit->Thigh) +
               " K): " + deviationText(*o.fit) + "\n";
    } else {
      failed += "  " + o.species + ": " + o.failure + "\n";
    }
  }
  std::string report;
  if (!added.empty())
    report += "Records added, with the largest deviation of G/RT from the NASA data over the range fitted:\n" + added;
  if (!failed.empty()) report += (report.empty() ? "" : "\n") + std::string("Not fitted:\n") + failed;
  return report;
}

void writeNewFile(const std::filesystem::path& path, std::string_view content) {
  // O_EXCL: the name is taken only when no file of that name exists, even
  // one made since the user chose it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST)
      throw pelkaro::FileError(path.string() + " exists already; lumbra does not replace it. Choose another name.");
    throw pelkaro::FileError("Cannot create " + path.string() + ": " + std::strerror(errno));
  }
  std::size_t done = 0;
  // write() may take fewer bytes than offered, so the loop goes on from `done`.
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close() and unlink(), which may change errno.
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());  // the half-written file is ours, made just now
      throw pelkaro::FileError("Cannot write " + path.string() + ": " + reason);
    }
    done += static_cast<std::size_t>(n);
  }
  // A delayed write error may show up only at close(), so the file counts as written only after
  // this succeeds.
  if (::close(fd) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(path.c_str());
    throw pelkaro::FileError("Cannot write " + path.string() + ": " + reason);
  }
}

}  // namespace lumbra::app
