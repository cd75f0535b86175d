// The window "Sort Components": a thin Qt view over the core model
// pelkaro::SortComponents, with which the user fixes the running order of
// the components of a data file being created. It stays on top of the
// other windows; closing it acts as "Abort". The model releases the window
// ("Continue" or "Abort"), after which the dialog closes and no longer
// touches the model.
#pragma once

#include "frontend/core/datafile/sort_components.hpp"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace pelkaro::gui {

class SortComponentsDialog : public QDialog {
 public:
  explicit SortComponentsDialog(SortComponents& model, QWidget* parent = nullptr);

  QListWidget* list(int number) const { return lists_[number - 1]; }  // ListBox1..ListBox4
  QPushButton* moveButton(SortComponents::Pair p) const { return move_[index(p)]; }
  QPushButton* keepOrderButton(SortComponents::Pair p) const { return keep_[index(p)]; }
  QPushButton* backButton(SortComponents::Pair p) const { return back_[index(p)]; }
  QPushButton* continueButton() const { return continue_; }
  QPushButton* abortButton() const { return abort_; }

  // Shows the model's four lists.
  void showModel();
  // Closes the dialog once the model has released the window; `result` is
  // what exec() returns (Accepted after "Continue").
  void released(int result = Rejected);

  void reject() override;  // Escape and the title-bar close button: "Abort"

 private:
  static int index(SortComponents::Pair p) { return p == SortComponents::Pair::Condensed ? 0 : 1; }
  QWidget* makePair(SortComponents::Pair pair);
  // Copies the selections into the model, runs a handler and shows the
  // model again (unless the handler released the window).
  void handle(const std::function<void()>& handler, int resultIfReleased = Rejected);

  SortComponents& model_;
  bool updating_ = false;
  bool released_ = false;
  QListWidget* lists_[4] = {};
  QPushButton* move_[2] = {};
  QPushButton* keep_[2] = {};
  QPushButton* back_[2] = {};
  QPushButton* continue_ = nullptr;
  QPushButton* abort_ = nullptr;
};

}  // namespace pelkaro::gui
