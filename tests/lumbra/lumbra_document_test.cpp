// The open collection without its window: what an edit changes, what it
// leaves, and when the collection counts as changed.
#include "lumbra/app/collection_document.hpp"
#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

namespace lumbra::app::test {
namespace {

constexpr std::size_t kKindByte = 21;

// A condensed phase of a file made elsewhere, with kind byte 7 and bytes in
// its unused area.
StoredRecord RecordFromElsewhere() {
  CollectionRecord f;
  f.formula = "ZnS";
  f.kind = 7;
  f.numbers = {"-48.5", "13.8", "12.16", "1.24", "-1.36", "298.15"};
  StoredRecord r = newRecord(f);
  r.bytes[200] = 'x';
  return parseCollectionBytes(r.bytes).records.front();
}

TEST(LumbraDocument, AnEditKeepsTheKindByteOfACondensedPhaseAndTheUnusedBytes) {
  pelkaro::testsupport::TempDir temp;
  pelkaro::testsupport::WriteAll(temp / "zns.rec", RecordFromElsewhere().bytes);
  CollectionDocument doc;
  ASSERT_TRUE(doc.open(temp / "zns.rec").empty());
  const std::string before = doc.record(0).bytes;

  // The same fields again: nothing changes, nothing is to be saved.
  CollectionRecord same = doc.record(0).fields;
  same.kind = kindByte(true, doc.record(0).fields.kind);
  EXPECT_FALSE(doc.change(0, same));
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(doc.windowTitle(), "lumbra - zns.rec");

  struct Step {
    bool condensed;
    char kind;  // the byte after the step
  };
  const Step steps[] = {{true, 7}, {false, 0}, {true, 1}};
  for (const Step& s : steps) {
    CollectionRecord f = doc.record(0).fields;
    f.numbers[0] = "-48.6";
    f.kind = kindByte(s.condensed, f.kind);
    doc.change(0, f);
    EXPECT_EQ(doc.record(0).bytes[kKindByte], s.kind) << s.condensed;
    EXPECT_EQ(doc.record(0).bytes[200], 'x');
  }
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(doc.windowTitle(), "lumbra - zns.rec*");
  EXPECT_NE(doc.record(0).bytes, before);
}

TEST(LumbraDocument, TheFieldAMessageNames) {
  CollectionRecord f;
  f.formula = "CuCl";
  f.numbers = {"1", "2", "3", "4", "5", "298.15"};
  EXPECT_EQ(fieldOfMessage(*checkRecordFields({std::string(21, 'C'), 0, f.numbers})), -1);
  for (int i = 0; i < kRecordNumbers; ++i) {
    CollectionRecord bad = f;
    bad.numbers[static_cast<std::size_t>(i)] = "1e";
    const auto message = checkRecordFields(bad);
    ASSERT_TRUE(message) << i;
    EXPECT_EQ(fieldOfMessage(*message), i) << *message;
  }
  EXPECT_FALSE(fieldOfMessage("Something else: entirely"));
}

}  // namespace
}  // namespace lumbra::app::test
