// Record collections (".rec"): the thermodynamic data of gas species and
// condensed phases as the database tool keeps them, from which data file
// creation makes a data file for the engine.
//
// A collection is a plain sequence of 239-byte records without a header.
// Texts are length-prefixed: one length byte, then room for the maximum
// number of characters; bytes beyond the length are undefined.
//
//   offset  size  content
//        0    21  species formula (length 0..20): CuCl, Cu3Cl3, CuCl(l)
//       21     1  kind: 0 gas species, any other value condensed phase
//       22    66  six numbers as texts, 11 bytes each (length 0..10)
//       88   151  not used by the front end
//
// The six numbers are, in this order: the enthalpy of formation at the
// reference temperature in kcal/mol, the standard entropy in cal/(mol K),
// the heat-capacity coefficients a, b and c (Cp = a + b 1e-3 T + c 1e5 T^-2,
// cal/(mol K)) and the reference temperature in K. Data file creation turns
// them into the data line of the engine (enthalpy in cal/mol, entropy with
// its sign inverted).
#pragma once

#include "frontend/core/base/file_utils.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

inline constexpr std::size_t kRecordSize = 239;
inline constexpr std::size_t kFormulaChars = 20;
inline constexpr std::size_t kNumberChars = 10;
inline constexpr int kRecordNumbers = 6;

struct CollectionRecord {
  std::string formula;                              // as stored, not trimmed
  std::uint8_t kind = 0;                            // 0: gas species
  std::array<std::string, kRecordNumbers> numbers;  // the six number texts as stored
  bool isGas() const { return kind == 0; }
};

struct CollectionReadResult {
  enum class Status {
    Read,        // `records` holds the collection (perhaps none)
    CannotOpen,  // the file cannot be opened
    Damaged,     // the bytes do not follow the record layout; `problem` says where
  };
  Status status = Status::CannotOpen;
  std::vector<CollectionRecord> records;
  std::string problem;
};

// Splits the bytes of a collection into records. A size that is not a whole
// number of records (a truncated copy), or a length byte beyond the room of
// its text, marks the collection as damaged: its data cannot be trusted, and
// cutting the text or dropping the last record would lose data unnoticed.
CollectionReadResult parseCollection(std::string_view bytes);

// Reads and splits the collection file at `path`.
CollectionReadResult readCollection(const std::filesystem::path& path);

// The 239 bytes of a record: texts with their length bytes, bytes beyond a
// text's length and the unused area zero. The front end only reads
// collections; this serves the example generator and the tests. Throws
// FileError when the formula or a number text is too long; the message begins
// with the file and line the record was described in ("file, line N: "),
// each part only when given (`file` empty, `line` 0: not known).
std::string encodeRecord(const CollectionRecord& record, const std::string& file = {}, int line = 0);

// The value of a number text of a record: a decimal number with a point or a
// comma as decimal separator and an optional exponent, blanks around it
// allowed. An empty (or all-blank) text is 0. Nothing when the text is not a
// number, so that a damaged value is reported instead of entering the data
// file as 0.
std::optional<double> recordNumberValue(std::string_view text);

}  // namespace pelkaro
