// The engine command file "gm.tmp" and the files put in place before a run.
//
//   1  the data file's name without directory
//   2  "0", 7 blanks, ITYP, 7 blanks, NE
//   3  "P " (pressure constant) or "V " (volume constant)
//   4  the NE element amounts in mol, each x:14:10, on one line
//   5  pressure in atm or volume in litres, x:12:8
//   6  ITYP 1: "T."; else "T1.", 7 blanks, "T2.", 7 blanks, "DT."
// Lines end in CR LF; x:w:d is fixed point right-aligned in w characters,
// wider when the number does not fit.
#pragma once

#include "frontend/core/base/calculation_kind.hpp"
#include "frontend/core/base/exchange_registry.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace pelkaro {

struct CommandFileInput {
  std::string DataFileName;          // without directory
  int ITYP = 1;                      // 1 one temperature, 2 temperature series, 3 transport
  int ConstantKind = kConstantVolume;
  double PressureOrVolume = 0;       // atm or litres
  std::vector<double> AmountsMol;    // NE amounts in grid order
  long long T1 = 0, T2 = 0, DT = 0;  // K
};

// ITYP of a job of this kind: 1 one temperature, 2 temperature series, 3 transport.
constexpr int commandFileType(CalculationKind kind) { return calculationKindNumber(kind) + 1; }

std::string formatCommandFile(const CommandFileInput& input);

// Writes "gm.tmp" into the working directory. Throws FileError when it cannot
// be written: the engine must never run on an old command file.
void WriteCommandFile(const CommandFileInput& input, ExchangeFiles& files);

// Puts the data file and its name block in place for a run and removes the
// results of the previous run:
//   - "textfile" from the data file (WriteNameBlockFile);
//   - the data file copied into the working directory under `dataFileName`,
//     unless it already is that file. A different file of that name that the
//     user keeps there is not overwritten: FileError.
//   - "Gasph", "Transp", "res.dat" deleted (any letter case), and "Cluster"
//     when `deleteCluster`.
// Throws FileError when the data file cannot be read or a file not written.
void PrepareEngineFiles(const std::filesystem::path& dataFilePath, const std::string& dataFileName, bool deleteCluster,
                        ExchangeFiles& files);

}  // namespace pelkaro
