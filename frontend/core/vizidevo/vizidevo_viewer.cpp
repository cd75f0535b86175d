#include "frontend/core/vizidevo/vizidevo_viewer.hpp"

#include "common/free_format_reader.hpp"
#include "frontend/core/graphs/graphs_common.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace pelkaro::viz {

namespace {

// A field as a real, a decimal comma taken as the decimal point (as in the
// main window); false when it is not a number.
bool realOf(const std::string& text, double& v) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c == ',' ? '.' : c;
  return common::FreeFormatReader::parseReal(t, v);
}

std::string wholeNumber(double T) { return std::to_string(graphs::truncScale(std::nearbyint(T))); }

}  // namespace

VizIdevoModel::VizIdevoModel(MessageFn showMessage) : message_(std::move(showMessage)) { FormShow(); }

void VizIdevoModel::FormShow() {
  set = ResultSet{};
  plot = PlotState{};
  listing.clear();
  gaseousCompounds.clear();
  selected.clear();
  solventItems.clear();
  solventIndex = -1;
  t1Items.clear();
  t2Items.clear();
  t1Index = t2Index = -1;
  graphChoice = -1;
  listTransportResults = true;
  drawEmptyPicture(picture);
}

void VizIdevoModel::prepare() {
  plot.t1Row = t1Index < 0 ? 0 : t1Index;
  plot.t2Row = t2Index < 0 ? 0 : t2Index + 1;  // "T 2" starts at the second row
  Prepare(set, mode(), selected, unit, plot);
}

void VizIdevoModel::draw() {
  if (set.loaded()) Draw(picture, set, plot);
}

ListingOptions VizIdevoModel::listingOptions() const {
  ListingOptions o;
  o.listTransportResults = listTransportResults;
  o.listSolubilityDifference = listSolubilityDifference;
  o.withMigrationRates = withMigrationRates;
  o.unit = unit;
  return o;
}

void VizIdevoModel::rebuildListing() {
  ListingOptions o = listingOptions();
  o.writtenNames = true;  // the text window shows "CuCl (l)"
  listing = buildListing(set, o);
}

void VizIdevoModel::convert() {
  // Only accepted values reach here: the fields hold the last accepted
  // geometry again after a refused entry.
  double s = 12.0, q = 1.2;
  if (!realOf(distance, s) || !(s > kMinimumGeometry)) s = 12.0;
  if (!realOf(crossSection, q) || !(q > kMinimumGeometry)) q = 1.2;
  ConvertMigrationRates(set, s, q, unit);
}

void VizIdevoModel::fullTemperatureRange() {
  t1Index = t1Items.empty() ? -1 : 0;
  t2Index = static_cast<int>(t2Items.size()) - 1;
}

void VizIdevoModel::fillLists() {
  gaseousCompounds = set.gasNames;
  selected.clear();
  solventItems = solventChoices(set);
  solventIndex = static_cast<int>(solventItems.size()) - 1;
  t1Items.clear();
  t2Items.clear();
  for (int r = 0; r + 1 < set.rows(); ++r) t1Items.push_back(wholeNumber(set.T[static_cast<std::size_t>(r)]));
  for (int r = 1; r < set.rows(); ++r) t2Items.push_back(wholeNumber(set.T[static_cast<std::size_t>(r)]));
  fullTemperatureRange();
}

std::vector<std::string> VizIdevoModel::shownNames(const std::vector<std::string>& gasNames) const {
  std::vector<std::string> out;
  for (const std::string& name : gasNames) {
    const auto at = std::find(set.gasNames.begin(), set.gasNames.end(), name);
    const auto i = static_cast<std::size_t>(at - set.gasNames.begin());
    out.push_back(at != set.gasNames.end() && i < set.gasShown.size() ? set.gasShown[i] : name);
  }
  return out;
}

void VizIdevoModel::Load(const std::string& path) {
  const LoadResult r = loadResultFile(path, set);
  if (!set.loaded()) {
    // Refused after clearing, or an extension that is neither ".gas" nor
    // ".tra": the viewer shows no result set.
    const bool wasCleared = r.status == LoadResult::Status::NotLoaded || set.fileName == path;
    if (wasCleared) {
      fillLists();
      listing.clear();
      drawEmptyPicture(picture);
    }
  }
  if (r.status == LoadResult::Status::Refused) message_(r.message);
  if (r.status != LoadResult::Status::Loaded) return;
  const bool transport = set.kind == ResultKind::Transport;
  gasPageVisible = !transport;
  transportPageVisible = transport;
  if (transport) {
    listTransportResults = true;
    listSolubilityDifference = false;
  }
  fillLists();
  graphChoice = 0;
  plot.resetLimits = true;
  convert();
  prepare();
  draw();
  rebuildListing();
}

void VizIdevoModel::GraphChoiceClick(int item) {
  graphChoice = item;
  if (!set.loaded()) return;
  plot.resetLimits = true;
  prepare();
  draw();
}

void VizIdevoModel::UnitClick(MigrationUnit u) {
  unit = u;
  if (!set.loaded()) return;
  plot.resetLimits = true;
  convert();
  prepare();
  draw();
  rebuildListing();
}

void VizIdevoModel::geometryChanged(std::string& field, std::string& lastAccepted, const char* message) {
  double v = 0;
  if (!realOf(field, v) || !(v > kMinimumGeometry)) {
    message_(message);
    // A refused value would divide the migration rates by 0 at the next
    // redraw (a change of unit): the field shows the accepted value again.
    field = lastAccepted;
    return;
  }
  lastAccepted = field;
  if (!set.loaded()) return;
  plot.resetLimits = true;
  convert();
  prepare();
  draw();
  rebuildListing();
}

void VizIdevoModel::DistanceChanged() {
  geometryChanged(distance, acceptedDistance_, "Wrong Value for Transport Distance");
}
void VizIdevoModel::CrossSectionChanged() {
  geometryChanged(crossSection, acceptedCrossSection_, "Wrong Value for Cross-Section");
}

void VizIdevoModel::LimitFieldExit() {
  if (!set.loaded()) return;
  // A limit that is no number, or a range upside down, would draw a graph
  // that shows nothing: the graph stays as it was and the user is told.
  double upper = 0, lower = 0;
  const bool upperOK = realOf(plot.upperLimit, upper), lowerOK = realOf(plot.lowerLimit, lower);
  if (!upperOK || !lowerOK) {
    message_(std::string(upperOK ? "Y lower limit" : "Y upper limit") + ": \"" +
             (upperOK ? plot.lowerLimit : plot.upperLimit) + "\" is not a number.\nPlease enter a number.");
    return;
  }
  if (!(lower < upper)) {
    message_("The Y lower limit (" + plot.lowerLimit + ") must be below the Y upper limit (" + plot.upperLimit +
             ").\nPlease change one of them.");
    return;
  }
  prepare();
  draw();
}

void VizIdevoModel::temperatureChanged(const char* message) {
  if (!set.loaded()) return;
  const int t1Row = t1Index < 0 ? 0 : t1Index, t2Row = t2Index + 1;
  if (t2Row - t1Row < 2) {
    message_(message);
    fullTemperatureRange();
  } else {
    Recompute(set);
  }
  // Redrawn in both cases, so that the graph shows the range the lists show.
  prepare();
  draw();
}

void VizIdevoModel::T1Changed(int index) {
  t1Index = index;
  temperatureChanged("Wrong  value for T1");
}

void VizIdevoModel::T2Changed(int index) {
  t2Index = index;
  temperatureChanged("Wrong  value for T2");
}

void VizIdevoModel::ResetClick() {
  if (!set.loaded()) return;
  Recompute(set);
  plot.resetLimits = true;
  fullTemperatureRange();
  prepare();
  draw();
}

void VizIdevoModel::SolventChanged(int index) {
  solventIndex = index;
  if (!set.loaded()) return;
  setSolvent(set, index);
  Recompute(set);
  const GraphMode m = mode();
  if (m == GraphMode::Solubility || m == GraphMode::TransportEfficiencies) {
    plot.resetLimits = true;
    prepare();
    draw();
  }
  rebuildListing();
}

void VizIdevoModel::MoveToSelected(int index) {
  if (index < 0 || index >= static_cast<int>(gaseousCompounds.size())) return;
  selected.push_back(gaseousCompounds[static_cast<std::size_t>(index)]);
  gaseousCompounds.erase(gaseousCompounds.begin() + index);
  if (!set.loaded()) return;
  Recompute(set);
  prepare();
  draw();
}

void VizIdevoModel::MoveBack(int index) {
  if (index < 0 || index >= static_cast<int>(selected.size())) return;
  gaseousCompounds.push_back(selected[static_cast<std::size_t>(index)]);
  selected.erase(selected.begin() + index);
  if (selected.empty()) gaseousCompounds = set.gasNames;  // all species again, in file order
  if (!set.loaded()) return;
  Recompute(set);
  prepare();
  draw();
}

void VizIdevoModel::ClearSelection() {
  selected.clear();
  gaseousCompounds = set.gasNames;
  if (!set.loaded()) return;
  Recompute(set);
  prepare();
  draw();
}

void VizIdevoModel::ListingOptionsChanged() { rebuildListing(); }

namespace {

// "Save as file" writes CSV when the chosen name ends in ".csv".
bool csvFile(const std::string& path) {
  const std::filesystem::path p(path);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".csv";
}

}  // namespace

bool VizIdevoModel::SaveGraphData(const std::string& path, bool transportPage) {
  const ResultKind wanted = transportPage ? ResultKind::Transport : ResultKind::Gas;
  if (set.kind != wanted || graphChoice < 0) return false;
  try {
    writeTextLines(path, csvFile(path) ? exportGraphDataCsv(set, mode(), unit) : exportGraphData(set, mode(), unit));
    return true;
  } catch (const std::runtime_error& e) {
    message_(e.what());
    return false;
  }
}

bool VizIdevoModel::SaveListing(const std::string& path) {
  try {
    // The text file keeps the names of the result file, as before; the CSV
    // file names the phases as the data file writes them.
    if (csvFile(path))
      writeTextLines(path, listingCsv(set, listingOptions()));
    else
      writeTextLines(path, set.loaded() ? buildListing(set, listingOptions()) : listing);
    return true;
  } catch (const std::runtime_error& e) {
    message_(e.what());
    return false;
  }
}

// A comma is kept: it is read as the decimal point, so "24,0" is 24, not 240.
bool VizIdevoModel::acceptsGeometryKey(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '\b';
}

bool VizIdevoModel::acceptsLimitKey(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',' || c == '\b';
}

}  // namespace pelkaro::viz
