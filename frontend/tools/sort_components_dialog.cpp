#include "frontend/tools/sort_components_dialog.hpp"

#include "frontend/core/file_utils.hpp"
#include "frontend/tools/qt_user_interface.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelkaro::gui {

SortComponentsDialog::SortComponentsDialog(ExchangeFiles& files, UserInterface& ui, QWidget* parent)
    : QDialog(parent), order_(files), ui_(ui) {
  setObjectName(QStringLiteral("SortKomp"));
  setWindowTitle(QStringLiteral("Sort Components"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* heading = new QLabel(QStringLiteral("Choose running order for components"));
  QFont f = heading->font();
  f.setPointSizeF(f.pointSizeF() * 1.2);
  f.setBold(true);
  heading->setFont(f);

  auto* pairs = new QHBoxLayout;
  pairs->addWidget(makePair(SortComponents::Condensed, QStringLiteral("Components in condensed phases")));
  pairs->addWidget(makePair(SortComponents::GasOnly, QStringLiteral("Components only in gaseous compounds")));

  continue_ = new QPushButton(QStringLiteral("Continue"));
  continue_->setObjectName(QStringLiteral("Button7"));
  continue_->setDefault(true);
  abort_ = new QPushButton(QStringLiteral("Abort"));
  abort_->setObjectName(QStringLiteral("Button8"));
  for (auto* b : {continue_, abort_}) b->setMinimumSize(110, 34);
  connect(continue_, &QPushButton::clicked, this, [this] { onContinue(); });
  connect(abort_, &QPushButton::clicked, this, [this] { reject(); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(continue_);
  bottom->addStretch();
  bottom->addWidget(abort_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(pairs);
  layout->addLayout(bottom);
  showLists(SortComponents::Condensed);
  showLists(SortComponents::GasOnly);
}

QWidget* SortComponentsDialog::makePair(SortComponents::Pair pair, const QString& title) {
  auto* box = new QGroupBox(title);
  const int first = pair == SortComponents::Condensed ? 0 : 2;
  for (int i = 0; i < 2; ++i) {
    auto* l = new QListWidget;
    l->setObjectName(QStringLiteral("ListBox%1").arg(first + i + 1));
    l->setMinimumSize(110, 180);
    lists_[first + i] = l;
  }
  arrow_[pair] = new QPushButton(QStringLiteral("----->"));
  keep_[pair] = new QPushButton(QStringLiteral("Keep order"));
  back_[pair] = new QPushButton(QStringLiteral("Back"));
  QListWidget* left = lists_[first];
  connect(left, &QListWidget::currentRowChanged, this, [this, pair](int row) { order_.select(pair, row); });
  connect(arrow_[pair], &QPushButton::clicked, this, [this, pair] {
    order_.moveSelected(pair);
    showLists(pair);
  });
  connect(keep_[pair], &QPushButton::clicked, this, [this, pair] {
    order_.keepOrder(pair);
    showLists(pair);
  });
  connect(back_[pair], &QPushButton::clicked, this, [this, pair] {
    order_.back(pair);
    showLists(pair);
  });
  auto* grid = new QGridLayout(box);
  grid->addWidget(lists_[first], 0, 0);
  grid->addWidget(arrow_[pair], 0, 1, Qt::AlignVCenter);
  grid->addWidget(lists_[first + 1], 0, 2);
  grid->addWidget(keep_[pair], 1, 0);
  grid->addWidget(back_[pair], 1, 2);
  return box;
}

void SortComponentsDialog::showLists(SortComponents::Pair pair) {
  const auto& l = order_.lists(pair);
  const int first = pair == SortComponents::Condensed ? 0 : 2;
  QListWidget* left = lists_[first];
  QListWidget* right = lists_[first + 1];
  const QSignalBlocker blockLeft(left);
  left->clear();
  for (const auto& s : l.left) left->addItem(toQString(s));
  left->setCurrentRow(l.selected);
  right->clear();
  for (const auto& s : l.right) right->addItem(toQString(s));
}

void SortComponentsDialog::onContinue() {
  std::string message;
  try {
    if (!order_.confirm(message)) {
      ui_.ShowMessage(message);
      return;
    }
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return;
  }
  done_ = true;
  accept();
}

void SortComponentsDialog::reject() {
  if (!done_) {
    done_ = true;
    try {
      order_.abort();
    } catch (const FileError& e) {
      ui_.ShowMessage(e.what());
    }
  }
  QDialog::reject();
}

}  // namespace pelkaro::gui
