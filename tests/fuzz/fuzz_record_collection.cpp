// Feeds arbitrary bytes to the record-collection reader. When they hold a
// collection that data file creation accepts, the creation steps run on it
// with the running order reversed, and the engine's own reader reads the
// data file text back: whatever the creation writes, the engine must read
// as written (counts, data sets, stoichiometry, molar masses). Nothing may
// crash, hang or read out of bounds.
#include "engine/core/errors.hpp"
#include "engine/input/data_file_reader.hpp"
#include "frontend/core/datafile/datafile_creation_steps.hpp"
#include "frontend/core/datafile/datafile_text.hpp"
#include "frontend/core/datafile/record_collection.hpp"
#include "frontend/core/element_table/element_table.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The element table read once, so that a run does not open the file for
// every symbol.
const pelkaro::ElementLookup& elements() {
  static const std::map<std::string, double> table = [] {
    std::map<std::string, double> m;
    std::ifstream in(PELKARO_ELEMENT_TABLE);
    std::string line;
    while (std::getline(in, line)) {
      std::string symbol;
      for (char c : line.substr(0, 2))
        if (c != ' ') symbol += c;
      if (!symbol.empty()) m[symbol] = pelkaro::ElementMolarMass(PELKARO_ELEMENT_TABLE, symbol);
    }
    return m;
  }();
  static const pelkaro::ElementLookup lookup{[](std::string_view s) { return table.count(std::string(s)) != 0; },
                                             [](std::string_view s) {
                                               const auto it = table.find(std::string(s));
                                               return it == table.end() ? pelkaro::kUnknownMolarMass : it->second;
                                             }};
  return lookup;
}

// `read` is what the engine got for `written`, printed with `decimals`.
void expectWritten(double read, double written, int decimals) {
  const double tolerance = 0.5001 * std::pow(10.0, -decimals) + 1e-12 * std::fabs(written);
  if (!(std::fabs(read - written) <= tolerance)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = pelkaro::parseCollection(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.status != pelkaro::CollectionReadResult::Status::Read) return 0;
  pelkaro::CreationLog log([](const std::string&) {});
  pelkaro::CreationSystem s = pelkaro::sortRecords(read.records, log);
  if (log.failed()) return 0;
  pelkaro::findCondensedComponents(s, elements(), log);
  pelkaro::findGasComponents(s, elements(), log);
  pelkaro::readRecordNumbers(s, log);
  if (log.failed()) return 0;

  const auto nec = static_cast<std::ptrdiff_t>(s.NEC);
  std::vector<std::string> condensed(s.components.rbegin() + (s.NE() - s.NEC), s.components.rend());
  std::vector<std::string> gasOnly(s.components.rbegin(), s.components.rbegin() + (s.NE() - s.NEC));
  if (static_cast<std::ptrdiff_t>(condensed.size()) != nec) std::abort();
  if (!pelkaro::applyRunningOrder(s, condensed, gasOnly)) std::abort();
  pelkaro::fillCoefficients(s);
  pelkaro::deriveNamesAndMolarMasses(s, elements());
  const std::string text = pelkaro::dataFileText(s);

  static std::ostringstream out;
  out.str({});
  auto engine = orvex::makeEngine(".", out);
  engine->run.IFORM = 0;
  std::istringstream in(text);
  common::FreeFormatReader r(in, "datenfile.tmp");
  const auto& sys = engine->sys;
  try {
    const int code = orvex::readDataFile(*engine, r);
    if (code == 1) {
      // Beyond the engine's tables (NE 10, NEC 8): refused as such.
      if (s.NE() <= 10 && s.NEC <= 8) std::abort();
      return 0;
    }
    if (code == 2) return 0;  // a heat-capacity function without reference temperature: the user's data
    if (code != 0) std::abort();
    if (orvex::readStartingAmounts(*engine, r) != 0) std::abort();
    orvex::readNameBlock(*engine, r);
  } catch (const orvex::EngineFailure&) {
    std::abort();  // the engine cannot read what was written
  }
  if (sys.NE != s.NE() || sys.NEC != s.NEC || sys.NG != s.NG() || sys.NKR != s.NKR()) std::abort();
  for (int i = 1; i <= s.NG(); ++i) {
    const auto& g = s.gases[static_cast<std::size_t>(i - 1)];
    for (int k = 1; k <= s.NE(); ++k)
      if (sys.AGS(i, k) != g.coefficients[static_cast<std::size_t>(k - 1)]) std::abort();
    const auto& d = sys.gasData(1, i);
    expectWritten(d[0], std::round(g.data[0] * 1000), 0);
    expectWritten(d[1], -g.data[1], 3);
    for (int j = 2; j <= 4; ++j) expectWritten(d[static_cast<std::size_t>(j)], g.data[static_cast<std::size_t>(j)], 3);
    expectWritten(d[5], g.data[5], 1);
  }
  for (int i = 1; i <= s.NKR(); ++i) {
    const auto& c = s.condensed[static_cast<std::size_t>(i - 1)];
    for (int k = 1; k <= s.NEC; ++k) expectWritten(sys.AKR(i, k), c.coefficients[static_cast<std::size_t>(k - 1)], 3);
    expectWritten(sys.condData(1, i)[1], -c.data[1], 3);
    expectWritten(sys.molarMass(i), c.molarMass, 5);
  }
  return 0;
}
