// The user interface of the front end's tests: file and input dialogs
// answer from a script, messages and windows are recorded. One class for
// every test program: over the bare UserInterface for the core models
// (ScriptedUi<>), and over the Qt implementation for the desktop program
// (ScriptedUi<QtUserInterface>), whose windows then stay the real ones.
//
// A dialog without a scripted answer fails the test (unscripted() below;
// a program that is no test replaces it).
#pragma once

#include "frontend/core/base/user_interface.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelkaro::testsupport {

template <class Base = UserInterface>
class ScriptedUi : public Base {
  static_assert(std::is_base_of_v<UserInterface, Base>);
  // The bare interface has no windows of its own: the script records them.
  static constexpr bool kRealWindows = !std::is_same_v<Base, UserInterface>;

 public:
  // The record.
  std::vector<std::string> messages;
  std::vector<FileDialog> dialogs;
  std::vector<std::pair<std::string, WindowId>> windows;  // ("show"|"hide", window)
  std::vector<std::string> inputCalls;                    // caption, prompt, default text of the last input
  int processEventsCalls = 0;

  // The script.
  std::deque<std::optional<std::filesystem::path>> openAnswers;
  std::deque<std::optional<std::filesystem::path>> saveAnswers;
  std::deque<std::optional<std::string>> inputAnswers;

  // Hooks of a test: run after a message or file dialog is recorded, a
  // window is shown, and at every ProcessEvents.
  std::function<void(const std::string&)> onMessage;
  std::function<void(const FileDialog&)> onDialog;
  std::function<void(WindowId)> onShowWindow;
  std::function<void()> onProcessEvents;
  // When set, an engine run goes on in a thread of its own while this runs,
  // as the user's Cancel does beside the window's event loop.
  std::function<void()> whileRunning;
  // What happens at a dialog without a scripted answer: the test fails.
  std::function<void(const std::string&)> unscripted = [](const std::string& what) {
    ADD_FAILURE() << "unexpected " << what;
  };

  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    if (onMessage) onMessage(text);
  }
  std::optional<std::filesystem::path> OpenDialog(const FileDialog& d) override {
    return answer(d, openAnswers, "open dialog ");
  }
  std::optional<std::filesystem::path> SaveDialog(const FileDialog& d) override {
    return answer(d, saveAnswers, "save dialog ");
  }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override {
    inputCalls = {caption, prompt, defaultText};
    return next(inputAnswers, "input dialog " + caption);
  }
  void ShowWindow(WindowId w) override {
    windows.emplace_back("show", w);
    if constexpr (kRealWindows) Base::ShowWindow(w);
    if (onShowWindow) onShowWindow(w);
  }
  void HideWindow(WindowId w) override {
    windows.emplace_back("hide", w);
    if constexpr (kRealWindows) Base::HideWindow(w);
  }
  void ProcessEvents() override {
    ++processEventsCalls;
    if constexpr (kRealWindows) Base::ProcessEvents();
    if (onProcessEvents) onProcessEvents();
  }
  void RunBlocking(const std::function<void()>& work) override {
    if (!whileRunning) return Base::RunBlocking(work);
    std::thread engine(work);
    whileRunning();
    engine.join();
  }

  // Whether the window was shown at some time.
  bool shown(WindowId w) const {
    for (const auto& [what, which] : windows)
      if (what == "show" && which == w) return true;
    return false;
  }

 private:
  template <class T>
  std::optional<T> next(std::deque<std::optional<T>>& answers, const std::string& what) {
    if (answers.empty()) {
      unscripted(what);
      return std::nullopt;
    }
    auto a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
  std::optional<std::filesystem::path> answer(const FileDialog& d,
                                              std::deque<std::optional<std::filesystem::path>>& answers,
                                              const std::string& kind) {
    dialogs.push_back(d);
    if (onDialog) onDialog(d);
    return next(answers, kind + d.Name + " " + d.Title);
  }
};

}  // namespace pelkaro::testsupport
