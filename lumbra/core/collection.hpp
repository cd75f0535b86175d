// Record collections (".rec") as the database tool edits them: the 239-byte
// records of data file creation (layout in
// frontend/core/datafile/record_collection.hpp), kept byte for byte.
//
// A collection made elsewhere may carry bytes the front end never reads:
// characters beyond a text's length, the unused area of 151 bytes, a
// cut-off last record. The tool keeps every record's bytes as read and
// changes only the fields the user edits, so that opening and saving a
// collection loses nothing and an untouched collection is written back
// byte for byte.
#pragma once

#include "frontend/core/datafile/record_collection.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumbra {

using pelkaro::CollectionRecord;
using pelkaro::kRecordNumbers;
using pelkaro::kRecordSize;

// What the six numbers of a record mean, as the window and the messages name
// them.
inline constexpr std::array<const char*, kRecordNumbers> kNumberNames = {
    "H (kcal/mol)", "S (cal/(mol K))", "a", "b", "c", "T0 (K)"};

struct StoredRecord {
  std::string bytes;        // the 239 bytes, as read or as last changed
  CollectionRecord fields;  // the formula, kind and number texts they hold
  // Faults of the bytes (a length byte beyond the room of its text); the
  // field then shows the characters of its room. Empty for a sound record.
  std::vector<std::string> faults;
};

struct Collection {
  std::vector<StoredRecord> records;
  // Bytes after the last whole record (a cut-off copy). They are kept and
  // written back, so that saving never drops them unnoticed.
  std::string tail;
};

// Splits the bytes of a collection into records; never fails (faults are
// noted on the records and in `tail`).
Collection parseCollectionBytes(std::string_view bytes);

// The bytes of a collection: every record's bytes, then the tail.
std::string collectionBytes(const Collection& collection);

// Reads a collection file. Throws pelkaro::FileError naming the file when it
// cannot be read (missing, no regular file, too large).
Collection readCollectionFile(const std::filesystem::path& path);

// Messages about what is wrong in a collection as read: one line per faulty
// record ("Record 3 (CuCl): ..."), per number that is not a number, and for
// a cut-off tail. Empty when the collection is sound.
std::vector<std::string> collectionFaults(const Collection& collection);

// A record with these fields: bytes beyond the texts zero.
StoredRecord newRecord(const CollectionRecord& fields);

// Gives `record` new fields. Only the fields that differ are rewritten; the
// other bytes (the unused area, characters beyond an unchanged text) stay as
// they were. A record whose fields are all unchanged keeps its bytes.
void changeRecord(StoredRecord& record, const CollectionRecord& fields);

// Checks the fields a user typed. Nothing when they can be stored and read
// by data file creation; else a message that names the field: the formula
// must be 1 to 20 characters and begin with an element symbol (a capital
// letter), every number must be a number of at most 10 characters (a point
// or a comma as decimal separator), and the reference temperature above 0 K.
std::optional<std::string> checkRecordFields(const CollectionRecord& fields);

// The six values of a record; nothing when a number text is not a number.
std::optional<std::array<double, kRecordNumbers>> recordValues(const CollectionRecord& fields);

}  // namespace lumbra
