#include "frontend/core/datafile/datafile_creation.hpp"

#include "frontend/core/datafile/datafile_text.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/datafile/record_collection.hpp"

#include <optional>

namespace pelkaro {

namespace fs = std::filesystem;

namespace {

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// `count` components from an order file: the first two characters of each
// line; nothing when the file cannot be read.
std::optional<std::vector<std::string>> readOrderFile(const fs::path& path, int count) {
  const auto lines = readTextLines(path);
  if (!lines) return std::nullopt;
  std::vector<std::string> order;
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    order.push_back(index < lines->size() ? (*lines)[index].substr(0, 2) : std::string());
  }
  return order;
}

// Marks a run as in progress for its whole length, also when it ends by an
// exception.
class RunningMark {
 public:
  explicit RunningMark(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningMark() { flag_ = false; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool DataFileCreation::Button7Click(const fs::path& elementTable) {
  // A second run would replace the window the first one waits for.
  if (running_) return false;
  RunningMark mark(running_);
  // An error list of an earlier run must not be taken for this run's.
  removeErrorList();
  errorLines_.clear();
  const auto chosen = ui_.OpenDialog({"OpenDialog3", "Open Data Collection", "*.rec|*.rec", ".rec", false});
  if (!chosen) return false;
  return createRun(*chosen, elementTable);
}

bool DataFileCreation::createFrom(const fs::path& collection, const fs::path& elementTable) {
  if (running_) return false;
  RunningMark mark(running_);
  removeErrorList();
  return createRun(collection, elementTable);
}

void DataFileCreation::removeErrorList() {
  std::error_code ec;
  fs::remove(files_.workDir() / kCreationErrorFile, ec);
}

bool DataFileCreation::createRun(const fs::path& collection, const fs::path& elementTable) {
  CreationLog log([this](const std::string& message) { ui_.ShowMessage(message); });
  const bool ok = run(collection, ElementLookup::fromTable(elementTable), log) && !log.failed();
  finish(ok, log);
  return ok;
}

bool DataFileCreation::run(const fs::path& collection, const ElementLookup& elements, CreationLog& log) {
  const CollectionReadResult read = readCollection(collection);
  if (read.status == CollectionReadResult::Status::CannotOpen) {
    log.fail("Error, file not found", "File not found");
    return false;
  }
  if (read.status == CollectionReadResult::Status::Damaged) {
    log.fail("Damaged data collection",
             "Damaged data collection " + collection.filename().string() + ": " + read.problem);
    return false;
  }
  CreationSystem system = sortRecords(read.records, log);
  if (log.failed()) return false;

  findCondensedComponents(system, elements, log);
  const auto nec = static_cast<std::ptrdiff_t>(system.NEC);
  writeOrderFile(kCondensedOrderFile, {system.components.begin(), system.components.begin() + nec}, log);
  findGasComponents(system, elements, log);
  writeOrderFile(kGasOrderFile, {system.components.begin() + nec, system.components.end()}, log);
  readRecordNumbers(system, log);
  if (log.failed()) return false;

  if (!waitForRunningOrder(system, log)) return false;

  fillCoefficients(system);
  deriveNamesAndMolarMasses(system, elements);
  try {
    // Written beside and then renamed: a failed write leaves the data file
    // of an earlier run whole.
    files_.record(kCreatedDataFile);
    replaceFileSafely(files_.workDir() / kCreatedDataFile, dataFileText(system));
  } catch (const FileError& e) {
    log.fail(e.what(), e.what());
    return false;
  }
  return true;
}

void DataFileCreation::writeOrderFile(const char* name, const std::vector<std::string>& components, CreationLog& log) {
  try {
    writeFileBytes(files_.prepareForWrite(name), crlfLines(components));
  } catch (const FileError& e) {
    log.fail(e.what(), e.what());
  }
}

bool DataFileCreation::waitForRunningOrder(CreationSystem& system, CreationLog& log) {
  const fs::path dir = files_.workDir();
  // Only the answer of this window counts, never one left by an earlier run.
  std::error_code ec;
  fs::remove(dir / kSortStatusFile, ec);

  sortKomp_ = std::make_unique<SortComponents>(ui_, files_);
  struct ClearReference {
    std::unique_ptr<SortComponents>& window;
    ~ClearReference() { window.reset(); }
  } clear{sortKomp_};
  ui_.ShowWindow(WindowId::SortComponents);
  while (!sortKomp_->Released()) ui_.ProcessEvents();
  sortKomp_.reset();

  const auto status = readTextLines(dir / kSortStatusFile);
  if (!status || status->empty() || (*status)[0] != "0") {
    log.failMessageOnly("Running order not changed");
    return false;
  }
  const auto condensed = readOrderFile(dir / kCondensedOrderFile, system.NEC);
  if (!condensed) log.failMessageOnly("Running Order not changed");
  const auto gasOnly = readOrderFile(dir / kGasOrderFile, system.NE() - system.NEC);
  if (!gasOnly) log.failMessageOnly("Running Order not changed");
  if (log.failed()) return false;
  // The order files must name exactly the components found; anything else
  // would leave an element out of the data file.
  if (!applyRunningOrder(system, *condensed, *gasOnly)) {
    log.failMessageOnly("Running Order not changed");
    return false;
  }
  return true;
}

void DataFileCreation::finish(bool ok, CreationLog& log) {
  errorLines_ = log.errorLines();
  if (ok) {
    // The editor loads "datenfile.tmp" each time it is shown.
    ui_.HideWindow(WindowId::DataFiles);
    ui_.ShowWindow(WindowId::DataFiles);
    return;
  }
  ui_.ShowMessage("Data file creation failed");
  try {
    writeFileBytes(files_.prepareForWrite(kCreationErrorFile), crlfLines(errorLines_));
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
  }
}

}  // namespace pelkaro
