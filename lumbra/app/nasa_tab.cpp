/*
 * Works in two stages: a search fills search_ and the table, then the checked rows are either
 * fitted and appended to the shared collection document or written out as a data file. The
 * coefficient file is read at the first search that gets so far and is then kept in all_. Row n of
 * the table stands for search_.species[n], so the two must change together, which search() ensures
 * by calling showSpecies() after each new result. Unusable input ends a command through warn()
 * before anything is added or written. Signals tell the rest of the program about appended records
 * and status notes.
 */
#include "lumbra/app/nasa_tab.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "lumbra/app/plot_data.hpp"
#include "lumbra/app/qt_text.hpp"
#include "lumbra/core/exact_data_file.hpp"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace lumbra::app {

namespace {

// The values are the column indexes of the table, so their order must match the header labels set
// in the constructor. kColumnCount stays last, as it gives the number of columns.
enum Column { kUse, kName, kKind, kRange, kDeviation, kColumnCount };
constexpr double kFitDefaultLow = 298.15;
constexpr double kFitDefaultHigh = 2000.0;

// The buddy is what the letter after '&' in the text leads to: Alt with that letter moves the
// focus to the field, since a label takes no focus itself.
QLabel* buddyLabel(const char* text, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text));
  l->setBuddy(buddy);
  return l;
}

// The flags leave out editing and checking, so the check box in the kUse column is the one thing
// in a row the user can change.
QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

// Builds the widgets once; later searches change just their contents. The order matters:
// makeActions() must have created its buttons and fields before the tab order and showSpecies()
// use them.
NasaTab::NasaTab(CollectionDocument& document, UserDialogs& dialogs, std::filesystem::path coefficientFile,
                 QWidget* parent)
    : QWidget(parent), document_(document), dialogs_(dialogs), coefficientFile_(std::move(coefficientFile)) {
  elements_ = new QLineEdit;
  elements_->setObjectName(QStringLiteral("elements"));
  elements_->setPlaceholderText(QStringLiteral("Cu, O, Cl"));
  temperature_ = new QLineEdit;
  temperature_->setObjectName(QStringLiteral("temperature"));
  temperature_->setPlaceholderText(QStringLiteral("all"));
  temperature_->setToolTip(
      QStringLiteral("A temperature (900) or a range (1173:1273): only the condensed phases valid there are listed."));
  temperature_->setMaximumWidth(90);
  searchButton_ = new QPushButton(QStringLiteral("&Search"));
  searchButton_->setObjectName(QStringLiteral("search"));
  connect(searchButton_, &QPushButton::clicked, this, &NasaTab::search);
  connect(elements_, &QLineEdit::returnPressed, this, &NasaTab::search);
  connect(temperature_, &QLineEdit::returnPressed, this, &NasaTab::search);
  // The file's name; the whole path, which may be long, in the tool tip.
  fileLabel_ = new QLabel(QStringLiteral("Coefficient file: ") + fromPath(coefficientFile_.filename()));
  fileLabel_->setObjectName(QStringLiteral("coefficientFile"));
  fileLabel_->setToolTip(fromPath(coefficientFile_));
  // With its width hint ignored, a long file name cannot force the window wider; the label takes
  // the space the layout has left.
  fileLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* top = new QHBoxLayout;
  top->addWidget(buddyLabel("&Elements:", elements_));
  top->addWidget(elements_, 1);
  top->addWidget(buddyLabel("&Temperature (K, optional):", temperature_));
  top->addWidget(temperature_);
  top->addWidget(searchButton_);
  top->addSpacing(12);
  top->addWidget(fileLabel_, 2);

  table_ = new QTableWidget(0, kColumnCount);
  table_->setObjectName(QStringLiteral("species"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("Species"), QStringLiteral("Kind"),
                                     QStringLiteral("Data (K)"), QStringLiteral("Fit: largest deviation of G/RT")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then leaves the table for the next widget of the tab order below instead of stepping from
  // cell to cell.
  table_->setTabKeyNavigation(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->installEventFilter(this);  // Space checks or unchecks the current row
  auto* tableLabel = buddyLabel("S&pecies found (Space checks or unchecks the current one):", table_);

  auto* left = new QVBoxLayout;
  left->addWidget(tableLabel);
  left->addWidget(table_, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addWidget(makeActions());

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(makeCorrections());

  // Comes after the layouts have put the widgets into this tab, because setTabOrder() needs both
  // widgets in the same window.
  setTabOrder(elements_, temperature_);
  setTabOrder(temperature_, searchButton_);
  setTabOrder(searchButton_, table_);
  setTabOrder(table_, selectAll_);
  setTabOrder(selectAll_, selectNone_);
  setTabOrder(selectNone_, fitFrom_);
  setTabOrder(fitFrom_, fitTo_);
  setTabOrder(fitTo_, addFitted_);
  setTabOrder(addFitted_, writeDataFile_);
  // With search_ still empty this gives a table of no rows and disables the buttons that need
  // species.
  showSpecies();
}

// Sets the button and field members as a side effect. The panel is returned without a parent; the
// layout that takes it in the constructor gives it one.
QWidget* NasaTab::makeActions() {
  selectAll_ = new QPushButton(QStringLiteral("Select &all"));
  selectNone_ = new QPushButton(QStringLiteral("Select n&one"));
  selectAll_->setObjectName(QStringLiteral("selectAll"));
  selectNone_->setObjectName(QStringLiteral("selectNone"));
  connect(selectAll_, &QPushButton::clicked, this, &NasaTab::selectAll);
  connect(selectNone_, &QPushButton::clicked, this, &NasaTab::selectNone);

  fitFrom_ = new QLineEdit(qt(common::num::shortest(kFitDefaultLow)));
  fitTo_ = new QLineEdit(qt(common::num::shortest(kFitDefaultHigh)));
  fitFrom_->setObjectName(QStringLiteral("fitFrom"));
  fitTo_->setObjectName(QStringLiteral("fitTo"));
  addFitted_ = new QPushButton(QStringLiteral("Add fitte&d records to collection"));
  addFitted_->setObjectName(QStringLiteral("addFitted"));
  connect(addFitted_, &QPushButton::clicked, this, &NasaTab::addFittedRecords);
  auto* fit = new QGroupBox(QStringLiteral("Fit to Cp = a + b 1e-3 T + c 1e5 T^-2"));
  auto* fitLayout = new QGridLayout(fit);
  fitLayout->addWidget(buddyLabel("Fit fro&m (K):", fitFrom_), 0, 0);
  fitLayout->addWidget(fitFrom_, 0, 1);
  fitLayout->addWidget(buddyLabel("&up to (K):", fitTo_), 1, 0);
  fitLayout->addWidget(fitTo_, 1, 1);
  fitLayout->addWidget(addFitted_, 2, 0, 1, 2);

  writeDataFile_ = new QPushButton(QStringLiteral("&Write data file (exact form)..."));
  writeDataFile_->setObjectName(QStringLiteral("writeDataFile"));
  writeDataFile_->setToolTip(QStringLiteral("A data file for the engine with the NASA polynomials themselves"));
  connect(writeDataFile_, &QPushButton::clicked, this, &NasaTab::writeDataFile);
  auto* dataFile = new QGroupBox(QStringLiteral("Data file of the species chosen"));
  auto* dataLayout = new QVBoxLayout(dataFile);
  dataLayout->addWidget(writeDataFile_);

  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* selection = new QHBoxLayout;
  selection->addWidget(selectAll_);
  selection->addWidget(selectNone_);
  layout->addSpacing(QFontMetrics(font()).height() + 4);  // level with the table
  layout->addLayout(selection);
  layout->addWidget(fit);
  layout->addWidget(dataFile);
  layout->addStretch();
  return panel;
}

QWidget* NasaTab::makeCorrections() {
  QString text;
  // The list comes from corrections() and not from the file, so it can be shown before the first
  // search has read anything.
  for (const Correction& c : corrections()) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += qt(c.name + " (gas): enthalpy of formation " + common::num::shortest(c.wrongValue) + " -> " +
               common::num::shortest(c.enthalpyOfFormation) + " J/mol. " + c.reason);
  }
  auto* box = new QGroupBox(QStringLiteral("Corrections applied to the coefficient file on reading"));
  auto* label = new QLabel(text.isEmpty() ? QStringLiteral("None.") : text);
  label->setObjectName(QStringLiteral("corrections"));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(label);
  return box;
}

// Moves the focus after the message, to the field at fault. The text of a line edit is also
// selected, so that typing replaces it; a table just gets the focus, and null leaves the focus
// alone.
void NasaTab::warn(const QString& title, const QString& text, QWidget* focus) {
  dialogs_.message(window(), UserDialogs::Severity::Warning, title, text);
  if (focus) {
    focus->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
  }
}

// True when all_ holds the records, which search() relies on when it dereferences all_. After a
// success, later calls return at once and do not look at the file again.
bool NasaTab::loadCoefficientFile() {
  if (all_) return true;
  try {
    // The namespace is needed to reach the free function instead of this method. When it throws,
    // all_ stays empty, so the next search tries the file again.
    all_ = lumbra::loadCoefficientFile(coefficientFile_);
    fileLabel_->setText(QStringLiteral("Coefficient file: %1 (%2 records)")
                            .arg(fromPath(coefficientFile_.filename()))
                            .arg(all_->size()));
    return true;
  } catch (const CoefficientFileError& e) {
    fileLabel_->setText(
        QStringLiteral("Coefficient file: %1 cannot be read").arg(fromPath(coefficientFile_.filename())));
    warn(QStringLiteral("NASA data"), qt(e.what()) + QStringLiteral("\n\nThe collections can be edited all the same."));
    return false;
  }
}

// Checks the temperature first, then reads the file, then checks the elements, so a mistyped
// temperature is reported without reading the file. Each early return leaves the previous result
// and its table as they were.
void NasaTab::search() {
  std::optional<TemperatureRange> temperature;
  if (!temperature_->text().trimmed().isEmpty()) {
    // The empty field was handled above, so an empty optional here means text that cannot be read,
    // while further down it means no temperature limit.
    temperature = parseTemperatureRange(temperature_->text().toStdString());
    if (!temperature)
      return warn(QStringLiteral("Search"),
                  QStringLiteral("Temperature: '%1' is neither a temperature above 0 K nor a range such as "
                                 "1173:1273. Leave the field empty to list the condensed phases of every "
                                 "temperature.")
                      .arg(temperature_->text()),
                  temperature_);
  }
  if (!loadCoefficientFile()) return;
  try {
    // Assigned only when the search returns: a rejected element list throws first, and search_
    // goes on matching the rows shown.
    search_ = searchSpecies(*all_, elements_->text().toStdString(), temperature);
  } catch (const std::invalid_argument& e) {
    return warn(QStringLiteral("Search"), QStringLiteral("Elements: ") + qt(e.what()), elements_);
  }
  showSpecies();
  emit status(QStringLiteral("%1 species of %2 found.").arg(search_.species.size()).arg(elements_->text()));
  // A hint and not a failure: the species found are already in the table and can be used.
  if (!search_.elementsWithoutSpecies.empty()) {
    QStringList missing;
    for (const std::string& e : search_.elementsWithoutSpecies) missing << qt(e);
    warn(QStringLiteral("Search"),
         QStringLiteral("No species found holds %1. Is the symbol right?").arg(missing.join(QStringLiteral(", "))),
         elements_);
  }
}

// Rebuilds the table from search_, which discards earlier check marks and deviations. Rows must
// stay in the order of search_.species, because chosenSpecies() uses the row number as index;
// sorting the table would pick the wrong species.
void NasaTab::showSpecies() {
  table_->clearContents();
  table_->setRowCount(static_cast<int>(search_.species.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const ImportedSpecies& s = search_.species[static_cast<std::size_t>(row)];
    auto* use = new QTableWidgetItem;
    use->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    use->setCheckState(Qt::Checked);
    table_->setItem(row, kUse, use);
    table_->setItem(row, kName, cell(qt(s.name)));
    table_->setItem(row, kKind, cell(s.condensed ? QStringLiteral("condensed") : QStringLiteral("gas")));
    table_->setItem(row, kRange, cell(qt(dataRangeText(s))));
    // Empty for now, but the item must exist: addFittedRecords() sets its text without testing for
    // null.
    table_->setItem(row, kDeviation, cell(QString()));
  }
  table_->resizeColumnsToContents();
  // Makes the first row current, so that Space has a row to act on straight away.
  if (table_->rowCount() > 0) table_->setCurrentCell(0, kName);
  const bool any = !search_.species.empty();
  for (QWidget* w : std::initializer_list<QWidget*>{selectAll_, selectNone_, addFitted_, writeDataFile_})
    w->setEnabled(any);
}

// Copies the species in row order. addFittedRecords() walks the checked rows in that same order to
// put each outcome beside its species.
std::vector<ImportedSpecies> NasaTab::chosenSpecies() const {
  std::vector<ImportedSpecies> out;
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, kUse)->checkState() == Qt::Checked)
      out.push_back(search_.species[static_cast<std::size_t>(row)]);
  return out;
}

void NasaTab::setChosen(std::size_t row, bool chosen) {
  // A row outside the table has no item and is ignored.
  if (auto* item = table_->item(static_cast<int>(row), kUse)) item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
}

void NasaTab::setAllChosen(bool chosen) {
  for (int row = 0; row < table_->rowCount(); ++row) setChosen(static_cast<std::size_t>(row), chosen);
}

bool NasaTab::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the current row whichever of its columns is current. An empty table has no current
  // row, and the key then goes on to the default handling.
  if (watched == table_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && table_->currentRow() >= 0) {
    QTableWidgetItem* use = table_->item(table_->currentRow(), kUse);
    use->setCheckState(use->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // Consumes the key: the table would otherwise handle Space as well and, with the check box
    // cell current, could toggle the box back.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Checks all input before fitting, then marks the rows, appends the records, and reports last,
// when table and collection are both up to date. Species that fail do not stop the others.
void NasaTab::addFittedRecords() {
  const auto chosen = chosenSpecies();
  if (chosen.empty())
    return warn(QStringLiteral("Fit"), QStringLiteral("Choose the species to fit with their check boxes."), table_);
  const auto low = temperatureValue(fitFrom_->text().toStdString());
  const auto high = temperatureValue(fitTo_->text().toStdString());
  if (!low) return warn(QStringLiteral("Fit"), QStringLiteral("Fit from: give a temperature above 0 K."), fitFrom_);
  // `low` is known to hold a value here. Equal temperatures are refused too: from 500 up to 500 is
  // no range.
  if (!high || !(*high > *low))
    return warn(QStringLiteral("Fit"), QStringLiteral("Fit up to: give a temperature above that of 'Fit from'."),
                fitTo_);

  const std::vector<FitOutcome> outcomes = fitSpecies(chosen, *low, *high);
  std::vector<CollectionRecord> records;
  for (const FitOutcome& o : outcomes)
    if (o.fit) records.push_back(o.fit->record);
  // The price of each fit beside its species.
  for (int row = 0, k = 0; row < table_->rowCount(); ++row) {
    if (table_->item(row, kUse)->checkState() != Qt::Checked) continue;
    // k counts checked rows only, as outcomes has no entry for the others: with rows 0 and 2
    // checked, row 2 takes outcomes[1]. The boxes must therefore not change between
    // chosenSpecies() and this loop.
    const FitOutcome& o = outcomes[static_cast<std::size_t>(k++)];
    QTableWidgetItem* item = table_->item(row, kDeviation);
    // The range shown is the one stored in the fit, not the text of the two fields.
    item->setText(o.fit ? qt(deviationText(*o.fit) + " (fitted " + common::num::shortest(o.fit->Tlow) + "-" +
                             common::num::shortest(o.fit->Thigh) + " K)")
                        : QStringLiteral("not fitted"));
    // The empty text clears the reason left by an earlier failed fit of the same row.
    item->setToolTip(o.fit ? QString() : qt(o.failure));
  }
  // `first` counts from 0 and the report from 1: with first = 4 the report starts at record 5.
  const std::size_t first = document_.append(records);
  // Without new records `first` would point at none, so the signal is left out.
  if (!records.empty()) emit recordsAdded(first);
  emit status(QStringLiteral("%1 fitted records added to the collection.").arg(records.size()));
  dialogs_.showText(window(), QStringLiteral("Fitted records"), qt(fitReport(outcomes, first + 1)));
}

void NasaTab::writeDataFile() {
  const auto chosen = chosenSpecies();
  if (chosen.empty())
    return warn(QStringLiteral("Data file"),
                QStringLiteral("Choose the species of the data file with their check boxes."), table_);
  std::string text;
  try {
    // Made before a file name is asked for, so species that cannot be written are reported first.
    // Elements and temperature come from search_ and not from the fields, which may have been
    // edited since the search.
    text = exactDataFileText({search_.elements, chosen, dataFileTitle(search_.elements, search_.temperature)});
  } catch (const DataFileError& e) {
    return warn(QStringLiteral("Data file"), qt(e.what()));
  }
  const QStringList filters = {QStringLiteral("Data files (*.dat)")};
  // The file must be a new one: the dialog need not ask about replacing.
  const auto chosenFile =
      dialogs_.saveFile(window(), {QStringLiteral("Write data file (exact form)"), filters, QString(), false});
  // No name was chosen: ends quietly, with nothing written.
  if (!chosenFile) return;
  // Completes the name before the test below, which must look at the very path that is written.
  const QString path = withFilterExtension(*chosenFile, filters);
  // exists() follows links and is false for one whose target is gone, hence the second test.
  // writeNewFile() still refuses a file that appears after this check.
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
    return warn(QStringLiteral("Data file"),
                QStringLiteral("%1 exists already; lumbra does not replace it. Choose another name.").arg(path));
  try {
    writeNewFile(toPath(path), text);
  } catch (const pelkaro::FileError& e) {
    return warn(QStringLiteral("Data file"), qt(e.what()));
  }
  emit status(QStringLiteral("Wrote %1 with %2 species.").arg(path).arg(chosen.size()));
}

}  // namespace lumbra::app
