/*
 * Pins down how the reader turns free-form text into numbers, texts and whole lines, by feeding it
 * short string streams and checking the value or ReadError that comes back. Each case calls
 * beginRead() before it asks for values. Values are then taken in order, running on to later lines
 * when the current one is used up, until another beginRead() drops the rest of the line. record()
 * and tryRecord() continue from the same position but hand out whole lines.
 */
#include "common/free_format_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using common::FreeFormatReader;
using common::ReadError;

TEST(FreeFormatReader, ReadsSpreadOverLinesAndIgnoreTheRestOfTheLastLine) {
  std::istringstream in("1, 2 junk\n0.1\n\n   \n2. .5 rest of line\n7\n");
  FreeFormatReader r(in, "t.dat");
  r.beginRead();
  EXPECT_EQ(r.integer("i"), 1);
  EXPECT_EQ(r.integer("j"), 2);
  r.beginRead();  // "junk" is dropped with the rest of line 1
  EXPECT_DOUBLE_EQ(r.real("a"), 0.1);
  EXPECT_DOUBLE_EQ(r.real("b"), 2.0);  // empty and blank lines are skipped
  EXPECT_DOUBLE_EQ(r.real("c"), 0.5);
  r.beginRead();
  EXPECT_EQ(r.integer("k"), 7);
  EXPECT_EQ(r.lineNumber(), 6);
}

TEST(FreeFormatReader, QuotedTextsKeepCommasAndBlanks) {
  std::istringstream in("'Cu,O,Cl' 'Cu,CuCl,Cu3Cl3' 'CuCl (l),Cu' 'It''s' Cu,O\n");
  FreeFormatReader r(in, "t.dat");
  r.beginRead();
  EXPECT_EQ(r.text("elements"), "Cu,O,Cl");
  EXPECT_EQ(r.text("gases"), "Cu,CuCl,Cu3Cl3");
  EXPECT_EQ(r.text("phases"), "CuCl (l),Cu");
  // Within quotes a doubled apostrophe stands for one and does not end the text.
  EXPECT_EQ(r.text("quote"), "It's");
  EXPECT_EQ(r.text("unquoted"), "Cu");  // an unquoted text ends at a comma
  EXPECT_EQ(r.text("unquoted"), "O");
}

TEST(FreeFormatReader, NumberForms) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"1.", 1.0}, {".5", 0.5},       {"1D-3", 1e-3},      {"2.5d+2", 250.0}, {"-.5E+2", -50.0},
                        {"+7", 7.0}, {"0.1E-07", 1e-8}, {"80630.", 80630.0}, {"1e2", 100.0},    {"-0", -0.0}};
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    FreeFormatReader r(in, "t.dat");
    r.beginRead();
    EXPECT_DOUBLE_EQ(r.real("x"), c.value) << c.text;
  }
  // A value is refused as a whole, not cut to its valid start: "1.0.0" must not give 1.0. "1e999"
  // is well formed but exceeds double.
  const char* bad[] = {"abc", "1.0.0", "e5", "1e", "1e+", "--1", ".", "'1.0'", "1x", "1e999"};
  for (const char* b : bad) {
    std::istringstream in(b);
    FreeFormatReader r(in, "t.dat");
    r.beginRead();
    EXPECT_THROW(r.real("x"), ReadError) << b;
  }
}

TEST(FreeFormatReader, IntegersRefuseDecimalPointsAndExponents) {
  const char* bad[] = {"1.0", "1.", "1e2", "3.5", "x", "99999999999"};
  for (const char* b : bad) {
    std::istringstream in(b);
    FreeFormatReader r(in, "t.dat");
    r.beginRead();
    EXPECT_THROW(r.integer("NE"), ReadError) << b;
  }
  // A tab separates values, and the end of the stream ends the last one without a newline.
  std::istringstream in("-12\t+3");
  FreeFormatReader r(in, "t.dat");
  r.beginRead();
  EXPECT_EQ(r.integer("a"), -12);
  EXPECT_EQ(r.integer("b"), 3);
}

TEST(FreeFormatReader, RepeatCounts) {
  std::istringstream in("3*0.5 2\n");
  FreeFormatReader r(in, "t.dat");
  r.beginRead();
  double v[4];
  // "3*0.5" supplies three values, so two items on the line fill all four elements.
  r.reals(v, 4, "v");
  EXPECT_DOUBLE_EQ(v[0], 0.5);
  EXPECT_DOUBLE_EQ(v[2], 0.5);
  EXPECT_DOUBLE_EQ(v[3], 2.0);
}

TEST(FreeFormatReader, ErrorsNameFileLineAndValue) {
  std::istringstream in("1 2\n3 x\n");
  FreeFormatReader r(in, "cu-o-cl.dat");
  r.beginRead();
  try {
    for (int i = 0; i < 4; ++i) r.integer("AGS");
    FAIL() << "no error";
  } catch (const ReadError& e) {
    EXPECT_EQ(e.kind(), ReadError::Kind::BadValue);
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.file(), "cu-o-cl.dat");
    EXPECT_EQ(e.item(), "AGS");
    EXPECT_NE(std::string(e.what()).find("'x' is not an integer"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("cu-o-cl.dat, line 2"), std::string::npos) << e.what();
  }
}

TEST(FreeFormatReader, EndOfFileAndNullValues) {
  {
    std::istringstream in("1 2\n");
    FreeFormatReader r(in, "t");
    r.beginRead();
    r.integer("a");
    r.integer("b");
    try {
      r.integer("c");
      FAIL();
    } catch (const ReadError& e) {
      EXPECT_EQ(e.kind(), ReadError::Kind::EndOfFile);
    }
  }
  {
    std::istringstream in("1,,2\n");
    FreeFormatReader r(in, "t");
    r.beginRead();
    r.integer("a");
    try {
      // The empty place between the commas is an error of its own kind; skipping it would give b
      // the 2 meant for the value after it.
      r.integer("b");
      FAIL();
    } catch (const ReadError& e) {
      EXPECT_EQ(e.kind(), ReadError::Kind::NullValue);
    }
  }
  {
    // A comma at the end of a line and the next value on the next line is
    // one separator, not a missing value.
    std::istringstream in("1,\n2\n");
    FreeFormatReader r(in, "t");
    r.beginRead();
    EXPECT_EQ(r.integer("a"), 1);
    EXPECT_EQ(r.integer("b"), 2);
  }
  {
    std::istringstream in("'open quote\n");
    FreeFormatReader r(in, "t");
    r.beginRead();
    EXPECT_THROW(r.text("t"), ReadError);
  }
}

TEST(FreeFormatReader, RecordsForFixedColumnParts) {
  std::istringstream in("first 1 2\r\nsecond line\n\nlast");
  FreeFormatReader r(in, "t");
  r.beginRead();
  EXPECT_EQ(r.text("w"), "first");
  EXPECT_EQ(r.record("next"), "second line");  // the rest of line 1 is dropped, CR removed
  // Unlike value reads, record() returns an empty line instead of skipping it.
  EXPECT_EQ(r.record("empty"), "");
  EXPECT_EQ(r.record("last"), "last");
  std::string line;
  // At the end of input tryRecord() returns false, where record() throws.
  EXPECT_FALSE(r.tryRecord(line));
  EXPECT_THROW(r.record("beyond"), ReadError);
}

}  // namespace
