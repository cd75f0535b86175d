// Record collections as the database tool keeps them: every byte of a file
// survives opening and saving, edits touch only the fields edited, and what
// a user types is checked field by field.
#include "lumbra/core/collection.hpp"

#include "lumbra/core/record_functions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace lumbra {
namespace {

std::string exampleBytes() {
  std::ifstream in(std::string(SOURCE_DIR) + "/examples/zn-s-ar.rec", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A collection made elsewhere: every byte random (texts beyond their length,
// the unused area), length bytes within their room.
std::string foreignBytes(int records, unsigned seed) {
  std::mt19937 rnd(seed);
  std::string bytes(static_cast<std::size_t>(records) * kRecordSize, '\0');
  for (char& c : bytes) c = static_cast<char>(rnd() & 0xff);
  for (int r = 0; r < records; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * kRecordSize;
    bytes[at] = static_cast<char>(rnd() % 21);
    for (int i = 0; i < kRecordNumbers; ++i)
      bytes[at + 22 + 11 * static_cast<std::size_t>(i)] = static_cast<char>(rnd() % 11);
  }
  return bytes;
}

TEST(Collection, RoundTripsAreByteForByte) {
  const std::string example = exampleBytes();
  ASSERT_EQ(example.size(), 7 * kRecordSize);
  const Collection c = parseCollectionBytes(example);
  ASSERT_EQ(c.records.size(), 7u);
  EXPECT_EQ(c.records[2].fields.formula, "S2");
  EXPECT_EQ(c.records[5].fields.formula, "Zn(l)");
  EXPECT_NE(c.records[5].fields.kind, 0);
  EXPECT_EQ(c.records[2].fields.numbers[4], "-0.899");
  EXPECT_TRUE(collectionFaults(c).empty());

  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"the example", example},
      {"a collection with undefined bytes everywhere", foreignBytes(5, 7)},
      {"a cut-off last record", example + std::string(100, '\x7f')},
      {"nothing at all", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(collectionBytes(parseCollectionBytes(k.bytes)), k.bytes);
    // Giving a record the fields it already has changes no byte either.
    Collection again = parseCollectionBytes(k.bytes);
    for (StoredRecord& r : again.records) changeRecord(r, CollectionRecord(r.fields));
    EXPECT_EQ(collectionBytes(again), k.bytes);
  }
}

TEST(Collection, AnEditRewritesOnlyTheFieldsThatChanged) {
  const std::string before = foreignBytes(3, 11);
  Collection c = parseCollectionBytes(before);
  CollectionRecord f = c.records[1].fields;
  f.numbers[2] = "7.25";
  changeRecord(c.records[1], f);
  const std::string after = collectionBytes(c);
  ASSERT_EQ(after.size(), before.size());
  const std::size_t field = kRecordSize + 22 + 2 * 11;  // number 3 of record 2
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (i >= field && i < field + 5) continue;  // length byte and "7.25"
    ASSERT_EQ(after[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(after[field], 4);
  EXPECT_EQ(after.substr(field + 1, 4), "7.25");
  EXPECT_EQ(c.records[1].fields.numbers[2], "7.25");

  // A new record: zero beyond its texts, read back as written.
  CollectionRecord g{"CuCl(l)", 1, {"-30.5", "20,1", "16", "0", "0", "298.1"}};
  const StoredRecord n = newRecord(g);
  ASSERT_EQ(n.bytes.size(), kRecordSize);
  EXPECT_EQ(n.bytes.substr(88), std::string(151, '\0'));
  const Collection back = parseCollectionBytes(n.bytes);
  EXPECT_EQ(back.records[0].fields.formula, "CuCl(l)");
  EXPECT_EQ(back.records[0].fields.numbers, g.numbers);
  EXPECT_EQ(back.records[0].fields.kind, 1);
}

TEST(Collection, FaultsAreReportedAndTheBytesKept) {
  std::string bytes = exampleBytes();
  bytes[kRecordSize] = 25;                             // formula of record 2: length beyond 20
  bytes[2 * kRecordSize + 22 + 11] = 3;                // number 2 of record 3 ...
  bytes.replace(2 * kRecordSize + 22 + 12, 3, "x.5");  // ... is no number
  bytes += "tail";
  const Collection c = parseCollectionBytes(bytes);
  const auto faults = collectionFaults(c);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_NE(faults[0].find("Record 2"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("length byte 25 of its formula"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("Record 3 (S2): S (cal/(mol K)) 'x.5' is not a number"), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find("4 bytes"), std::string::npos) << faults[2];
  EXPECT_EQ(collectionBytes(c), bytes);
  // Mending the faulty number keeps the faulty formula's bytes as they were.
  Collection mended = c;
  CollectionRecord f = mended.records[2].fields;
  f.numbers[1] = "54.5";
  changeRecord(mended.records[2], f);
  EXPECT_EQ(collectionFaults(mended).size(), 2u);
  EXPECT_EQ(collectionBytes(mended).substr(kRecordSize, kRecordSize), bytes.substr(kRecordSize, kRecordSize));
}

TEST(Collection, TypedFieldsAreCheckedAndTheMessageNamesTheField) {
  const CollectionRecord good{"Cu3Cl3", 0, {"-62.5", "102,6", "31.8", "0", "-1.85", "298.15"}};
  EXPECT_FALSE(checkRecordFields(good));
  struct Case {
    int field;  // -1: the formula
    std::string text;
    std::string message;
  } const cases[] = {
      {-1, "", "Formula: give the formula"},
      {-1, "cuCl", "Formula: 'cuCl' must begin with an element symbol"},
      {-1, "Cu3Cl3Cu3Cl3Cu3Cl3Cu3", "Formula: 'Cu3Cl3Cu3Cl3Cu3Cl3Cu3' is longer than 20 characters"},
      {0, "-62.5kcal", "H (kcal/mol): '-62.5kcal' is not a number"},
      {1, "1.0.0", "S (cal/(mol K)): '1.0.0' is not a number"},
      {3, "12345678901", "b: '12345678901' is longer than 10 characters"},
      {4, "nan", "c: 'nan' is not a number"},
      {5, "0", "T0 (K): the reference temperature must be above 0 K"},
      {5, "-298", "T0 (K): the reference temperature must be above 0 K"},
  };
  for (const auto& c : cases) {
    CollectionRecord r = good;
    (c.field < 0 ? r.formula : r.numbers[static_cast<std::size_t>(c.field)]) = c.text;
    const auto message = checkRecordFields(r);
    ASSERT_TRUE(message) << c.text;
    EXPECT_EQ(message->rfind(c.message, 0), 0u) << *message;
  }
  // A comma is a decimal separator, blanks around a number are allowed.
  EXPECT_DOUBLE_EQ(recordValues(good).value()[1], 102.6);
  CollectionRecord blanks = good;
  blanks.numbers[0] = "  -62.5";
  EXPECT_FALSE(checkRecordFields(blanks));
}

// The functions of a record against closed forms: with Cp = a the enthalpy
// grows linearly and the entropy with ln T; b and c add their integrals.
TEST(RecordFunctions, AgreeWithTheIntegralsOfTheHeatCapacity) {
  const HeatCapacityData d = HeatCapacityData::fromRecord({-10.0, 20.0, 6.0, 2.0, -1.5, 298.15});
  EXPECT_DOUBLE_EQ(d.H0, -10000.0);
  const double T = 900, T0 = 298.15;
  EXPECT_NEAR(heatCapacity(d, T), 6.0 + 2e-3 * T - 1.5e5 / (T * T), 1e-12);
  const double H = -10000 + 6 * (T - T0) + 1e-3 * (T * T - T0 * T0) + 1.5e5 * (1 / T - 1 / T0);
  const double S = 20 + 6 * std::log(T / T0) + 2e-3 * (T - T0) + 0.75e5 * (1 / (T * T) - 1 / (T0 * T0));
  EXPECT_NEAR(enthalpy(d, T), H, 1e-9);
  EXPECT_NEAR(entropy(d, T), S, 1e-12);
  EXPECT_NEAR(gibbsOverRT(d, T), (H - T * S) / (1.987 * T), 1e-12);
  // dH/dT = Cp and dS/dT = Cp/T, by central differences.
  const double h = 1e-3;
  EXPECT_NEAR((enthalpy(d, T + h) - enthalpy(d, T - h)) / (2 * h), heatCapacity(d, T), 1e-6);
  EXPECT_NEAR((entropy(d, T + h) - entropy(d, T - h)) / (2 * h), heatCapacity(d, T) / T, 1e-9);

  // a = 0: no heat-capacity function, whatever b and c hold.
  const HeatCapacityData none = HeatCapacityData::fromRecord({1.0, 30.0, 0.0, 5.0, 5.0, 298.15});
  EXPECT_EQ(heatCapacity(none, T), 0.0);
  EXPECT_NEAR(gibbsOverRT(none, T), (1000 - T * 30) / (1.987 * T), 1e-12);

  const auto table = thermoTable(d, 298.15, 1500, 5);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_DOUBLE_EQ(table.front().T, 298.15);
  EXPECT_DOUBLE_EQ(table.back().T, 1500);
  EXPECT_NEAR(table.front().HminusH298, 0.0, 1e-9);
  EXPECT_THROW(thermoTable(d, 0, 1500, 5), std::invalid_argument);
}

}  // namespace
}  // namespace lumbra
