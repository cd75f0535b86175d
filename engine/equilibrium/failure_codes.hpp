// The failure codes of the minimisation, shared by the long-standing
// iteration, the careful path and the run control that reports them.
#pragma once

namespace orvex {

// Failure codes of the minimisation (the run control reports error_stage::Minimisation + code).
namespace min_code {
inline constexpr int IterationsExceeded = 1;
inline constexpr int TooManyUnknowns = 2;
inline constexpr int NoGasLeft = 3;
// At constant pressure every element condenses: no gas phase is stable.
inline constexpr int NoGasPhase = 4;
inline constexpr int ExchangeBase = 10;   // + the code of Tausch
inline constexpr int ModelBase = 30;      // + the code of POTMAT or GDiff
inline constexpr int DependentBase = 50;  // + the dependent column
}  // namespace min_code

}  // namespace orvex
