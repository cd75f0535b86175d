// Readers of the thermodynamic data file that the front end needs before and
// around an engine run: the element list ("aus1.tmp"), the name block
// ("textfile") and whether the file declares phases of variable composition.
//
// In a data file of the standard layout the first line after the title that
// begins with an apostrophe is the element list ('Cu,O,Cl'); the gas-name
// list, the phase-name list and the molar masses of the pure condensed
// phases follow it.
#pragma once

#include "frontend/core/base/exchange_registry.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

struct ElementListResult {
  enum class Status {
    Written,          // "aus1.tmp" holds the element list
    CannotOpen,       // the data file cannot be opened
    NoElementList,    // no line after the title begins with an apostrophe
    TooManyElements,  // more than 12 symbols: nothing written
  };
  Status status = Status::CannotOpen;
  int count = 0;                     // number of symbols in the list
  std::vector<std::string> symbols;  // the letters of each symbol
};

// Splits the text after the apostrophe of an element list line into
// symbols: letters are appended to the current symbol, a comma starts the
// next one, everything else is ignored; the last character (the closing
// apostrophe) is not examined.
std::vector<std::string> splitElementList(const std::string& text);

// The symbols of the data file's element list; nothing when the file
// cannot be opened or has no element list.
std::optional<std::vector<std::string>> ReadElementSymbols(const std::filesystem::path& dataFile);

// Reads the data file at `dataFile` and writes "aus1.tmp" into the working
// directory of `files`: the number of symbols, then one symbol a line.
ElementListResult WriteElementListFile(const std::filesystem::path& dataFile, ExchangeFiles& files);

// Copies the lines of the data file from its element list to its end into
// "textfile" (CR LF line ends). Returns false, writing nothing, when the data
// file cannot be opened. Throws FileError when "textfile" cannot be written.
bool WriteNameBlockFile(const std::filesystem::path& dataFile, ExchangeFiles& files);

// True when the header record (NE, NEC, NG, NKR, NKR0, NKV, NKV0, ITMAX, read
// in free format after the title) declares phases of variable composition
// (NKV not 0); false when the file cannot be opened. Throws common::ReadError
// naming the file and line when the header ends early or holds a non-number.
bool HasVariablePhases(const std::filesystem::path& dataFile);

// The components a quantity series can vary: the elements and the gas
// species of the data file, each once, in the order of its lists, as read
// back from the "textfile" that WriteNameBlockFile writes into the working
// directory of `files`. Empty, with the message for the user, when the data
// file is missing or has no such lists, or "textfile" cannot be written.
struct ComponentList {
  std::vector<std::string> names;
  std::string message;
};
ComponentList readComponentList(const std::string& dataFile, ExchangeFiles& files);

// The message for a data file that is not there: "Data File not found" and,
// on a second line, the full path that was tried.
std::string dataFileNotFound(const std::string& path);

}  // namespace pelkaro
