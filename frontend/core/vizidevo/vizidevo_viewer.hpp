// The VizIdevo window as a model without a window toolkit: the state of its
// controls and the handlers of its events. The Qt window copies widget
// state into this model, calls a handler and shows the model again; the
// picture is the Canvas `picture` (528 x 564), the text window `listing`.
//
// Messages go through the callback given at construction.
#pragma once

#include "frontend/core/graphs/canvas.hpp"
#include "frontend/core/vizidevo/vizidevo_data.hpp"
#include "frontend/core/vizidevo/vizidevo_plot.hpp"

#include <functional>
#include <string>
#include <vector>

namespace pelkaro::viz {

class VizIdevoModel {
 public:
  using MessageFn = std::function<void(const std::string&)>;
  explicit VizIdevoModel(MessageFn showMessage);

  // --- state of the controls ----------------------------------------------
  ResultSet set;
  PlotState plot;                                 // also holds the y limit fields `LabeledEdit5`, `LabeledEdit6`
  Canvas picture{kPictureWidth, kPictureHeight};  // `Image1`
  std::vector<std::string> listing;               // `Memo1`
  std::vector<std::string> gaseousCompounds;      // `ListBox1` "Gaseous compounds"
  std::vector<std::string> selected;              // `ListBox2` "Selected compounds"
  // The two species lists as shown: the names as the data file writes them
  // (set.gasShown); the lists above keep the result file's names, which the
  // selection of the curves goes by.
  std::vector<std::string> shownNames(const std::vector<std::string>& gasNames) const;
  std::vector<std::string> solventItems;          // `ComboBox1` "Solvent component"
  int solventIndex = -1;
  std::vector<std::string> t1Items, t2Items;  // `ComboBox2` "T 1", `ComboBox3` "T 2"
  int t1Index = -1, t2Index = -1;
  bool gasPageVisible = true;                     // page "Solid-gas-equilibrium"
  bool transportPageVisible = true;               // page "Chemical vapor transport"
  int graphChoice = -1;                           // `RadioGroup1`/`RadioGroup2`; -1: none selected
  MigrationUnit unit = MigrationUnit::MgPerHour;  // `RadioGroup3`
  std::string distance = "12.0";                  // `LabeledEdit1` "Tr. distance" (cm)
  std::string crossSection = "1.2";               // `LabeledEdit2` "Cross-section" (cm*cm)
  bool withMigrationRates = true;                 // `RadioGroup4`: "Phases + Migration rates"
  bool listTransportResults = true;               // `CheckBox2`
  bool listSolubilityDifference = false;          // `CheckBox1`

  // --- events ------------------------------------------------------------
  void FormShow();                     // no result set, empty picture and lists
  void Load(const std::string& path);  // "Load", after the open dialog
  void GraphChoiceClick(int item);     // `RadioGroup1Click` / `RadioGroup2Click`
  void UnitClick(MigrationUnit u);     // `RadioGroup3Click`
  void DistanceChanged();              // `LabeledEdit1` edited
  void CrossSectionChanged();          // `LabeledEdit2` edited
  void LimitFieldExit();               // leaving `LabeledEdit5` or `LabeledEdit6`
  void T1Changed(int index);           // `ComboBox2`
  void T2Changed(int index);           // `ComboBox3`
  void ResetClick();                   // `Button4` "Reset"
  void SolventChanged(int index);      // `ComboBox1`
  void MoveToSelected(int index);      // `Button10` ">"
  void MoveBack(int index);            // `Button14` "<"
  void ClearSelection();               // `Button9` "Clear"
  void ListingOptionsChanged();        // `RadioGroup4`, `CheckBox1`, `CheckBox2`
  // "Save as File" (`Button6`, page "Solid-gas-equilibrium", `transportPage`
  // false) and "Save as file" (`Button5`): only with a result set of the
  // page's kind; returns whether a file was written.
  bool SaveGraphData(const std::string& path, bool transportPage);
  bool SaveListing(const std::string& path);  // `Button8`

  // Key filters of the edit fields: which typed characters are accepted.
  static bool acceptsGeometryKey(char c);  // digits, ".", "," and backspace
  static bool acceptsLimitKey(char c);     // digits, "-", ".", "," and backspace

  GraphMode mode() const { return static_cast<GraphMode>(graphChoice < 0 ? 0 : graphChoice); }

 private:
  void prepare();
  void draw();
  void rebuildListing();
  ListingOptions listingOptions() const;
  void convert();
  void fillLists();
  void fullTemperatureRange();
  // Transport distance and cross-section must be above this (cm, cm^2).
  static constexpr double kMinimumGeometry = 0.01;
  void geometryChanged(std::string& field, std::string& lastAccepted, const char* message);
  void temperatureChanged(const char* message);

  MessageFn message_;
  std::string acceptedDistance_ = distance;
  std::string acceptedCrossSection_ = crossSection;
};

}  // namespace pelkaro::viz
