// The window "Sort Components": the user fixes the running order of the
// components of a data file being created (see SortComponents). It stays on
// top of the other windows; closing it acts as "Abort".
#pragma once

#include "frontend/core/user_interface.hpp"
#include "frontend/tools/sort_components.hpp"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace pelkaro::gui {

class SortComponentsDialog : public QDialog {
 public:
  SortComponentsDialog(ExchangeFiles& files, UserInterface& ui, QWidget* parent = nullptr);

  const SortComponents& order() const { return order_; }
  QListWidget* list(int number) const { return lists_[number - 1]; }  // 1..4
  QPushButton* arrowButton(SortComponents::Pair p) const { return arrow_[p]; }
  QPushButton* keepOrderButton(SortComponents::Pair p) const { return keep_[p]; }
  QPushButton* backButton(SortComponents::Pair p) const { return back_[p]; }
  QPushButton* continueButton() const { return continue_; }
  QPushButton* abortButton() const { return abort_; }

  void reject() override;  // "Abort", Escape and the close button

 private:
  QWidget* makePair(SortComponents::Pair pair, const QString& title);
  void showLists(SortComponents::Pair pair);  // the model's lists into the widgets
  void onContinue();

  SortComponents order_;
  UserInterface& ui_;
  QListWidget* lists_[4] = {};
  QPushButton* arrow_[2] = {};
  QPushButton* keep_[2] = {};
  QPushButton* back_[2] = {};
  QPushButton* continue_ = nullptr;
  QPushButton* abort_ = nullptr;
  bool done_ = false;
};

}  // namespace pelkaro::gui
