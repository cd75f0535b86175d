/*
 * Shows the document's records in a table and plots the selected one. The document holds the data:
 * each button asks the user through a dialog where needed, changes the document, then calls
 * showRecords, which rebuilds the table, and recordsChanged tells the window. The table's
 * selection is the shared state that the buttons, the plot and the picture export all read through
 * selectedRecord. A change of selection, quantity or temperature range redraws the plot without
 * touching the document.
 */
#include "lumbra/app/collection_tab.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/text_format.hpp"
#include "lumbra/app/qt_text.hpp"
#include "lumbra/app/record_dialog.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

namespace lumbra::app {

namespace {

const QStringList kColumns = {QStringLiteral("No."),
                              QStringLiteral("Formula"),
                              QStringLiteral("Kind"),
                              QStringLiteral("H (kcal/mol)"),
                              QStringLiteral("S (cal/(mol K))"),
                              QStringLiteral("a"),
                              QStringLiteral("b"),
                              QStringLiteral("c"),
                              QStringLiteral("T0 (K)")};
// Number k of a record goes into column 3 + k, so the headings from here on must keep the order of
// the numbers: k = 0 is H in column 3, k = 5 is T0 in column 8.
constexpr int kFirstNumberColumn = 3;

const QStringList kPictureFilters = {QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG drawing (*.svg)")};

// Makes a cell that can be selected but not edited, since records change only through the dialog.
// The table owns the item once setItem has taken it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  item->setTextAlignment(alignment);
  return item;
}

}  // namespace

// The document and the dialogs are kept by reference and must outlive the tab.
CollectionTab::CollectionTab(CollectionDocument& document, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), document_(document), dialogs_(dialogs) {
  table_ = new QTableWidget(0, static_cast<int>(kColumns.size()));
  table_->setObjectName(QStringLiteral("records"));
  table_->setHorizontalHeaderLabels(kColumns);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setAlternatingRowColors(true);
  // The signal goes out last, so that whoever listens finds the buttons and the plot already in
  // step with the new selection.
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
    updateButtons();
    updatePlot();
    emit selectionChanged();
  });
  // Enter or a double click edits the record.
  connect(table_, &QTableWidget::activated, this, [this] { editRecord(); });

  add_ = new QPushButton(QStringLiteral("&Add..."));
  edit_ = new QPushButton(QStringLiteral("&Edit..."));
  copy_ = new QPushButton(QStringLiteral("Co&py"));
  delete_ = new QPushButton(QStringLiteral("&Delete"));
  add_->setObjectName(QStringLiteral("add"));
  edit_->setObjectName(QStringLiteral("edit"));
  copy_->setObjectName(QStringLiteral("copy"));
  delete_->setObjectName(QStringLiteral("delete"));
  connect(add_, &QPushButton::clicked, this, &CollectionTab::addRecord);
  connect(edit_, &QPushButton::clicked, this, &CollectionTab::editRecord);
  connect(copy_, &QPushButton::clicked, this, &CollectionTab::copyRecord);
  connect(delete_, &QPushButton::clicked, this, &CollectionTab::deleteRecord);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, edit_, copy_, delete_}) buttons->addWidget(b);
  buttons->addStretch();

  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(table_);
  leftLayout->addLayout(buttons);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(left);
  // makePlotPanel creates quantity_, from_, to_, savePicture_ and plot_. The tab order and the
  // first showRecords below use them, so it has to run before both.
  splitter->addWidget(makePlotPanel());
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  // Qt chains the tab order only between widgets of one window, so this waits until the layouts
  // have placed them all inside the tab.
  setTabOrder(table_, add_);
  setTabOrder(add_, edit_);
  setTabOrder(edit_, copy_);
  setTabOrder(copy_, delete_);
  setTabOrder(delete_, quantity_);
  setTabOrder(quantity_, from_);
  setTabOrder(from_, to_);
  setTabOrder(to_, savePicture_);
  showRecords();
}

// Builds the right half of the splitter and sets the members for it. The slots are connected only
// after the widgets have their starting values: the first addItem moves the combo box from index
// -1 to 0, and with the connection already made updatePlot would run while from_, to_ and plot_
// are still null.
QWidget* CollectionTab::makePlotPanel() {
  quantity_ = new QComboBox;
  quantity_->setObjectName(QStringLiteral("quantity"));
  for (const QuantityInfo& q : kQuantities) quantity_->addItem(QString::fromUtf8(q.name));
  from_ = new QLineEdit(qt(common::num::shortest(kPlotDefaultLow)));
  to_ = new QLineEdit(qt(common::num::shortest(kPlotDefaultHigh)));
  from_->setObjectName(QStringLiteral("plotFrom"));
  to_->setObjectName(QStringLiteral("plotTo"));
  for (QLineEdit* e : {from_, to_}) {
    e->setMaximumWidth(90);
    connect(e, &QLineEdit::textChanged, this, &CollectionTab::updatePlot);
  }
  connect(quantity_, &QComboBox::currentIndexChanged, this, &CollectionTab::updatePlot);
  savePicture_ = new QPushButton(QStringLiteral("Save pict&ure..."));
  savePicture_->setObjectName(QStringLiteral("savePicture"));
  connect(savePicture_, &QPushButton::clicked, this, &CollectionTab::savePicture);

  const auto label = [](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setBuddy(buddy);
    return l;
  };
  auto* controls = new QHBoxLayout;
  controls->addWidget(label("&Quantity:", quantity_));
  controls->addWidget(quantity_);
  controls->addSpacing(8);
  controls->addWidget(label("T fro&m (K):", from_));
  controls->addWidget(from_);
  controls->addWidget(label("t&o:", to_));
  controls->addWidget(to_);
  controls->addStretch();
  controls->addWidget(savePicture_);

  plot_ = new PlotView;
  plot_->setObjectName(QStringLiteral("plot"));
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(controls);
  layout->addWidget(plot_, 1);
  return panel;
}

// Fills a row that must exist already; setItem replaces and deletes the items of an earlier
// filling. The first column counts from 1, so record 0 is shown as No. 1.
void CollectionTab::fillRow(int row, const StoredRecord& record) {
  const CollectionRecord& f = record.fields;
  table_->setItem(row, 0, cell(QString::number(row + 1), Qt::AlignRight | Qt::AlignVCenter));
  table_->setItem(row, 1, cell(fromRecordText(f.formula)));
  table_->setItem(row, 2, cell(f.isGas() ? QStringLiteral("gas") : QStringLiteral("condensed")));
  for (int k = 0; k < kRecordNumbers; ++k)
    table_->setItem(
        row, kFirstNumberColumn + k,
        cell(fromRecordText(pelkaro::trim(f.numbers[static_cast<std::size_t>(k)])), Qt::AlignRight | Qt::AlignVCenter));
  // A record is also marked when it lists no faults but recordValues gets no values from its
  // fields. This comes after the cells are made, because item() returns null for an empty cell.
  if (!record.faults.empty() || !recordValues(f)) {
    // A record with faults stands out, and says why.
    for (int c = 0; c < table_->columnCount(); ++c) {
      table_->item(row, c)->setBackground(QColor(0xff, 0xe4, 0xe1));
      table_->item(row, c)->setToolTip(QStringLiteral("This record has faults; they are shown on opening."));
    }
  }
}

void CollectionTab::showRecords(std::optional<std::size_t> select) {
  {
    // Rebuilding the rows changes the selection along the way, and each change would redraw the
    // plot from a half-filled table. The table's signals are therefore held back in this block,
    // and the three calls after it do the handler's work once.
    const QSignalBlocker blocker(table_);
    table_->clearContents();
    table_->setRowCount(static_cast<int>(document_.size()));
    for (std::size_t i = 0; i < document_.size(); ++i) fillRow(static_cast<int>(i), document_.record(i));
    table_->resizeColumnsToContents();
    // With 5 records a request for index 5 falls back to row 0. An empty collection selects
    // nothing, which the plot and the buttons handle as a case of their own.
    const std::size_t row = select && *select < document_.size() ? *select : 0;
    if (document_.size() > 0) table_->selectRow(static_cast<int>(row));
  }
  updateButtons();
  updatePlot();
  emit selectionChanged();
}

std::optional<std::size_t> CollectionTab::selectedRecord() const {
  const auto rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  // Single selection allows one row at most, and the table is not sorted, so the row number is
  // also the record's index in the document.
  return static_cast<std::size_t>(rows.constFirst().row());
}

void CollectionTab::updateButtons() {
  const bool selected = selectedRecord().has_value();
  for (QPushButton* b : {edit_, copy_, delete_}) b->setEnabled(selected);
}

void CollectionTab::updatePlot() {
  const auto record = selectedRecord();
  if (!record) {
    PlotData empty;
    // An empty combo box has the index -1, which would turn into a huge array index as
    // std::size_t; max makes it 0. The same guard is used for a selected record below.
    empty.yLabel = kQuantities[static_cast<std::size_t>(std::max(0, quantity_->currentIndex()))].axisLabel;
    empty.x = niceAxis(kPlotDefaultLow, kPlotDefaultHigh);
    empty.y = niceAxis(0, 1);
    empty.note = document_.size() ? "Select a record to see its curve." : "The collection has no records yet.";
    plot_->setPlot(std::move(empty));
    savePicture_->setEnabled(false);
    return;
  }
  const Quantity q = kQuantities[static_cast<std::size_t>(std::max(0, quantity_->currentIndex()))].quantity;
  // This runs on every keystroke in the range fields, so temperatureValue also gets half-typed
  // texts, such as "2" on the way to "298".
  plot_->setPlot(recordPlot(document_.record(*record).fields, q, temperatureValue(from_->text().toStdString()),
                            temperatureValue(to_->text().toStdString())));
  savePicture_->setEnabled(true);
}

void CollectionTab::addRecord() {
  CollectionRecord start;
  // A new record starts with its first five numbers blank and only T0, the last one, filled in.
  start.numbers = {"", "", "", "", "", "298.15"};
  auto* dialog = new RecordDialog(start, dialogs_, window());
  dialog->setWindowTitle(QStringLiteral("Add record"));
  // open() returns at once, so the dialog cannot live on the stack; it deletes itself after
  // closing. Qt defers that deletion to the event loop, which is why the accepted handler can
  // still read its fields.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    const std::size_t i = document_.add(dialog->fields());
    showRecords(i);
    emit recordsChanged();
  });
  dialog->open();
}

void CollectionTab::editRecord() {
  const auto record = selectedRecord();
  if (!record) return;
  auto* dialog = new RecordDialog(document_.record(*record).fields, dialogs_, window());
  dialog->setWindowTitle(QStringLiteral("Edit record %1").arg(*record + 1));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const std::size_t index = *record;
  connect(dialog, &QDialog::accepted, this, [this, dialog, index] {
    // The record is looked up again by its index once the dialog is accepted, and an index past
    // the end of a collection that has become shorter is dropped.
    if (index >= document_.size()) return;
    // The title needs an update only when bytes changed, while the table is refilled in either
    // case and keeps the edited row selected.
    if (document_.change(index, dialog->fields())) emit recordsChanged();
    showRecords(index);
  });
  dialog->open();
}

void CollectionTab::copyRecord() {
  const auto record = selectedRecord();
  if (!record) return;
  // The copy becomes the selected record: copying row 2 selects row 3.
  showRecords(document_.copy(*record));
  emit recordsChanged();
}

void CollectionTab::deleteRecord() {
  const auto record = selectedRecord();
  if (!record) return;
  // Taken before the removal, as the question names the record by its formula.
  const QString formula = fromRecordText(pelkaro::trim(document_.record(*record).fields.formula));
  if (!dialogs_.confirm(window(), QStringLiteral("Delete record"),
                        QStringLiteral("Delete record %1 (%2) from the collection?").arg(*record + 1).arg(formula)))
    return;
  // Of 5 records, deleting index 1 selects index 1 again, while deleting index 4 leaves 4 records
  // and min(4, 3) selects the new last one. When the only record goes, the index is 0 and
  // showRecords selects nothing.
  document_.remove(*record);
  // The record after the deleted one takes its place in the selection.
  showRecords(std::min(*record, document_.size() > 0 ? document_.size() - 1 : 0));
  emit recordsChanged();
}

void CollectionTab::savePicture() {
  if (!selectedRecord()) return;
  // The picture is made from the data on display, so it has the quantity and the temperature range
  // chosen at the moment.
  const PlotData& plot = plot_->plot();
  UserDialogs::SaveRequest request{QStringLiteral("Save picture"), kPictureFilters, QString(), true};
  const auto chosen = dialogs_.saveFile(window(), request);
  if (!chosen) return;
  const QString path = withFilterExtension(*chosen, kPictureFilters);
  // A name given without an extension gets one here: the dialog has asked
  // about the name typed, so a file of the full name is confirmed here.
  if (path != chosen->path && QFileInfo::exists(path) &&
      !dialogs_.confirm(window(), QStringLiteral("Save picture"),
                        QStringLiteral("%1 exists already. Replace it?").arg(path)))
    return;
  // An empty string means that the picture was written; otherwise the text is the reason shown to
  // the user.
  const QString error = savePlotPicture(plot, path);
  if (!error.isEmpty())
    dialogs_.message(window(), UserDialogs::Severity::Warning, QStringLiteral("Save picture"), error);
}

}  // namespace lumbra::app
