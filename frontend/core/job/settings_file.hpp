// The settings file layout shared by the configuration file "pelkaro.cfg"
// and the job files (".jjb"): text, one item a line, CR LF line ends.
//
//   1  DataFilePath        the whole line
//   2  CalcKind            one integer, rest of the line ignored
//   3  ConstantKind        one integer, rest ignored
//   4  PressureOrVolume    the whole line
//   5  Temperature1        the whole line
//   6  Temperature2        the whole line
//   7  TemperatureStep     the whole line
//   8  ElementCount        one integer, rest ignored
//   9..8+NE                symbol (characters 1..2), one blank, amount text;
//                          every blank is removed from the amount read back
#pragma once

#include "frontend/core/job/job_settings.hpp"

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace pelkaro {

struct SettingsReadResult {
  enum class Status {
    Ok,
    CannotOpen,  // no such file or not readable
    Malformed,   // ends early or holds a non-number where an integer belongs
    OutOfRange,  // a calculation kind, constant or element count the job cannot hold
  };
  Status status = Status::Ok;
  std::string message;       // for the user; names the file and the line
  JobSettings settings;      // the settings read (complete only when Ok)
  ElementTexts symbolsRead;  // the symbols of the element lines (the data file's element list)
  bool ok() const { return status == Status::Ok; }
};

// Reads a settings file. `base` supplies the element entries beyond the
// file's element count. Nothing is taken over unless the whole file is valid:
// a caller keeps its job unchanged when the result is not Ok.
SettingsReadResult parseSettings(std::istream& in, const std::string& fileName, const JobSettings& base);
SettingsReadResult ReadSettings(const std::filesystem::path& path, const JobSettings& base);

// The data file a job file names: a relative path is taken relative to the
// job file's directory, so that a job and its data file can be moved or
// shipped together (the window and the batch mode read it alike).
std::string DataFileOfJob(const std::string& dataFilePath, const std::filesystem::path& jobFile);

// Puts the element lines of a job read from a file into the order of the
// data file's element list, matching them by symbol: the engine takes the
// amounts in the data file's order, so a job written as "Cl 2.0", "O 1.0",
// "Cu 1.0" for a data file of Cu,O,Cl must not give Cu 2 mmol. Refuses
// (returns the message; nothing changed) a job whose symbols are not exactly
// those of the data file: one missing or foreign, blank or listed twice.
std::string matchElementsToDataFile(SettingsReadResult& read, const std::vector<std::string>& dataSymbols);

// The file text of `settings` (CR LF line ends).
std::string formatSettings(const JobSettings& settings);
// Writes the file; an existing file is replaced only when the new one has
// been written completely. Throws FileError.
void WriteSettings(const std::filesystem::path& path, const JobSettings& settings);

}  // namespace pelkaro
