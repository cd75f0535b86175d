// The dialog of Record > Add and Record > Edit: the formula, the kind (gas
// species or condensed phase) and the six numbers of a record. OK checks
// the fields (checkRecordFields); a field that cannot be stored is named in
// a message and gets the focus, and the dialog stays open.
#pragma once

#include "lumbra/app/user_dialogs.hpp"
#include "lumbra/core/collection.hpp"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <array>

namespace lumbra::app {

class RecordDialog : public QDialog {
  Q_OBJECT
 public:
  // `start`: the record edited, or the fields a new record starts with.
  RecordDialog(const CollectionRecord& start, UserDialogs& dialogs, QWidget* parent);

  // The fields as typed, with the kind byte of the record kept for a
  // condensed phase (kindByte).
  CollectionRecord fields() const;

  void accept() override;

 private:
  QLineEdit* fieldAt(int field) const;  // -1 the formula, 0 to 5 the numbers

  UserDialogs& dialogs_;
  std::uint8_t startKind_ = 0;
  QLineEdit* formula_ = nullptr;
  QComboBox* kind_ = nullptr;
  std::array<QLineEdit*, kRecordNumbers> numbers_{};
};

}  // namespace lumbra::app
