// Fuzzes the result import: the engine's "GASPH" and "TRANSP" files read
// with a data file, the tables made from them, and the reading back of
// those tables by the migration rates and the series. The first byte
// chooses the file kind and the variant; the rest is the data file, a NUL
// byte and the engine file.
#include "frontend/core/results/migration_rates.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace pelkaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool transport = (data[0] & 1) != 0;
  const auto variant = (data[0] & 2) != 0 ? ImportVariant::VariablePhases : ImportVariant::Plain;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\0');
  if (split == std::string::npos) return 0;
  ImportedTables tables;
  try {
    const ImportDataFile d = parseImportDataFile(rest.substr(0, split), "data.dat", variant);
    const std::string engine = rest.substr(split + 1);
    tables = transport ? convertTransport(d, engine, "TRANSP", variant) : convertSeries(d, engine, "GASPH", variant);
    for (const std::string* t : {&tables.p, &tables.l, &tables.w}) {
      if (t->empty()) continue;
      std::istringstream in(*t);
      parseResultTable(in, "table", TableLayout::Result, d.NG, kNamesAfterTemperatur);
    }
    if (!tables.CVT.empty()) {
      std::istringstream in(tables.CVT);
      const ResultTable cvt =
          parseResultTable(in, "CVT_", TableLayout::Result, d.NKR,
                           variant == ImportVariant::Plain ? kNamesAfterTemperatur : kNamesAfterVariableLabel);
      migrationRateTableText(cvt, d.NKR, std::vector<double>(static_cast<std::size_t>(d.NKR), 79.5), 12.0, 1.2);
    }
  } catch (const ResultFileError&) {
    return 0;
  }
  return 0;
}
