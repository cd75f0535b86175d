/*
 * Converts between the fixed 239-byte records of a collection and CollectionRecord values. Reading
 * runs from readCollection through parseCollection to lengthPrefixed, which checks each length
 * byte before any text is copied; encodeRecord is the reverse and uses the same offsets, so a
 * layout change must reach both directions. Number texts pass through unparsed, and
 * recordNumberValue gives their values separately. Bad bytes are reported through the result's
 * status, whereas a text too long to encode throws FileError.
 */
#include "frontend/core/datafile/record_collection.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

namespace {

constexpr std::size_t kFormulaOffset = 0;
constexpr std::size_t kKindOffset = 21;
constexpr std::size_t kFirstNumberOffset = 22;
// The step from one number text to the next, length byte included: 11 bytes, so the sixth starts
// at 22 + 5 * 11 = 77 and ends at 87.
constexpr std::size_t kNumberField = 1 + kNumberChars;

// The length-prefixed text at `offset` with room for `room` characters;
// nothing when the length byte exceeds the room.
std::optional<std::string> lengthPrefixed(std::string_view record, std::size_t offset, std::size_t room) {
  // Going through unsigned char keeps a byte above 127 from turning into a huge size where char is
  // signed.
  const auto length = static_cast<std::size_t>(static_cast<unsigned char>(record[offset]));
  if (length > room) return std::nullopt;
  return std::string(record.substr(offset + 1, length));
}

// Where a record was described, as the messages name it: "file, line N: ",
// either part left out when it is not known.
std::string describedAt(const std::string& file, int line) {
  std::string where = file;
  if (line > 0) where += (where.empty() ? "" : ", ") + std::string("line ") + std::to_string(line);
  return where.empty() ? where : where + ": ";
}

// Overwrites in place: `record` must already have its full size, and replacing as many bytes as
// are inserted keeps the later offsets valid.
void putLengthPrefixed(std::string& record, std::size_t offset, std::size_t room, const std::string& text,
                       const char* what, const std::string& where) {
  if (text.size() > room)
    throw FileError(where + what + " '" + text + "' is longer than " + std::to_string(room) + " characters");
  record[offset] = static_cast<char>(text.size());
  record.replace(offset + 1, text.size(), text);
}

}  // namespace

CollectionReadResult parseCollection(std::string_view bytes) {
  CollectionReadResult result;
  // 478 bytes are two records, 480 are damaged. Zero bytes pass this test and give a readable
  // collection without records.
  if (bytes.size() % kRecordSize != 0) {
    result.status = CollectionReadResult::Status::Damaged;
    result.problem = "its size of " + std::to_string(bytes.size()) + " bytes is not a whole number of " +
                     std::to_string(kRecordSize) + "-byte records";
    return result;
  }
  const std::size_t count = bytes.size() / kRecordSize;
  result.records.reserve(count);
  for (std::size_t r = 0; r < count; ++r) {
    const std::string_view rec = bytes.substr(r * kRecordSize, kRecordSize);
    // Discards the records read so far as well, so a damaged result never carries part of a
    // collection. The callers return right after it.
    const auto damaged = [&](const std::string& field, std::size_t offset, std::size_t room) {
      result.status = CollectionReadResult::Status::Damaged;
      result.problem = "record " + std::to_string(r + 1) + ": the length " +
                       std::to_string(static_cast<unsigned char>(rec[offset])) + " of its " + field + " exceeds " +
                       std::to_string(room) + " characters";
      result.records.clear();
    };
    CollectionRecord out;
    auto formula = lengthPrefixed(rec, kFormulaOffset, kFormulaChars);
    if (!formula) {
      damaged("formula", kFormulaOffset, kFormulaChars);
      return result;
    }
    out.formula = std::move(*formula);
    out.kind = static_cast<std::uint8_t>(rec[kKindOffset]);
    for (int i = 0; i < kRecordNumbers; ++i) {
      const std::size_t offset = kFirstNumberOffset + static_cast<std::size_t>(i) * kNumberField;
      auto number = lengthPrefixed(rec, offset, kNumberChars);
      if (!number) {
        damaged("number " + std::to_string(i + 1), offset, kNumberChars);
        return result;
      }
      out.numbers[static_cast<std::size_t>(i)] = std::move(*number);
    }
    result.records.push_back(std::move(out));
  }
  result.status = CollectionReadResult::Status::Read;
  return result;
}

CollectionReadResult readCollection(const std::filesystem::path& path) {
  std::error_code ec;
  // A directory is turned away before the read. Both early returns hand back a default result,
  // whose status is CannotOpen.
  if (std::filesystem::is_directory(path, ec)) return {};
  const auto bytes = readFileBytes(path);
  if (!bytes) return {};
  return parseCollection(*bytes);
}

std::string encodeRecord(const CollectionRecord& record, const std::string& file, int line) {
  const std::string where = describedAt(file, line);
  // Zero filling first gives the unused tail and the bytes behind short texts a defined value.
  std::string out(kRecordSize, '\0');
  putLengthPrefixed(out, kFormulaOffset, kFormulaChars, record.formula, "formula", where);
  out[kKindOffset] = static_cast<char>(record.kind);
  for (int i = 0; i < kRecordNumbers; ++i)
    putLengthPrefixed(out, kFirstNumberOffset + static_cast<std::size_t>(i) * kNumberField, kNumberChars,
                      record.numbers[static_cast<std::size_t>(i)], "number text", where);
  return out;
}

std::optional<double> recordNumberValue(std::string_view text) {
  std::string t = trim(text);
  if (t.empty()) return 0.0;
  // A comma is taken as the decimal separator, never as a thousands separator: "1,234" becomes
  // "1.234" before parsing.
  for (char& c : t)
    if (c == ',') c = '.';
  return parseNumber(t);
}

}  // namespace pelkaro
