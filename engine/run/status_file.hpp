// The status file "RC.dat" and the error report.
#pragma once

#include "engine/core/engine.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

inline constexpr const char* kBannerFinal = "KVAL Version 6.0";
inline constexpr const char* kBannerError = "  KVAL   Version 6.0";

// Creates "RC.dat" (or empties an existing one) in the working directory.
// Opens "RC.dat" afresh; false when it cannot be opened (the run then ends
// with a message on standard output and a non-zero exit status).
bool openStatusFile(Engine& e);

// The result files of a run go through these two: a file that cannot be
// opened (a directory of that name, a working directory without write
// permission) or whose writing failed on the way (a full disk) ends the run
// with code 9141 naming the file, never with a success status.
void openResultFile(Engine& e, std::ofstream& f, std::string_view name);
void closeResultFile(Engine& e, std::ofstream& f, std::string_view name);

// The message lines of an error code; empty for codes without a message.
std::vector<std::string> errorMessageLines(int code);

// The error exit: the status "1", the error report (code and message) on
// standard output and in "RC.dat", all files closed, then the banner.
// `message` replaces the table's message when not empty; `where`, when not
// empty, follows it as one more line.
void errorExit(Engine& e, int code, const std::string& message, const std::string& where = {});

// The final status of a run that ended without the error exit; returns the
// status written.
int writeFinalStatus(Engine& e);

}  // namespace orvex
