// A main window whose engine is the stand-in of stand_in_engine.hpp.
#pragma once

#include "tests/support/stand_in_engine.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelkaro::test {

struct CalculationFixture : WindowFixture, StandInEngine {
  // A window after start-up with the data file `fixture` loaded (under the
  // name `name`), calculation kind `kind`, Output window off.
  std::unique_ptr<MainWindow> Window(int kind, const std::string& fixture = "cu-o-cl-small.dat",
                                     const std::string& name = "small.dat") {
    const fs::path dataFile = InstallEngine(fixture, name);
    Environment env = Env();
    env.EngineProgram = EngineProgram();
    auto w = std::make_unique<MainWindow>(ui, env);
    w->FormCreate();
    w->FormShow();
    ui.openAnswers.push_back(dataFile);
    w->Button3Click();
    w->selectRadioGroup1(kind);
    w->setCheckBox(Box::ShowListing, false);
    ui.messages.clear();
    ui.windows.clear();
    return w;
  }

  static void Temperatures(MainWindow& w, const std::string& t1, const std::string& t2 = "",
                           const std::string& dt = "") {
    // The grid of a one-temperature calculation has T1 only.
    w.controls().StringGrid2.setCell(0, 1, t1);
    if (w.controls().StringGrid2.colCount() < 3) return;
    w.controls().StringGrid2.setCell(1, 1, t2);
    w.controls().StringGrid2.setCell(2, 1, dt);
  }

  // Curves are drawn with pens of width 2.
  static bool HasCurves(const MainWindow& w) {
    const auto& ops = w.controls().Image1.ops();
    return std::any_of(ops.begin(), ops.end(),
                       [](const DrawOp& op) { return op.kind == DrawOp::Kind::Line && op.width == 2; });
  }
  // The area cleared: one filled rectangle and nothing else.
  static bool Cleared(const MainWindow& w) {
    return w.controls().Image1.ops().size() == 1 && w.controls().Image1.ops()[0].kind == DrawOp::Kind::FillRect;
  }

};

}  // namespace pelkaro::test
