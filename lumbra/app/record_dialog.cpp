/*
 * Fills a form from a record and hands the typed texts back as a new CollectionRecord, leaving the
 * record passed in as it was. The constructor builds the widgets, fields() reads them, and
 * accept() checks that result before it lets the dialog close. A caller therefore takes fields()
 * once the dialog has been accepted.
 */
#include "lumbra/app/record_dialog.hpp"

#include "lumbra/app/collection_document.hpp"
#include "lumbra/app/qt_text.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumbra::app {

namespace {

// The labels of the six numbers with their mnemonics (Alt+H, Alt+S, ...).
constexpr std::array<const char*, kRecordNumbers> kNumberLabels = {
    "&H (kcal/mol):",           "&S (cal/(mol K)):",   "&a (cal/(mol K)):",
    "&b (1e-3 cal/(mol K^2)):", "&c (1e5 cal K/mol):", "&T0 (K):"};

}  // namespace

// The box for the kind has two entries and cannot show the original byte, so startKind_ keeps it
// for fields().
RecordDialog::RecordDialog(const CollectionRecord& start, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), startKind_(start.kind) {
  setObjectName(QStringLiteral("RecordDialog"));
  auto* form = new QFormLayout;
  // The widgets start without a parent; the QVBoxLayout built on `this` gives them to the dialog,
  // which deletes them.
  formula_ = new QLineEdit(fromRecordText(start.formula));
  formula_->setObjectName(QStringLiteral("formula"));
  formula_->setToolTip(QStringLiteral("1 to 20 characters, beginning with an element symbol: CuCl, Cu3Cl3, CuCl(l)"));
  auto* formulaLabel = new QLabel(QStringLiteral("&Formula:"));
  formulaLabel->setBuddy(formula_);
  form->addRow(formulaLabel, formula_);

  kind_ = new QComboBox;
  kind_->setObjectName(QStringLiteral("kind"));
  kind_->addItems({QStringLiteral("gas species"), QStringLiteral("condensed phase")});
  // The order of the entries counts: fields() reads index 1 as condensed.
  kind_->setCurrentIndex(start.isGas() ? 0 : 1);
  auto* kindLabel = new QLabel(QStringLiteral("&Kind:"));
  kindLabel->setBuddy(kind_);
  form->addRow(kindLabel, kind_);

  for (int i = 0; i < kRecordNumbers; ++i) {
    const auto k = static_cast<std::size_t>(i);
    numbers_[k] = new QLineEdit(fromRecordText(start.numbers[k]));
    // Object names count from 1, while numbers_ and fieldAt count from 0.
    numbers_[k]->setObjectName(QStringLiteral("number%1").arg(i + 1));
    auto* label = new QLabel(QString::fromUtf8(kNumberLabels[k]));
    label->setBuddy(numbers_[k]);
    form->addRow(label, numbers_[k]);
  }
  auto* note =
      new QLabel(QStringLiteral("Cp = a + b 1e-3 T + c 1e5 T^-2; numbers of at most 10 characters, "
                                "with a point or a comma."));
  note->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &RecordDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &RecordDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(buttons);
  setMinimumWidth(420);
  formula_->setFocus();
}

CollectionRecord RecordDialog::fields() const {
  CollectionRecord r;
  r.formula = toRecordText(formula_->text());
  r.kind = kindByte(kind_->currentIndex() == 1, startKind_);
  for (std::size_t k = 0; k < numbers_.size(); ++k) r.numbers[k] = toRecordText(numbers_[k]->text());
  return r;
}

// An index outside the numbers gives the formula, so the result is a usable field whatever the
// argument.
QLineEdit* RecordDialog::fieldAt(int field) const {
  if (field < 0 || field >= kRecordNumbers) return formula_;
  return numbers_[static_cast<std::size_t>(field)];
}

void RecordDialog::accept() {
  // The check stops at the first problem, so a user with several faults meets them one OK at a
  // time.
  if (const auto problem = checkRecordFields(fields())) {
    dialogs_.message(this, UserDialogs::Severity::Warning, windowTitle(), qt(*problem));
    // When fieldOfMessage finds no field, -1 sends the focus to the formula.
    QLineEdit* bad = fieldAt(fieldOfMessage(*problem).value_or(-1));
    bad->setFocus();
    bad->selectAll();
    return;
  }
  QDialog::accept();
}

}  // namespace lumbra::app
