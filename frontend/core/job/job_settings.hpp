// The job the main window holds: data file, calculation kind, constant state
// variable, temperatures and the element amounts. All values are kept as the
// user typed them; numbers are parsed only when a calculation uses them.
#pragma once

#include "frontend/core/base/calculation_kind.hpp"

#include <array>
#include <string>

namespace pelkaro {

// The element arrays of a job hold at most this many elements; settings,
// job and data files with more are refused.
inline constexpr int kMaxElements = 12;

using ElementTexts = std::array<std::string, kMaxElements>;

struct JobSettings {
  std::string DataFilePath;               // full path of the thermodynamic data file
  CalculationKind CalcKind = CalculationKind::TemperatureSeries;
  int ConstantKind = kConstantVolume;
  std::string PressureOrVolume = "0.02";  // atm or litres
  std::string Temperature1 = "1173";      // K; T (Source) in transport
  std::string Temperature2 = "1273";      // K; T (Sink); "nicht belegt" for one temperature
  std::string TemperatureStep = "20";     // K; "nicht belegt" for one temperature
  int ElementCount = kMaxElements;        // NE
  // Element i (1-based in the files) is index i - 1. A one-letter symbol read
  // back from a file keeps the blank after it ("O "); consumers remove blanks.
  ElementTexts ElementSymbols = filled("NN");
  ElementTexts ElementAmounts = filled("0.0");  // mmol

  static ElementTexts filled(const std::string& text) {
    ElementTexts a;
    a.fill(text);
    return a;
  }
  bool operator==(const JobSettings&) const = default;
};

// The text stored for the second temperature and the step of a
// one-temperature job.
inline constexpr const char* kNotUsed = "nicht belegt";

}  // namespace pelkaro
