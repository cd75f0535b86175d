/*
 * Shows the sort model in four list widgets and passes the button clicks on to it. Every click
 * goes through handle, which copies the current rows into the model, runs the model's handler and
 * then either closes the dialog or refills the lists from the model. Two flags guard this cycle:
 * updating_ while the widgets are being filled, and released_ once the dialog has been closed.
 */
#include "frontend/tools/sort_components_dialog.hpp"

#include "frontend/tools/widgets.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pelkaro::gui {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

SortComponentsDialog::SortComponentsDialog(SortComponents& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("SortKomp"));
  setWindowTitle(text(sort_texts::kCaption));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setStyleSheet(QStringLiteral("QDialog#SortKomp { background: rgb(255, 255, 193); }"));

  auto* heading = new QLabel(text(sort_texts::kHeading));
  QFont f = heading->font();
  f.setPointSizeF(f.pointSizeF() * 1.2);
  f.setBold(true);
  heading->setFont(f);

  auto* pairs = new QHBoxLayout;
  pairs->addWidget(makePair(SortComponents::Pair::Condensed));
  pairs->addWidget(makePair(SortComponents::Pair::Gas));

  // Mnemonics: Alt+C continues, Alt+A aborts.
  continue_ = new QPushButton(QStringLiteral("&") + text(sort_texts::kContinue));
  continue_->setObjectName(QStringLiteral("Button7"));
  continue_->setDefault(true);
  abort_ = new QPushButton(QStringLiteral("&") + text(sort_texts::kAbort));
  abort_->setObjectName(QStringLiteral("Button8"));
  for (auto* b : {continue_, abort_}) b->setMinimumSize(110, 34);
  // Accepted is used only if the model reports itself released after ContinueClick; otherwise the
  // dialog stays open and shows the model again.
  connect(continue_, &QPushButton::clicked, this, [this] { handle([this] { model_.ContinueClick(); }, Accepted); });
  connect(abort_, &QPushButton::clicked, this, [this] { handle([this] { model_.AbortClick(); }); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(continue_);
  bottom->addStretch();
  bottom->addWidget(abort_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(pairs);
  layout->addLayout(bottom);
  // Comes last, since it fills the four list widgets that makePair has created.
  showModel();
}

QWidget* SortComponentsDialog::makePair(SortComponents::Pair pair) {
  const int p = index(pair);
  auto* box = new QGroupBox(text(p == 0 ? sort_texts::kCondensedTitle : sort_texts::kGasTitle));
  for (int i = 0; i < 2; ++i) {
    auto* l = new QListWidget;
    // Pair index 0 gives ListBox1 and ListBox2 in slots 0 and 1, index 1 gives ListBox3 and
    // ListBox4 in slots 2 and 3. The arrays in handle and showModel rely on this order.
    l->setObjectName(QStringLiteral("ListBox%1").arg(2 * p + i + 1));
    l->setMinimumSize(110, 180);
    lists_[2 * p + i] = l;
  }
  move_[p] = new QPushButton(text(sort_texts::kMove));
  keep_[p] = new QPushButton(text(sort_texts::kKeepOrder));
  back_[p] = new QPushButton(text(sort_texts::kBack));
  // The pair is captured by value, because makePair has long returned when the click arrives.
  connect(move_[p], &QPushButton::clicked, this, [this, pair] { handle([this, pair] { model_.MoveClick(pair); }); });
  connect(keep_[p], &QPushButton::clicked, this,
          [this, pair] { handle([this, pair] { model_.KeepOrderClick(pair); }); });
  connect(back_[p], &QPushButton::clicked, this, [this, pair] { handle([this, pair] { model_.BackClick(pair); }); });
  auto* grid = new QGridLayout(box);
  grid->addWidget(lists_[2 * p], 0, 0);
  grid->addWidget(move_[p], 0, 1, Qt::AlignVCenter);
  grid->addWidget(lists_[2 * p + 1], 0, 2);
  grid->addWidget(keep_[p], 1, 0);
  grid->addWidget(back_[p], 1, 2);
  return box;
}

void SortComponentsDialog::handle(const std::function<void()>& handler, int resultIfReleased) {
  if (updating_ || released_) return;
  SortComponents::List* lists[4] = {&model_.ListBox1, &model_.ListBox2, &model_.ListBox3, &model_.ListBox4};
  // The row the user picked is known only to the widget until now, so it must reach the model
  // before the handler runs. A list without a current row gives -1.
  for (int i = 0; i < 4; ++i) lists[i]->ItemIndex = lists_[i]->currentRow();
  handler();
  if (model_.Released())
    released(resultIfReleased);
  else
    showModel();
}

void SortComponentsDialog::showModel() {
  if (released_) return;
  // While this is set, handle returns at once, so a signal from a half-filled list cannot copy its
  // row back into the model.
  updating_ = true;
  const SortComponents::List* lists[4] = {&model_.ListBox1, &model_.ListBox2, &model_.ListBox3, &model_.ListBox4};
  for (int i = 0; i < 4; ++i) {
    // The entries go in before the row is set, as a row must exist to become current; an ItemIndex
    // of -1 leaves none current.
    setItems(lists_[i], lists[i]->Items);
    lists_[i]->setCurrentRow(lists[i]->ItemIndex);
  }
  updating_ = false;
}

void SortComponentsDialog::released(int result) {
  if (released_) return;
  // Set before done(), so that anything done() triggers finds the dialog already released and
  // cannot close it a second time.
  released_ = true;
  QDialog::done(result);
}

// Escape and the window's close button arrive here. The model is told first, then the dialog
// closes; after a release by a button the guard keeps FormClose from being called as well.
void SortComponentsDialog::reject() {
  if (released_) return;
  model_.FormClose();  // as "Abort": releases the window
  released(Rejected);
}

}  // namespace pelkaro::gui
