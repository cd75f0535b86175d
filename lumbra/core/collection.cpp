/*
 * Reads and writes a collection as a run of records of kRecordSize bytes, keeping the raw bytes of
 * a record beside its decoded fields. parseCollectionBytes cuts the input and decodes it;
 * collectionBytes joins the raw bytes again, so content that the fields do not show survives.
 * newRecord and changeRecord carry fields into bytes and expect them to have passed
 * checkRecordFields. Faults of a record are gathered as texts, not thrown, so a damaged collection
 * can still be opened.
 */
#include "lumbra/core/collection.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

#include <cctype>

namespace lumbra {

namespace {

// A text is stored as a length byte and then its room of characters. The formula has its length at
// byte 0 and 20 characters from byte 1, which puts the kind at 21 and the first number at 22.
constexpr std::size_t kFormulaOffset = 0;
constexpr std::size_t kKindOffset = 21;
constexpr std::size_t kFirstNumberOffset = 22;
constexpr std::size_t kNumberField = 1 + pelkaro::kNumberChars;

// A number takes 1 + 10 bytes, so the third one (i = 2) starts at 22 + 2 * 11 = 44.
std::size_t numberOffset(int i) { return kFirstNumberOffset + static_cast<std::size_t>(i) * kNumberField; }

// The text at `offset`: as many characters as its length byte says, at most
// its room. A length beyond the room is a fault of the record.
std::string readText(std::string_view record, std::size_t offset, std::size_t room, const std::string& what,
                     std::vector<std::string>& faults) {
  // Without the cast a byte of 200 could be negative as a char and turn into a huge size.
  std::size_t length = static_cast<unsigned char>(record[offset]);
  if (length > room) {
    faults.push_back("the length byte " + std::to_string(length) + " of its " + what + " exceeds the room of " +
                     std::to_string(room) + " characters");
    // Reading goes on with the full room: a formula with length byte 25 gives a fault and its 20
    // characters.
    length = room;
  }
  return std::string(record.substr(offset + 1, length));
}

void writeText(std::string& record, std::size_t offset, std::size_t room, const std::string& text) {
  // Callers check the length first (checkRecordFields); cutting here only
  // guards the record's neighbours.
  const std::size_t length = std::min(text.size(), room);
  // Bytes behind the new text stay: "CuCl" over "Cu3Cl3" sets the length to 4 and leaves "l3",
  // which readText does not reach. The replaced part is as long as the new one, so the record
  // keeps its size.
  record[offset] = static_cast<char>(length);
  record.replace(offset + 1, length, text, 0, length);
}

StoredRecord decode(std::string bytes) {
  StoredRecord r;
  r.fields.formula = readText(bytes, kFormulaOffset, pelkaro::kFormulaChars, "formula", r.faults);
  r.fields.kind = static_cast<std::uint8_t>(bytes[kKindOffset]);
  for (int i = 0; i < kRecordNumbers; ++i)
    r.fields.numbers[static_cast<std::size_t>(i)] =
        readText(bytes, numberOffset(i), pelkaro::kNumberChars, std::string("number ") + kNumberNames[i], r.faults);
  // Moved after the last read; earlier, readText would find the string emptied.
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace

Collection parseCollectionBytes(std::string_view bytes) {
  Collection c;
  // Integer division counts whole records, and the remainder, shorter than one record, becomes the
  // tail. Empty input gives no records and an empty tail.
  const std::size_t whole = bytes.size() / kRecordSize;
  c.records.reserve(whole);
  for (std::size_t r = 0; r < whole; ++r)
    c.records.push_back(decode(std::string(bytes.substr(r * kRecordSize, kRecordSize))));
  c.tail = std::string(bytes.substr(whole * kRecordSize));
  return c;
}

std::string collectionBytes(const Collection& collection) {
  std::string out;
  out.reserve(collection.records.size() * kRecordSize + collection.tail.size());
  // The bytes are what gets written, so a change made to r.fields alone would be lost;
  // changeRecord keeps the two together.
  for (const StoredRecord& r : collection.records) out += r.bytes;
  out += collection.tail;
  return out;
}

Collection readCollectionFile(const std::filesystem::path& path) {
  pelkaro::requireRegularFile(path);
  const auto bytes = pelkaro::readFileBytes(path);
  // An empty result becomes a FileError, so it does not pass for an empty collection.
  if (!bytes) throw pelkaro::FileError("Cannot read the collection " + path.string());
  return parseCollectionBytes(*bytes);
}

std::vector<std::string> collectionFaults(const Collection& collection) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < collection.records.size(); ++i) {
    const StoredRecord& r = collection.records[i];
    // Records are counted from 1 for the user. One record can give several lines: the faults found
    // while decoding, then its unreadable numbers.
    const std::string which = "Record " + std::to_string(i + 1) + " (" + pelkaro::trim(r.fields.formula) + "): ";
    for (const std::string& f : r.faults) out.push_back(which + f);
    for (int k = 0; k < kRecordNumbers; ++k)
      if (!pelkaro::recordNumberValue(r.fields.numbers[static_cast<std::size_t>(k)]))
        out.push_back(which + kNumberNames[k] + " '" + r.fields.numbers[static_cast<std::size_t>(k)] +
                      "' is not a number");
  }
  if (!collection.tail.empty())
    out.push_back("The file ends with " + std::to_string(collection.tail.size()) +
                  " bytes that are not a whole record of " + std::to_string(kRecordSize) +
                  " bytes; they are kept and written back unchanged.");
  return out;
}

StoredRecord newRecord(const CollectionRecord& fields) {
  StoredRecord r;
  // Zero bytes give the unused room behind the texts a fixed content.
  r.bytes.assign(kRecordSize, '\0');
  writeText(r.bytes, kFormulaOffset, pelkaro::kFormulaChars, fields.formula);
  r.bytes[kKindOffset] = static_cast<char>(fields.kind);
  for (int i = 0; i < kRecordNumbers; ++i)
    writeText(r.bytes, numberOffset(i), pelkaro::kNumberChars, fields.numbers[static_cast<std::size_t>(i)]);
  // Copied, not decoded from the bytes: a text too long for its room would be cut in the bytes but
  // not here, hence the check beforehand.
  r.fields = fields;
  return r;
}

void changeRecord(StoredRecord& record, const CollectionRecord& fields) {
  // A field is written only if its text differs, so an untouched one keeps its exact bytes, even a
  // length byte beyond the room and leftovers behind the text.
  if (fields.formula != record.fields.formula)
    writeText(record.bytes, kFormulaOffset, pelkaro::kFormulaChars, fields.formula);
  if (fields.kind != record.fields.kind) record.bytes[kKindOffset] = static_cast<char>(fields.kind);
  for (int i = 0; i < kRecordNumbers; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (fields.numbers[k] != record.fields.numbers[k])
      writeText(record.bytes, numberOffset(i), pelkaro::kNumberChars, fields.numbers[k]);
  }
  // What the bytes hold now, faults included (an unchanged faulty field
  // keeps its fault).
  record = decode(std::move(record.bytes));
}

// Returns the first problem, the formula before the numbers. RecordDialog passes this text to
// fieldOfMessage to find the field, so check that function when changing the wording.
std::optional<std::string> checkRecordFields(const CollectionRecord& fields) {
  const std::string formula = pelkaro::trim(fields.formula);
  if (formula.empty()) return "Formula: give the formula of the species, e.g. CuCl, Cu3Cl3 or CuCl(l).";
  // Measures the untrimmed text, because that is what is stored, blanks included.
  if (fields.formula.size() > pelkaro::kFormulaChars)
    return "Formula: '" + fields.formula + "' is longer than " + std::to_string(pelkaro::kFormulaChars) +
           " characters.";
  // isupper needs a value in the range of unsigned char; a negative char would be undefined
  // behaviour.
  if (!std::isupper(static_cast<unsigned char>(formula[0])))
    return "Formula: '" + formula + "' must begin with an element symbol (a capital letter).";
  for (int i = 0; i < kRecordNumbers; ++i) {
    const std::string& text = fields.numbers[static_cast<std::size_t>(i)];
    const std::string name = kNumberNames[i];
    if (text.size() > pelkaro::kNumberChars)
      return name + ": '" + text + "' is longer than " + std::to_string(pelkaro::kNumberChars) + " characters.";
    const auto value = pelkaro::recordNumberValue(text);
    if (!value) return name + ": '" + text + "' is not a number.";
    // The last number is T0. Written as !(value > 0), the test also refuses a NaN.
    if (i == kRecordNumbers - 1 && !(*value > 0)) return name + ": the reference temperature must be above 0 K.";
  }
  return std::nullopt;
}

std::optional<std::array<double, kRecordNumbers>> recordValues(const CollectionRecord& fields) {
  std::array<double, kRecordNumbers> v{};
  for (int i = 0; i < kRecordNumbers; ++i) {
    const auto value = pelkaro::recordNumberValue(fields.numbers[static_cast<std::size_t>(i)]);
    // One unreadable number voids the whole result, so a caller does not get a zero in its place.
    if (!value) return std::nullopt;
    v[static_cast<std::size_t>(i)] = *value;
  }
  return v;
}

}  // namespace lumbra
