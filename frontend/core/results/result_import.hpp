// Conversion of the engine's series file "GASPH" and transport file "TRANSP"
// into the front end's result tables, written into the working directory
// (each name is the prefix followed by the data file's name, e.g.
// "p_cu-o-cl.dat"):
//
//   "p_"    lg of the partial pressure (atm) of every gas species
//   "l_"    lg of the solubility lambda of every condensed element
//   "w_"    transport efficiency w of every gas species (transport)
//   "CVT_"  transport rate x 10^6 of every condensed phase, sinks only
//   "ns_"   composition and rate of the variable phase (transport with
//           phases of variable composition)
//
//   line 1   "Temperatur" (10 characters), the column names right-aligned in 12
//   line 2   empty
//   line 3.. the temperature in K (10 characters, 0 decimals), the values
//            (12 characters, 5 decimals)
//
// With p(i) = 10^(lg p(i)), an lg p of exactly 0 read as -30 (a species below
// the engine's output limit), the balance pressure of the last element
// S = sum_i nu(i,NE) p(i) and, for the condensed elements k = 1..NEC,
// lambda(k) = sum_i nu(i,k) p(i) / S. Transport efficiencies compare every
// sink with the source (row 1), w(i,r) = p(i,1)/S(1) - p(i,r)/S(r); the
// "w_" table takes them from the efficiency lines of "TRANSP", which the
// engine forms from the gas amounts in full precision (the 5 decimals of
// lg p would move a large w in its fourth digit), and forms w itself only
// for a field the engine filled with asterisks. The source row is 0.
// A value that cannot be formed (no gas species holds the last element, so
// S = 0) is written as "Nan", "+Inf" or "-Inf"; the graphs leave such points
// out.
//
// The stoichiometry nu and the column names come from the data file copy in
// the working directory (standard layout): the header, the gas data sets and
// the gas stoichiometry read in free format, the names from its name block
// (the first line after the title that begins with an apostrophe, and the two
// lines after it). Names keep only letters (elements) or letters and the
// digits 1 to 9 (gas species, phases; "CuCl (l)" gives "CuCll").
//
// The tables hold at most 22 gas species and 12 elements or condensed phases;
// a file that declares more is refused with a message instead of being cut
// or stored beyond them.
#pragma once

#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/results/result_file_cursor.hpp"

#include <stdexcept>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

inline constexpr int kTableGasSpecies = 22;
inline constexpr int kTableColumns = 12;  // elements or condensed phases

// The status line pair the transport import leaves in "erf.tmp" when the
// engine computed no sink equilibrium.
inline constexpr int kNoDepositionStatus = 3;
inline constexpr const char* kNoDepositionText = "No depositon at sink temperature";

// A data file or engine file that cannot be read as laid out, or that
// declares more than the tables hold, throws ResultFileError
// (result_file_cursor.hpp): the message names the file and, where there is
// one, the line.

// Data files without and with phases of variable composition differ in the
// engine files' layout and in the name rules (see convertSeries).
enum class ImportVariant { Plain, VariablePhases };

// What the importers take from the data file.
struct ImportDataFile {
  int NE = 0, NEC = 0, NG = 0, NKR = 0, NKV = 0;
  std::vector<std::vector<int>> nu;  // [gas species][element], NG x NE
  std::vector<std::string> elements, gases, phases;
};

ImportDataFile parseImportDataFile(std::string_view text, const std::string& fileName, ImportVariant variant);

// Splits a name list line ("'Cl2,CuCl,Cu3Cl3'") at its commas; every name
// keeps only the characters its kind allows: elements the letters (at most
// two in the variant), gas species and phases the letters and the digits 1
// to 9, phases of the variant also "-". The last character of the line (the
// closing apostrophe) is not examined.
enum class NameKind { Element, Species, Phase };
std::vector<std::string> splitNameList(std::string_view line, NameKind kind, ImportVariant variant);

// The gas and phase names of the data file as it writes them ("CuCl (l)"),
// keyed by the squeezed forms of the result tables ("CuCll"), from
// "textfile" of the working directory (empty when it cannot be read). The
// graphs and the CSV tables show these; the text tables keep the squeezed
// forms.
std::map<std::string, std::string> writtenNames(const std::filesystem::path& workDir);

// The phase-name list of "textfile" as the data file writes it (pure
// phases, then phases of variable composition); empty when it cannot be
// read.
std::vector<std::string> writtenPhaseNames(const std::filesystem::path& workDir);

// The condensed phases present at each temperature of a temperature series,
// from the presence flags of "GASPH" (pure phases, then variable phases, in
// the order of the data file). Throws ResultFileError.
struct PresentPhases {
  double T = 0;
  std::vector<bool> present;
};
std::vector<PresentPhases> presentPhasesOfSeries(std::string_view gasph, const std::string& fileName,
                                                 ImportVariant variant);

// The texts of the tables an import writes; an empty text is a table that is
// not written. `noDeposition`: "TRANSP" ends after the source block.
struct ImportedTables {
  bool noDeposition = false;
  std::string p, l, w, CVT, ns;
};

// "GASPH" (temperature series) and "TRANSP" (transport) as text. The
// variant for phases of variable composition reads the extra header lines
// and per block the presence flags and composition lines of the variable
// phases; its "CVT_" table has NKR + NKV columns and its "ns_" table holds
// the composition x of the variable phase at the last sink and its rate at
// the first sink. Throws ResultFileError.
ImportedTables convertSeries(const ImportDataFile& data, std::string_view gasph, const std::string& fileName,
                             ImportVariant variant);
ImportedTables convertTransport(const ImportDataFile& data, std::string_view transp, const std::string& fileName,
                                ImportVariant variant);

struct ImportResult {
  enum class Status {
    Written,       // the tables are in the working directory
    NoDeposition,  // "erf.tmp" holds status 3; no table written
    Failed,        // `message` says why; no table written
  };
  Status status = Status::Failed;
  std::string message;
};

// The importers of the working directory of `files`: they read the data
// file copy `dataFileName` and "GASPH" or "TRANSP" and write "p_", "l_" (and
// "w_", "CVT_", in the variant "ns_") + dataFileName. The tables of an
// earlier import are removed first, so that every table in the working
// directory belongs to the last run.
ImportResult ImportSeries(ExchangeFiles& files, const std::string& dataFileName);
ImportResult ImportSeriesVar(ExchangeFiles& files, const std::string& dataFileName);
ImportResult ImportTransport(ExchangeFiles& files, const std::string& dataFileName);
ImportResult ImportTransportVar(ExchangeFiles& files, const std::string& dataFileName);

}  // namespace pelkaro
