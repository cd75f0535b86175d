// The main window with the real engine orvex on the examples' data files,
// in a temporary working directory; the data file lies in a directory of
// its own, as the user's would.
#pragma once

#include "frontend/core/base/file_utils.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelkaro::test {

struct EngineFixture : WindowFixture {
  TempDir data;

  // A window with `dataFile` of examples/ loaded, calculation kind `kind`,
  // the Output window off and the amounts in mmol.
  std::unique_ptr<MainWindow> Window(int kind, const std::vector<std::string>& amounts = {"2.0", "1.0", "1.0"},
                                     const std::string& dataFile = "cu-o-cl.dat") {
    fs::copy_file(TestData(dataFile), data / dataFile, fs::copy_options::overwrite_existing);
    Environment env = Env();
    env.EngineProgram = PELKARO_ORVEX;
    auto w = std::make_unique<MainWindow>(ui, env);
    w->FormCreate();
    w->FormShow();
    ui.openAnswers.push_back(data / dataFile);
    w->Button3Click();
    w->selectRadioGroup1(kind);
    w->setCheckBox(Box::ShowListing, false);
    for (std::size_t i = 0; i < amounts.size(); ++i)
      w->controls().StringGrid1.setCell(2, static_cast<int>(i) + 1, amounts[i]);
    ui.messages.clear();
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

  static std::vector<std::string> FileLines(const fs::path& p) {
    return readTextLines(p).value_or(std::vector<std::string>{});
  }

  // The rows of a table below its `headerLines`, as numbers: the first
  // field of `firstWidth` characters, then fields of 12 from `valuesFrom`.
  static std::vector<std::vector<double>> Rows(const fs::path& p, int headerLines, std::size_t firstWidth,
                                               std::size_t valuesFrom) {
    std::vector<std::vector<double>> rows;
    const auto lines = FileLines(p);
    for (std::size_t l = static_cast<std::size_t>(headerLines); l < lines.size(); ++l) {
      std::vector<double> row{std::stod(lines[l].substr(0, firstWidth))};
      for (std::size_t at = valuesFrom; at < lines[l].size(); at += 12)
        row.push_back(std::stod(lines[l].substr(at, 12)));
      rows.push_back(std::move(row));
    }
    return rows;
  }

  static bool HasCurves(const MainWindow& w) {
    const auto& ops = w.controls().Image1.ops();
    return std::any_of(ops.begin(), ops.end(),
                       [](const DrawOp& op) { return op.kind == DrawOp::Kind::Line && op.width == 2; });
  }
};

}  // namespace pelkaro::test
