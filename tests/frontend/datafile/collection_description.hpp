// The text from which the example generator makes a record collection: one
// species a line,
//
//   kind  formula  number1 number2 number3 number4 number5 number6
//
// with kind "gas" (kind byte 0) or "condensed" (kind byte 1), a formula
// without blanks (at most 20 characters) and the six number texts exactly as
// they go into the record (at most 10 characters each: enthalpy in kcal/mol,
// entropy in cal/(mol K), a, b, c, reference temperature in K). Empty lines
// and lines beginning with "#" are comments.
#pragma once

#include "frontend/core/datafile/record_collection.hpp"

#include <istream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelkaro::test {

// The records described by `in`. Throws std::runtime_error naming the line
// of a description that cannot be used.
inline std::vector<CollectionRecord> parseCollectionDescription(std::istream& in) {
  std::vector<CollectionRecord> records;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    const auto fail = [&](const std::string& why) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + why);
    };
    CollectionRecord r;
    if (kind == "gas")
      r.kind = 0;
    else if (kind == "condensed")
      r.kind = 1;
    else
      fail("the kind '" + kind + "' is neither gas nor condensed");
    if (!(words >> r.formula)) fail("no formula");
    for (auto& text : r.numbers)
      if (!(words >> text)) fail("fewer than six numbers");
    std::string extra;
    if (words >> extra) fail("more than six numbers");
    encodeRecord(r, {}, number);  // checks the lengths; FileError naming the line
    records.push_back(std::move(r));
  }
  return records;
}

// The bytes of the collection described by `in`.
inline std::string collectionBytes(std::istream& in) {
  std::string bytes;
  for (const auto& r : parseCollectionDescription(in)) bytes += encodeRecord(r);
  return bytes;
}

}  // namespace pelkaro::test
