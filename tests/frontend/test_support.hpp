// Helpers of the front-end core tests: temporary directories, a scripted
// user interface that records what the window showed, and file helpers.
#pragma once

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

// The user interface of a test: dialogs answer from a script, messages and
// windows are recorded. A dialog without a scripted answer fails the test.
class ScriptedUi : public UserInterface {
 public:
  std::vector<std::string> messages;
  std::vector<FileDialog> dialogs;
  std::vector<std::pair<std::string, WindowId>> windows;  // ("show"|"hide", window)
  std::deque<std::optional<fs::path>> openAnswers;
  std::deque<std::optional<fs::path>> saveAnswers;
  std::deque<std::optional<std::string>> inputAnswers;
  std::vector<std::string> inputCalls;  // caption, prompt, default text
  int processEventsCalls = 0;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<fs::path> OpenDialog(const FileDialog& d) override { return answer(d, openAnswers); }
  std::optional<fs::path> SaveDialog(const FileDialog& d) override { return answer(d, saveAnswers); }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override {
    inputCalls = {caption, prompt, defaultText};
    if (inputAnswers.empty()) {
      ADD_FAILURE() << "unexpected input dialog " << caption;
      return std::nullopt;
    }
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
  }
  void ShowWindow(WindowId w) override { windows.emplace_back("show", w); }
  void HideWindow(WindowId w) override { windows.emplace_back("hide", w); }
  void ProcessEvents() override { ++processEventsCalls; }
  // When set, an engine run goes on in a thread of its own while this runs,
  // as the user's Cancel does beside the window's event loop.
  std::function<void()> whileRunning;
  void RunBlocking(const std::function<void()>& work) override {
    if (!whileRunning) return work();
    std::thread engine(work);
    whileRunning();
    engine.join();
  }

 private:
  std::optional<fs::path> answer(const FileDialog& d, std::deque<std::optional<fs::path>>& answers) {
    dialogs.push_back(d);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected file dialog " << d.Name;
      return std::nullopt;
    }
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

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
