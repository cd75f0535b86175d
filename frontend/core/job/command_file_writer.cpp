/*
 * Builds the engine's command text in memory and readies the working directory for a run.
 * Formatting is kept apart from writing, so the text can be produced without touching a disk. Both
 * writing functions go through the caller's ExchangeFiles, whose record of names decides whether
 * an existing data-file copy may be replaced.
 */
#include "frontend/core/job/command_file_writer.hpp"

#include "common/case_insensitive_files.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

std::string formatCommandFile(const CommandFileInput& in) {
  const std::string eol = "\r\n";
  const std::string gap(7, ' ');
  std::string out;
  out += in.DataFileName + eol;
  // The count comes from the vector itself, so it cannot disagree with the amounts written below.
  out += "0" + gap + std::to_string(in.ITYP) + gap + std::to_string(in.AmountsMol.size()) + eol;
  out += std::string(in.ConstantKind == kConstantPressure ? "P " : "V ") + eol;
  // For example, 0.5 becomes two blanks and "0.5000000000", 14 characters.
  for (double n : in.AmountsMol) out += formatFixed(n, 14, 10);
  out += eol;
  out += formatFixed(in.PressureOrVolume, 12, 8) + eol;
  if (in.ITYP == 1)
    out += std::to_string(in.T1) + "." + eol;
  else
    out += std::to_string(in.T1) + "." + gap + std::to_string(in.T2) + "." + gap + std::to_string(in.DT) + "." + eol;
  return out;
}

void WriteCommandFile(const CommandFileInput& input, ExchangeFiles& files) {
  writeFileBytes(files.prepareForWrite("gm.tmp"), formatCommandFile(input));
}

void PrepareEngineFiles(const fs::path& dataFilePath, const std::string& dataFileName, bool deleteCluster,
                        ExchangeFiles& files) {
  if (!WriteNameBlockFile(dataFilePath, files))
    throw FileError("Cannot open the data file " + dataFilePath.string() + ".");

  const fs::path copy = files.workDir() / dataFileName;
  std::error_code ec;
  // With no copy there yet, the error overload yields false instead of throwing, so copying
  // proceeds.
  if (!fs::equivalent(dataFilePath, copy, ec)) {
    // A file of that name that this program did not write belongs to the
    // user: it may be replaced only when it holds the same bytes anyway.
    if (fs::exists(copy, ec) && !files.isRecorded(dataFileName)) {
      // Identical bytes need no copy, and the name stays unrecorded.
      if (!sameFileContent(dataFilePath, copy))
        throw FileError("The working directory " + files.workDir().string() + " holds a different file named " +
                        dataFileName + ". It is not overwritten; please rename one of the two data files.");
    } else {
      files.record(dataFileName);
      CopyFileBytes(dataFilePath, copy);
    }
  }

  // Runs after the checks above, so a refused data file leaves the earlier results in place.
  for (const char* stale : {"Gasph", "Transp", "res.dat"}) common::removeAllVariants(files.workDir(), stale);
  if (deleteCluster) common::removeAllVariants(files.workDir(), "Cluster");
}

}  // namespace pelkaro
