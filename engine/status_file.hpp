// The status file "RC.dat" and the error report.
#pragma once

#include "engine/engine.hpp"

#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kBannerFinal = "KVAL Version 6.0";
inline constexpr const char* kBannerError = "  KVAL   Version 6.0";

// Creates "RC.dat" (or empties an existing one) in the working directory.
void openStatusFile(Engine& e);

// The message lines of an error code; empty for codes without a message.
std::vector<std::string> errorMessageLines(int code);

// The error exit: the status "1", the error report (code and message) on
// standard output and in "RC.dat", all files closed, then the banner.
// `message` replaces the table's message when not empty.
void errorExit(Engine& e, int code, const std::string& message);

// The final status of a run that ended without the error exit; returns the
// status written.
int writeFinalStatus(Engine& e);

}  // namespace orvex
