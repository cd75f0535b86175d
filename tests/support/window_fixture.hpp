// A main window over a temporary working directory with the repository's
// element table: the fixture of the main window's tests and of the end-to-end
// tests.
#pragma once

#include "frontend/core/main_window/main_window_model.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace pelkaro::test {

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
