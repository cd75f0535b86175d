// What the front end's test programs share: their data and element table,
// temporary directories, a scripted user interface that records what it
// showed, and file helpers.
#pragma once

#include "tests/support/environment_guard.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_files.hpp"

#include "frontend/core/base/user_interface.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace pelkaro::test {

namespace fs = std::filesystem;

inline fs::path TestData(const std::string& name) { return fs::path(PELKARO_TEST_DATA_DIR) / name; }
inline fs::path ElementTable() { return fs::path(PELKARO_ELEMENT_TABLE); }

using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

// Writes an executable script (a stand-in for orvex or lumbra).
inline void WriteScript(const fs::path& p, const std::string& body) {
  WriteAll(p, "#!/bin/sh\n" + body);
  fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// The user interface of a test (tests/support/scripted_ui.hpp).
using ScriptedUi = pelkaro::testsupport::ScriptedUi<>;

}  // namespace pelkaro::test
