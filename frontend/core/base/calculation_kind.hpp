// The calculation kind of a job: one temperature, a temperature series or a
// chemical vapour transport. Job files, the configuration file and the item
// index of the "Calculation" radio group carry it as the numbers 0, 1 and 2;
// the two functions below are the only place where number and kind meet.
// Below them, the numbers of the job's constant state variable.
#pragma once

#include <optional>

namespace pelkaro {

enum class CalculationKind {
  OneTemperature = 0,     // "One room, One temperature"
  TemperatureSeries = 1,  // "One room, Temperature series"
  Transport = 2,          // "Chemical vapor transport"
};

// The number of the kind in the files and the item index of the radio group.
constexpr int calculationKindNumber(CalculationKind kind) { return static_cast<int>(kind); }

// The kind a number of a file or an item index stands for; nothing for any
// number other than 0, 1 and 2.
constexpr std::optional<CalculationKind> calculationKindFromNumber(int number) {
  switch (number) {
    case 0: return CalculationKind::OneTemperature;
    case 1: return CalculationKind::TemperatureSeries;
    case 2: return CalculationKind::Transport;
    default: return std::nullopt;
  }
}

// The constant state variable of a job, as the files and the item index of
// the radio group "Constant" number it.
inline constexpr int kConstantPressure = 0;  // the pressure in atm is given
inline constexpr int kConstantVolume = 1;    // the volume in litres is given

}  // namespace pelkaro
