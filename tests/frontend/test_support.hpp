// Helpers of the front-end core tests: temporary directories, a scripted
// user interface that records what the window showed, and file helpers.
#pragma once

#include "tests/support/environment_guard.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_files.hpp"

#include "frontend/core/main_window/main_window_model.hpp"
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

// A main window over a temporary working directory with the repository's
// element table.
struct WindowFixture : ::testing::Test {
  TempDir work;
  ScriptedUi ui;

  Environment Env() const {
    Environment env;
    env.WorkDir = work.path();
    env.InstalledElementTable = ElementTable();
    env.EngineProgram = work / "no-such-engine";
    return env;
  }
  // A window after start-up and show, as the user first sees it.
  std::unique_ptr<MainWindow> Start() {
    auto w = std::make_unique<MainWindow>(ui, Env());
    w->FormCreate();
    w->FormShow();
    return w;
  }
};

}  // namespace pelkaro::test
