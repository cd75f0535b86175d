// Lines of the engine's listing (standard output and "RES.DAT") that the
// front end looks for: both sides take their beginning from here.
#pragma once

namespace common {

// A data set used outside the temperature range it describes; the line
// goes on with the name as the data file writes it, what it names, the
// temperature used and the range the data hold:
//    Warning: data used outside their range: CuCl, gas species, at 250 K (data from 298.1 K)
inline constexpr const char* kRangeWarningStart = " Warning: data used outside their range: ";

}  // namespace common
