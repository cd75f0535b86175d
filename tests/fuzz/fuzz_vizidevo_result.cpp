// Fuzzes VizIdevo's reader of ".gas" and ".tra" result files and everything
// that works on what it loads: the derived quantities, every graph's
// preparation and drawing, the listing and the export. The low bit of the
// first byte chooses the kind (0 ".gas", 1 ".tra"); the rest is the file.
#include "frontend/core/vizidevo/vizidevo_data.hpp"
#include "frontend/core/vizidevo/vizidevo_plot.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace pelkaro;
using namespace pelkaro::viz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool transport = data[0] & 1;
  const int unit = (data[0] >> 1) % 3;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  ResultSet set;
  const LoadResult r = loadResultText(in, transport ? "fuzz.tra" : "fuzz.gas", set);
  if (r.status != LoadResult::Status::Loaded) return 0;
  setSolvent(set, (data[0] >> 3) % 4 - 1);
  Recompute(set);
  ConvertMigrationRates(set, 12.0, 1.2, static_cast<MigrationUnit>(unit));
  Canvas canvas(kPictureWidth, kPictureHeight);
  for (int m = 0; m < 4; ++m) {
    PlotState st;
    st.t1Row = 0;
    st.t2Row = set.rows() - 1;
    Prepare(set, static_cast<GraphMode>(m), {set.gasNames.empty() ? "" : set.gasNames[0]},
            static_cast<MigrationUnit>(unit), st);
    Draw(canvas, set, st);
    Prepare(set, static_cast<GraphMode>(m), {}, static_cast<MigrationUnit>(unit), st);  // keeps the limits
    Draw(canvas, set, st);
    exportGraphData(set, static_cast<GraphMode>(m), static_cast<MigrationUnit>(unit));
  }
  ListingOptions o;
  o.listSolubilityDifference = true;
  o.unit = static_cast<MigrationUnit>(unit);
  buildListing(set, o);
  return 0;
}
