// The main window's view: the widgets and the model kept in step. Every
// event copies what the user typed into the model's controls (collect),
// runs the model's handler and shows the model again (showModel); the
// windows beside the main window are shown and hidden as the model asks.
// Which widgets there are and where they sit is main_window_layout.cpp.
#include "frontend/app/main_window_view.hpp"

#include "frontend/app/view_helpers.hpp"
#include "frontend/render/canvas_image.hpp"
#include "frontend/tools/sort_components_dialog.hpp"
#include "frontend/tools/widgets.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStatusBar>

#include <functional>

namespace pelkaro::gui {

namespace {

std::size_t signatureOf(const Canvas& canvas) {
  std::size_t h = canvas.ops().size();
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  for (const DrawOp& op : canvas.ops()) {
    mix(static_cast<std::size_t>(op.kind));
    for (int v : {op.x1, op.y1, op.x2, op.y2, op.width, op.fontSize}) mix(static_cast<std::size_t>(v));
    mix(op.colour);
    mix(std::hash<std::string>{}(op.text));
  }
  return h;
}

QString trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

}  // namespace

// ---- Construction ----------------------------------------------------------------

MainWindowView::MainWindowView(QtUserInterface& ui, Environment env)
    : ui_(ui),
      model_(std::make_unique<MainWindow>(ui, std::move(env))),
      creation_(std::make_unique<DataFileCreation>(ui, model_->exchange())) {
  setObjectName(QStringLiteral("Form1"));
  ui_.setHost(this);
  ui_.setDialogParent(this);
  setWindowTitle(QString::fromStdString(model_->controls().Caption));

  buildLayout();

  const auto workDir = [this] { return model_->workDir(); };
  output_ = std::make_unique<OutputWindow>(workDir);
  dataFiles_ = std::make_unique<DataFilesWindow>(ui_, workDir);
  viewfile_ = std::make_unique<ViewfileWindow>(workDir);
  about_ = new AboutDialog(this);

  setKeyboardPaths();
  ui_.setCancelControls(cancel_, [this] { model_->CancelClick(); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });
  resize(1360, 800);
  // The widgets start from the model's state, so that the first handler
  // collects what the model holds (the presets of the "Set" tool ...).
  showModel();
}

MainWindowView::~MainWindowView() {
  ui_.setCancelControls(nullptr, {});
  ui_.setHost(nullptr);
  ui_.setDialogParent(nullptr);
  delete vizIdevo_;
}

void MainWindowView::start() {
  handle([this] { model_->FormCreate(); });
  placeOnScreen(this);
  show();
  handle([this] { model_->FormShow(); });
}

// ---- Events ----------------------------------------------------------------------

void MainWindowView::handle(const std::function<void()>& handler) {
  if (updating_ || inHandler_ || ui_.busy() || closed_) return;
  inHandler_ = true;
  collect();
  try {
    handler();
  } catch (const std::exception& e) {
    // An input/output error that no handler catches ends the running
    // handler with its message; the program goes on.
    ui_.ShowMessage(e.what());
  }
  inHandler_ = false;
  if (!closed_) showModel();
  // A window the user closed during the calculation, answering "Yes" to
  // cancelling it: the run has stopped and its handler has ended, so the
  // window closes now (the main window with its usual close).
  if (QWidget* window = ui_.takeWindowToClose()) window->close();
}

void MainWindowView::collect() {
  MainWindowControls& m = model_->controls();
  for (int i = 1; i <= 4; ++i) {
    Edit& e = i == 1 ? m.LabeledEdit1 : i == 2 ? m.LabeledEdit2 : i == 3 ? m.LabeledEdit3 : m.LabeledEdit4;
    e.Text = toStdString(labeledEdit_[i]->text());
  }
  m.Edit1.Text = toStdString(edit_[1]->text());
  m.Edit2.Text = toStdString(edit_[2]->text());
  m.Edit3.Text = toStdString(edit_[3]->text());
  const auto cellsOf = [](QTableWidget* table, StringGrid& grid, int firstCol) {
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c)
        if (const QTableWidgetItem* item = table->item(r, c))
          if (item->flags() & Qt::ItemIsEditable) grid.setCell(c + firstCol, r + 1, toStdString(item->text()));
  };
  cellsOf(grid1_, m.StringGrid1, 1);
  cellsOf(grid2_, m.StringGrid2, 0);
  cellsOf(grid3_, m.StringGrid3, 0);
  m.ComboBox1.ItemIndex = combo1_->currentIndex();
  m.ComboBox2.ItemIndex = combo2_->currentIndex();
  m.ComboBox3.ItemIndex = combo3_->currentIndex();
  for (int i : {2, 3, 4})
    if (pageControl2_->currentWidget() == sheet_[i]) m.PageControl2ActiveSheet = static_cast<Page>(i);
}

void MainWindowView::onFocusChanged(QWidget* old, QWidget* now) {
  // Leaving a grid for another control of this window; a message box or
  // another window taking the focus is no exit.
  if (!now || now->window() != this) return;
  if (inside(grid1_, old) && !inside(grid1_, now)) handle([this] { model_->StringGrid1Click(); });
  if (inside(grid2_, old) && !inside(grid2_, now)) handle([this] { model_->StringGrid2Exit(); });
  if (inside(grid3_, old) && !inside(grid3_, now)) handle([this] { model_->StringGrid3Exit(); });
}

void MainWindowView::saveGraph() {
  if (!model_->graphShown()) {
    ui_.ShowMessage(kNoGraphToSave);
    return;
  }
  const auto chosen =
      ui_.SaveDialog({"SaveDialog2", "", "JPEG-File|*.jpg|PNG-File|*.png|SVG-File|*.svg|BMP-File|*.bmp", ".jpg", true});
  if (!chosen) return;
  // The format of the name's extension; a name without one gets ".jpg", and
  // one whose extension names no picture format is written as JPEG.
  const std::string path = withDefaultExtension(*chosen, ".jpg").string();
  const std::string error = render::saveCanvas(model_->controls().Image1, path,
                                               render::formatForFile(path).value_or(render::ImageFormat::Jpeg));
  if (!error.empty()) ui_.ShowMessage(error);
}

// The caption of a tab page as the model names it, with its mnemonic: the
// temperature input (whichever of its pages comes first) and the special
// calculations.
QString MainWindowView::tabCaption(int sheet) const {
  const MainWindowControls& m = model_->controls();
  const TabSheet* sheets[6] = {nullptr, &m.Sheet1, &m.Sheet2, &m.Sheet3, &m.Sheet4, &m.Sheet5};
  const QString caption = QString::fromStdString(sheets[sheet]->Caption).trimmed();
  if (sheet == 2 || (sheet == 3 && !m.Sheet2.Visible)) return withMnemonic(caption, QLatin1Char('m'));
  if (sheet == 1 || sheet == 5) return withMnemonic(caption, QLatin1Char('u'));
  return caption;
}
// ---- Showing the model -------------------------------------------------------------

void MainWindowView::showGrid(QTableWidget* table, const StringGrid& grid, bool rowNumbersInHeader) {
  const QSignalBlocker blocker(table);
  const int firstCol = rowNumbersInHeader ? 1 : 0;
  const int cols = grid.colCount() - firstCol;
  const int rows = grid.rowCount() - 1;
  if (table->columnCount() != cols) table->setColumnCount(cols);
  if (table->rowCount() != rows) table->setRowCount(rows);
  QStringList titles;
  for (int c = 0; c < cols; ++c) titles << trimmed(grid.cell(c + firstCol, 0));
  table->setHorizontalHeaderLabels(titles);
  if (!rowNumbersInHeader) {
    // One row of input: the grid is exactly as high as its title and row.
    const int h =
        table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + 2 * table->frameWidth();
    if (table->height() != h) table->setFixedHeight(h);
  } else {
    QStringList numbers;
    for (int r = 1; r <= rows; ++r) numbers << trimmed(grid.cell(0, r));
    table->setVerticalHeaderLabels(numbers);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int modelCol = c + firstCol;
      // The element grid takes input in its amount column only.
      const bool editable = !rowNumbersInHeader || modelCol == 2;
      QString text = QString::fromStdString(grid.cell(modelCol, r + 1));
      if (!editable) text = text.trimmed();
      QTableWidgetItem* item = table->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        table->setItem(r, c, item);
      }
      if (item->text() != text) item->setText(text);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (editable) flags |= Qt::ItemIsEditable;
      if (item->flags() != flags) item->setFlags(flags);
      const Qt::Alignment align =
          rowNumbersInHeader && modelCol == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
      if (item->textAlignment() != static_cast<int>(align)) item->setTextAlignment(align);
      if (!editable && rowNumbersInHeader) item->setForeground(QColor(0x44, 0x4b, 0x55));
    }
  }
}

void MainWindowView::showSheets() {
  const MainWindowControls& m = model_->controls();
  const TabSheet* sheets[6] = {nullptr, &m.Sheet1, &m.Sheet2, &m.Sheet3, &m.Sheet4, &m.Sheet5};
  for (int i = 1; i <= 5; ++i) {
    QTabWidget* pages = (i == 1 || i == 5) ? pageControl1_ : pageControl2_;
    const int index = pages->indexOf(sheet_[i]);
    pages->setTabText(index, tabCaption(i));
    pages->setTabVisible(index, sheets[i]->Visible);
    // A special-calculation page that appears comes to the front.
    if (pages == pageControl1_ && sheets[i]->Visible && !sheetShown_[static_cast<std::size_t>(i)])
      pages->setCurrentIndex(index);
    sheetShown_[static_cast<std::size_t>(i)] = sheets[i]->Visible;
  }
  const int front = pageControl2_->indexOf(sheet_[static_cast<int>(m.PageControl2ActiveSheet)]);
  if (front >= 0 && pageControl2_->isTabVisible(front)) pageControl2_->setCurrentIndex(front);
  pageControl1_->setVisible(m.Sheet1.Visible || m.Sheet5.Visible);
}

void MainWindowView::showModel() {
  updating_ = true;
  const MainWindowControls& m = model_->controls();
  setWindowTitle(QString::fromStdString(m.Caption));
  const Label* labels[10] = {nullptr,   &m.Label1, &m.Label2, &m.Label3, &m.Label4,
                             &m.Label5, &m.Label6, &m.Label7, &m.Label8, &m.Label9};
  for (int i = 1; i <= 9; ++i) {
    if (i != 5 && i != 9) label_[i]->setText(QString::fromStdString(labels[i]->Caption));
    label_[i]->setVisible(labels[i]->Visible);
  }

  showGrid(grid1_, m.StringGrid1, true);
  showGrid(grid2_, m.StringGrid2, false);
  showGrid(grid3_, m.StringGrid3, false);
  showChoices();
  showFields();
  showSheets();
  showProgressAndGraph();

  if (!m.FocusedControl.empty()) {
    if (auto* w = findChild<QWidget*>(QString::fromStdString(m.FocusedControl))) w->setFocus(Qt::OtherFocusReason);
    model_->controls().FocusedControl.clear();
  }
  busyLabel_->setText(!ui_.busy()                 ? QString()
                      : model_->cancelRequested() ? QStringLiteral("Cancelling …")
                                                  : QStringLiteral("Calculating … (Esc cancels)"));
  cancel_->setVisible(ui_.busy());
  updating_ = false;
}

void MainWindowView::showChoices() {
  const MainWindowControls& m = model_->controls();
  checkOnly(radio1_, m.RadioGroup1.ItemIndex);
  checkOnly(radio2_, m.RadioGroup2.ItemIndex);
  checkOnly(radio3_, m.RadioGroup3.ItemIndex);

  const MainWindow::EnabledControls enabled = model_->enabledControls();
  const CheckBox* boxes[11] = {nullptr,      &m.CheckBox1, &m.CheckBox2, &m.CheckBox3, &m.CheckBox4, &m.CheckBox5,
                               &m.CheckBox6, &m.CheckBox7, &m.CheckBox8, &m.CheckBox9, &m.CheckBox10};
  for (int i = 1; i <= 10; ++i) {
    if (!check_[i]) continue;
    const QSignalBlocker blocker(check_[i]);
    check_[i]->setText(QString::fromStdString(boxes[i]->Caption));
    check_[i]->setChecked(boxes[i]->Checked);
    check_[i]->setVisible(boxes[i]->Visible);
    check_[i]->setEnabled(enabled.checkBox(static_cast<Box>(i)));
  }
  for (int i = 0; i < 4; ++i)
    if (QAbstractButton* b = radio3_->button(i)) b->setEnabled(enabled.RadioGroup3Items[i]);
}

void MainWindowView::showFields() {
  const MainWindowControls& m = model_->controls();
  const MainWindow::EnabledControls enabled = model_->enabledControls();
  labeledEdit_[1]->setEnabled(enabled.LabeledEdit1);
  labeledEdit_[2]->setEnabled(enabled.LabeledEdit2);
  labeledEdit_[3]->setEnabled(enabled.LabeledEdit3);
  labeledEdit_[4]->setEnabled(enabled.LabeledEdit4);
  // A field that does not apply greys out with its label, whose mnemonic then
  // does nothing.
  for (int i = 1; i <= 4; ++i) editLabel_[i]->setEnabled(labeledEdit_[i]->isEnabled());
  setTextIfChanged(labeledEdit_[1], m.LabeledEdit1.Text);
  setTextIfChanged(labeledEdit_[2], m.LabeledEdit2.Text);
  setTextIfChanged(labeledEdit_[3], m.LabeledEdit3.Text);
  setTextIfChanged(labeledEdit_[4], m.LabeledEdit4.Text);
  setTextIfChanged(edit_[1], m.Edit1.Text);
  setTextIfChanged(edit_[2], m.Edit2.Text);
  setTextIfChanged(edit_[3], m.Edit3.Text);
  setItems(combo1_, m.ComboBox1.Items, m.ComboBox1.ItemIndex);
  setItems(combo2_, m.ComboBox2.Items, m.ComboBox2.ItemIndex);
  setItems(combo3_, m.ComboBox3.Items, m.ComboBox3.ItemIndex);
}

void MainWindowView::showProgressAndGraph() {
  const MainWindowControls& m = model_->controls();
  progress1_->setVisible(m.ProgressBar1.Visible);
  progress1_->setRange(0, std::max(1, m.ProgressBar1.Max));
  progress1_->setValue(m.ProgressBar1.Position);
  progress2_->setVisible(m.ProgressBar2.Visible);
  progress2_->setRange(0, std::max(1, m.ProgressBar2.Max));
  progress2_->setValue(m.ProgressBar2.Position);

  // Until a graph is drawn the area shows a hint instead of an empty frame.
  const bool graphShown = model_->graphShown();
  const std::size_t signature = graphShown ? signatureOf(m.Image1) : 0;
  if (!graphSignature_ || signature != *graphSignature_) {
    graph_->setImage(graphShown ? render::renderCanvas(m.Image1) : QImage());
    graphSignature_ = signature;
  }
}

// ---- Windows ----------------------------------------------------------------------

void MainWindowView::showWindow(WindowId window) {
  switch (window) {
    case WindowId::Main:
      show();
      break;
    case WindowId::Output:
      output_->showFile();
      break;
    case WindowId::DataFiles:
      dataFiles_->showFile();
      break;
    case WindowId::FileViewer:
      viewfile_->showFile();
      break;
    case WindowId::About:
      about_->showCentred();
      break;
    case WindowId::VizIdevo:
      if (!vizIdevo_) vizIdevo_ = new VizIdevoWindow(ui_, [this] { closeVizIdevo(); });
      if (!vizIdevo_->isVisible()) placeOnScreen(vizIdevo_, this);
      vizIdevo_->show();
      vizIdevo_->raise();
      vizIdevo_->activateWindow();
      break;
    case WindowId::SortComponents:
      // Data file creation waits for this window: it runs modal here and
      // returns when "Continue" or "Abort" has released it.
      if (SortComponents* order = creation_->SortKomp()) {
        SortComponentsDialog dialog(*order, this);
        dialog.exec();
      }
      break;
  }
}

void MainWindowView::hideWindow(WindowId window) {
  switch (window) {
    case WindowId::Main:
      close();
      break;
    case WindowId::Output:
      output_->hide();
      break;
    case WindowId::DataFiles:
      dataFiles_->hide();
      break;
    case WindowId::FileViewer:
      viewfile_->hide();
      break;
    case WindowId::About:
      about_->hide();
      break;
    case WindowId::VizIdevo:
      if (vizIdevo_) vizIdevo_->close();
      break;
    case WindowId::SortComponents:
      break;  // the dialog closes itself when its model releases it
  }
}

void MainWindowView::refresh() {
  if (!closed_) showModel();
}

void MainWindowView::closeVizIdevo() {
  if (!vizIdevo_) return;
  vizIdevo_->hide();
  vizIdevo_->deleteLater();
  vizIdevo_ = nullptr;
  model_->vizIdevoClosed();
}

void MainWindowView::createDataFile() { creation_->Button7Click(model_->elementTablePath()); }

void MainWindowView::closeEvent(QCloseEvent* event) {
  if (ui_.busy()) {
    event->ignore();
    return;
  }
  if (!closed_) {
    closed_ = true;
    if (vizIdevo_) {
      delete vizIdevo_;
      vizIdevo_ = nullptr;
    }
    output_->hide();
    dataFiles_->hide();
    viewfile_->hide();
    about_->hide();
    model_->FormClose();
  }
  event->accept();
}

}  // namespace pelkaro::gui
