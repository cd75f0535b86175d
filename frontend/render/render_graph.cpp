// pelkaro_render_graph: draws one graph of result files and saves it as an
// image (PNG, SVG, JPEG or BMP by the extension), without a display.
//
//   pelkaro_render_graph vizidevo RESULT.gas|RESULT.tra GRAPH OUT [UNIT]
//   pelkaro_render_graph main WORKDIR DATAFILE T1 T2 DELTAT GRAPH OUT [DISTANCE CROSSSECTION]
//   pelkaro_render_graph series-mean WORKDIR TMEAN1 TMEAN2 STEP GRAPH OUT
//   pelkaro_render_graph series-quantity WORKDIR COMPONENT LOWER UPPER WIDTH GRAPH OUT
//
// GRAPH is one of pressures, solubility, efficiencies, migration; UNIT one
// of mol/h*cm, mol/h, mg/h (default mg/h). "main" draws the main window's
// graph of a normal calculation from the tables "p_", "l_", "w_", "CVT_" of
// WORKDIR (and its data-file copy and "textfile"); the series commands draw
// from the series files "pserie.tmp" ... "wserie.tmp" of WORKDIR.
#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/graphs/graphs_main.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/vizidevo/vizidevo_viewer.hpp"
#include "frontend/render/canvas_image.hpp"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pelkaro;

// Numbers of the command line, read as in the files whatever the locale.
int integerArgument(const std::string& text) {
  const auto v = parseInteger(text);
  if (!v) throw std::invalid_argument("'" + text + "' is not an integer");
  return *v;
}

double realArgument(const std::string& text) {
  const auto v = parseNumber(text);
  if (!v) throw std::invalid_argument("'" + text + "' is not a number");
  return *v;
}

int usage() {
  std::cerr << "usage:\n"
               "  pelkaro_render_graph vizidevo RESULT.gas|RESULT.tra GRAPH OUT [UNIT]\n"
               "  pelkaro_render_graph main WORKDIR DATAFILE T1 T2 DELTAT GRAPH OUT [DISTANCE CROSSSECTION]\n"
               "  pelkaro_render_graph series-mean WORKDIR TMEAN1 TMEAN2 STEP GRAPH OUT\n"
               "  pelkaro_render_graph series-quantity WORKDIR COMPONENT LOWER UPPER WIDTH GRAPH OUT\n"
               "GRAPH: pressures, solubility, efficiencies, migration; UNIT: mol/h*cm, mol/h, mg/h\n";
  return 2;
}

int graphItem(const std::string& name) {
  static const std::map<std::string, int> items = {
      {"pressures", 0}, {"solubility", 1}, {"efficiencies", 2}, {"migration", 3}};
  const auto it = items.find(name);
  if (it == items.end()) throw std::invalid_argument("unknown graph '" + name + "'");
  return it->second;
}

int save(const Canvas& canvas, const std::string& out) {
  const auto format = render::formatForFile(out);
  if (!format) {
    std::cerr << out << ": the extension must be .png, .svg, .jpg or .bmp\n";
    return 2;
  }
  const std::string error = render::saveCanvas(canvas, out, *format);
  if (!error.empty()) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}

int vizidevo(const std::vector<std::string>& a) {
  if (a.size() < 3 || a.size() > 4) return usage();
  bool failed = false;
  viz::VizIdevoModel model([&](const std::string& m) {
    std::cerr << m << "\n";
    failed = true;
  });
  model.Load(a[0]);
  if (failed || !model.set.loaded()) {
    std::cerr << a[0] << ": no result set loaded (the extension must be .gas or .tra)\n";
    return 1;
  }
  if (a.size() == 4) {
    static const std::map<std::string, viz::MigrationUnit> units = {{"mol/h*cm", viz::MigrationUnit::MolPerHourCm},
                                                                    {"mol/h", viz::MigrationUnit::MolPerHour},
                                                                    {"mg/h", viz::MigrationUnit::MgPerHour}};
    const auto it = units.find(a[3]);
    if (it == units.end()) return usage();
    model.UnitClick(it->second);
  }
  model.GraphChoiceClick(graphItem(a[1]));
  return save(model.picture, a[2]);
}

int mainGraph(const std::vector<std::string>& a) {
  if (a.size() != 7 && a.size() != 9) return usage();
  const std::filesystem::path dir = a[0];
  graphs::NormalGraphInputs in;
  in.CalcKind = std::filesystem::exists(dir / ("w_" + a[1])) ? CalculationKind::Transport : CalculationKind::TemperatureSeries;
  in.T1 = integerArgument(a[2]);
  in.T2 = integerArgument(a[3]);
  in.DeltaT = integerArgument(a[4]);
  in.distance = a.size() == 9 ? realArgument(a[7]) : 12.0;
  in.crossSection = a.size() == 9 ? realArgument(a[8]) : 1.2;
  graphs::readNormalGraphData(dir, a[1], in);
  if (in.l) in.elementNames = in.l->names;
  Canvas canvas(graphs::kMainGraphWidth, graphs::kMainGraphHeight);
  if (!graphs::bilder(canvas, graphItem(a[5]), in)) std::cerr << "the temperature axis is undefined\n";
  return save(canvas, a[6]);
}

int seriesGraph(const std::string& command, const std::vector<std::string>& a) {
  const bool mean = command == "series-mean";
  if (a.size() != (mean ? 6u : 7u)) return usage();
  const std::filesystem::path dir = a[0];
  graphs::SeriesGraphInputs in;
  if (mean) {
    in.kind = graphs::SeriesKind::MeanTemperature;
    in.TMean1 = integerArgument(a[1]);
    in.TMean2 = integerArgument(a[2]);
    in.TMeanStep = integerArgument(a[3]);
  } else {
    in.kind = graphs::SeriesKind::QuantityOneTemperature;
    in.component = a[1];
    in.lower = realArgument(a[2]);
    in.upper = realArgument(a[3]);
    in.width = realArgument(a[4]);
  }
  const int NG = std::max(columnsInHeader(dir / "pserie.tmp", TableLayout::QuantitySeries),
                          columnsInHeader(dir / "wserie.tmp", TableLayout::TransportSeries));
  const int NEC = columnsInHeader(dir / "lserie.tmp", TableLayout::QuantitySeries);
  const int NKR = columnsInHeader(dir / "trserie.tmp", TableLayout::TransportSeries);
  graphs::readSeriesGraphData(dir, NEC, NG, NKR, in);
  if (in.lserie) in.elementNames = in.lserie->names;
  in.endOfSeries = true;
  Canvas canvas(graphs::kMainGraphWidth, graphs::kMainGraphHeight);
  if (!graphs::spezialbilder(canvas, graphItem(a[a.size() - 2]), in)) std::cerr << "nothing to draw for this graph\n";
  return save(canvas, a.back());
}

}  // namespace

int main(int argc, char** argv) {
  // No display is needed: the offscreen platform gives the fonts.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) return usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "vizidevo") return vizidevo(args);
    if (command == "main") return mainGraph(args);
    if (command == "series-mean" || command == "series-quantity") return seriesGraph(command, args);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return usage();
}
