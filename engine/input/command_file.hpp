// The command file "GM.TMP": the job of one pass.
#pragma once

#include "engine/core/engine.hpp"

#include <istream>

namespace orvex {

// Reads "GM.TMP" from the working directory into the run state (records 1
// to 6) and sets TMIN := TSYS. A missing file or a malformed record throws
// EngineFailure with a message that names the file, the record and the line.
void readCommandFile(Engine& e);

// The records of a command file from a stream (the file's name only serves
// the messages).
void readCommandRecords(RunState& run, std::istream& in);

}  // namespace orvex
