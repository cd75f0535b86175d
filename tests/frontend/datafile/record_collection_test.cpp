// Reading record collections: the 239-byte layout, length-prefixed texts,
// damaged files and the number texts of a record.
#include "frontend/core/datafile/record_collection.hpp"

#include "collection_description.hpp"
#include "tests/support/datafile_test_support.hpp"

#include "tests/support/fifo_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace pelkaro::test {
namespace {

// Both records keep their numbers as texts. The decimal comma of "-36,113" must therefore come
// back unchanged, and converting it is left to recordNumberValue.
TEST(RecordCollection, RecordsFollowTheLayoutAndKeepFileOrder) {
  const CollectionRecord gas{"Cu3Cl3", 0, {"-61.791", "102.629", "31.762", "0.017", "-1.853", "298.1"}};
  const CollectionRecord liquid{"CuCl(l)", 7, {"-36,113", "19.955", "9.482", "2.081", "18.742", "298.1"}};
  const std::string bytes = encodeRecord(gas) + encodeRecord(liquid);
  // An ASSERT, because the checks below index into the second record, which starts at byte 239.
  ASSERT_EQ(bytes.size(), 2 * kRecordSize);
  // Offsets of the layout: formula length byte at 0, kind at 21, number 1
  // at 22 and number 6 at 77.
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(bytes.substr(1, 6), "Cu3Cl3");
  // The formula field takes 21 bytes, one for the length and 20 for characters, so the kind
  // follows at 21. Kind 0 is a gas; the 7 of this record must read back as not a gas.
  EXPECT_EQ(bytes[kRecordSize + 21], 7);
  // A number field takes 11 bytes, the length and up to 10 characters, so number n has its length
  // byte at 22 + 11 * (n - 1). Number 6 is thus at 22 + 55 = 77 and its text starts at 78.
  EXPECT_EQ(bytes[22], 7);
  EXPECT_EQ(bytes.substr(23, 7), "-61.791");
  EXPECT_EQ(bytes[77], 5);
  EXPECT_EQ(bytes.substr(78, 5), "298.1");

  const auto read = parseCollection(bytes);
  ASSERT_EQ(read.status, CollectionReadResult::Status::Read);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].formula, "Cu3Cl3");
  EXPECT_TRUE(read.records[0].isGas());
  EXPECT_EQ(read.records[0].numbers, gas.numbers);
  EXPECT_EQ(read.records[1].formula, "CuCl(l)");
  EXPECT_FALSE(read.records[1].isGas());
  EXPECT_EQ(read.records[1].numbers, liquid.numbers);
}

TEST(RecordCollection, BytesBeyondATextsLengthAndTheUnusedAreaAreIgnored) {
  // "ZnS" fills bytes 1 to 3 and "-49.230" bytes 23 to 29. Offsets 4 and 20 thus lie behind the
  // formula, 30 and 32 behind number 1, and 87 is the last byte of the field of number 6.
  std::string bytes = encodeRecord({"ZnS", 1, {"-49.230", "13.789", "12.159", "1.240", "-1.360", "298.15"}});
  // Whatever the database tool left behind the texts must not leak in.
  for (std::size_t i : {4u, 20u, 30u, 32u, 87u}) bytes[i] = 'X';
  // The number fields end at byte 87. Filling 88 to 238 with their own offsets puts differing,
  // nonzero bytes into the rest of the record.
  for (std::size_t i = 88; i < kRecordSize; ++i) bytes[i] = static_cast<char>(i);
  const auto read = parseCollection(bytes);
  ASSERT_EQ(read.status, CollectionReadResult::Status::Read);
  EXPECT_EQ(read.records[0].formula, "ZnS");
  EXPECT_EQ(read.records[0].numbers[0], "-49.230");
  EXPECT_EQ(read.records[0].numbers[5], "298.15");
}

// Zero bytes are a whole number of records, namely none, so an empty file counts as read and not
// as damaged.
TEST(RecordCollection, EmptyFileHasNoRecords) {
  const auto read = parseCollection("");
  EXPECT_EQ(read.status, CollectionReadResult::Status::Read);
  EXPECT_TRUE(read.records.empty());
}

// One bad record refuses the whole collection. The status is Damaged, the problem names the first
// cause by record and field counted from 1, and no records are handed out.
TEST(RecordCollection, DamagedCollectionsAreRefusedWithTheReason) {
  const std::string good = encodeRecord({"Cl2", 0, {"0", "53.289", "8.827", "0.190", "-0.741", "298.1"}});
  struct Case {
    std::string name;
    std::string bytes;
    std::string problem;
  };
  std::string longFormula = good;
  longFormula[0] = 21;
  std::string longNumber = good + good;
  // The length byte of number 5 is at 22 + 4 * 11 = 66 within its record. Record 1 stays good, so
  // the message must count on to record 2.
  longNumber[kRecordSize + 66] = 11;  // number 5 of record 2
  // The truncated copy has 239 + 100 = 339 bytes. The lengths 21 and 11 are each one above the
  // room of their field, the smallest values that must be refused.
  const Case cases[] = {
      {"truncated copy", good + good.substr(0, 100), "its size of 339 bytes is not a whole number of 239-byte records"},
      {"formula length 21", longFormula, "record 1: the length 21 of its formula exceeds 20 characters"},
      {"number length 11", longNumber, "record 2: the length 11 of its number 5 exceeds 10 characters"},
  };
  for (const auto& c : cases) {
    const auto read = parseCollection(c.bytes);
    EXPECT_EQ(read.status, CollectionReadResult::Status::Damaged) << c.name;
    EXPECT_EQ(read.problem, c.problem) << c.name;
    // In the case "number length 11" record 1 is readable, yet it must not be returned either.
    EXPECT_TRUE(read.records.empty()) << c.name;
  }
}

TEST(RecordCollection, ReadingAFile) {
  TempDir dir;
  EXPECT_EQ(readCollection(dir / "missing.rec").status, CollectionReadResult::Status::CannotOpen);
  // A directory exists but is no collection. It must give the same status as a missing file, not
  // an empty collection that was read.
  EXPECT_EQ(readCollection(dir.path()).status, CollectionReadResult::Status::CannotOpen);
  WriteCollection(dir / "a.rec", {Gas("Ar"), Condensed("Zn")});
  const auto read = readCollection(dir / "a.rec");
  ASSERT_EQ(read.status, CollectionReadResult::Status::Read);
  EXPECT_EQ(read.records.size(), 2u);
}

// A text that is too long is refused, never cut, since a shortened formula or number would be a
// different one that still looks valid.
TEST(RecordCollection, EncodingRefusesTextsBeyondTheirRoom) {
  EXPECT_THROW(encodeRecord({std::string(21, 'C'), 0, {}}), FileError);
  EXPECT_THROW(encodeRecord({"Cu", 0, {"12345678901", "", "", "", "", ""}}), FileError);
  // The message names the file and line the record was described in, as far
  // as they are known.
  const struct {
    std::string file;
    int line;
    const char* message;
  } places[] = {
      {"zn.txt", 7, "zn.txt, line 7: formula 'CCCCCCCCCCCCCCCCCCCCC' is longer than 20 characters"},
      {"", 3, "line 3: formula 'CCCCCCCCCCCCCCCCCCCCC' is longer than 20 characters"},
      {"zn.txt", 0, "zn.txt: formula 'CCCCCCCCCCCCCCCCCCCCC' is longer than 20 characters"},
      {"", 0, "formula 'CCCCCCCCCCCCCCCCCCCCC' is longer than 20 characters"},
  };
  for (const auto& c : places) {
    try {
      encodeRecord({std::string(21, 'C'), 0, {}}, c.file, c.line);
      // Reached only if encodeRecord did not throw; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "accepted a formula of 21 characters";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Exactly 20 and 10 characters still fit, because the length has its own byte and no terminator
  // is stored.
  EXPECT_NO_THROW(encodeRecord({std::string(20, 'C'), 0, {"1234567890", "", "", "", "", ""}}));
}

TEST(RecordCollection, NumberTexts) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // A blank text counts as 0, while an unreadable one gives no value, so callers can tell the two
  // apart. Comma and point both serve as the decimal sign, but only once. Blanks are allowed
  // around the number and not inside it. "1e999" is beyond the range of a double, and "nan" is
  // refused although common parsers accept it.
  const Case cases[] = {
      {"-137.168", -137.168},
      {"-137,168", -137.168},
      {"   298.15", 298.15},
      {"298.15  ", 298.15},
      {"0,5", 0.5},
      {"1.5E-3", 0.0015},
      {"12", 12.0},
      {".5", 0.5},
      {"", 0.0},
      {"   ", 0.0},
      {"abc", std::nullopt},
      {"1,2,3", std::nullopt},
      {"12 3", std::nullopt},
      {"1e999", std::nullopt},
      {"nan", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto v = recordNumberValue(c.text);
    // An ASSERT, so that c.value is known to hold a number when it is dereferenced below.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << "'" << c.text << "'";
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.value) << "'" << c.text << "'";
    }
  }
}

// The example collection is exactly what the generator makes of its
// description, so that neither can drift from the other.
TEST(ExampleCollection, IsTheGeneratorsOutputOfItsDescription) {
  std::ifstream description(Example("zn-s-ar-records.txt"));
  ASSERT_TRUE(description) << "examples/zn-s-ar-records.txt";
  const std::string expected = collectionBytes(description);
  // Checked before the comparison, so that a description that yields too few records fails with
  // its size and not with a dump of bytes.
  ASSERT_EQ(expected.size(), 7 * kRecordSize);
  EXPECT_EQ(ReadAll(Example("zn-s-ar.rec")), expected);
}

TEST(ExampleCollection, DescriptionErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"gas Zn 1 2 3 4 5\n", "line 1: fewer than six numbers"},
      {"# comment\n\nliquid Zn 1 2 3 4 5 6\n", "line 3: the kind 'liquid' is neither gas nor condensed"},
      {"gas Zn 1 2 3 4 5 6 7\n", "line 1: more than six numbers"},
      {"gas Zn 12345678901 2 3 4 5 6\n", "line 1: number text '12345678901' is longer than 10 characters"},
  };
  for (const auto& [text, message] : cases) {
    std::istringstream in(text);
    try {
      parseCollectionDescription(in);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// Opening a FIFO for reading normally blocks until a writer appears, so a reader that simply
// opened it would hang. The check excludes only the status Read; either of the other two passes.
TEST(FilesTheUserNames, AFifoCollectionIsRefused) {
  TempDir dir;
  testsupport::ExpectFifoRefused(dir, {{"a record collection", [](const fs::path& fifo) {
                                          EXPECT_NE(readCollection(fifo).status, CollectionReadResult::Status::Read);
                                          return testsupport::notARegularFile(fifo);
                                        }}});
}

}  // namespace
}  // namespace pelkaro::test
