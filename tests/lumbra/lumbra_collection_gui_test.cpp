// The Collection tab driven as a user does: open, edit, copy, delete and
// add records, save, and the questions about unsaved changes. The bytes of
// the files written are compared with those read.
#include "lumbra/app/record_dialog.hpp"
#include "lumbra_gui_support.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace lumbra::app::test {
namespace {

// Drives the main window's Collection tab through its real widgets, while the scripted dialogs of
// the base fixture answer questions from queues filled beforehand. A test opens a file, changes
// records through buttons, shortcuts or the record dialog, then checks the table, the window
// title, the document and the bytes on disk. Since the dialogs answer at once, an answer has to be
// queued before the action that asks for it. Records are found in the saved bytes by offset:
// record r, counted from 0, starts at r * 239.
constexpr std::size_t kRecord = 239;
constexpr std::size_t kNumberField = 11;  // length byte and 10 characters
// Offset within a record. Number i, counted from 0, starts at 22 + i * 11, so the third is at 44
// and the sixth ends before 88. The dialog's field names count from 1: number1 is the one at 22.
constexpr std::size_t kFirstNumber = 22;

struct CollectionGui : LumbraWindowFixture {
  QTableWidget* Records() { return W<QTableWidget>("records"); }

  // The record dialog that is open over the window.
  RecordDialog* OpenDialog() {
    // A dialog closed earlier may still be a child of the window, so visibility decides which one
    // is meant.
    for (RecordDialog* d : window->findChildren<RecordDialog*>())
      if (d->isVisible()) return d;
    // Throwing ends the test here; the callers use the result without a null check.
    throw MissingWidget("no record dialog is open");
  }
  // Rows count from 0, so row 1 is record 2. The click has to return while the dialog is still
  // open, because the dialog is looked up afterwards and handed to the test to fill in.
  RecordDialog* EditRow(int row) {
    Records()->selectRow(row);
    Click(W<QPushButton>("edit"));
    RecordDialog* d = OpenDialog();
    EXPECT_EQ(d->parentWidget(), window.get());
    // The application's focus widget belongs to the active window, so a check of the focus inside
    // the dialog needs it to be active.
    Activate(d);
    return d;
  }
  static void Ok(RecordDialog* d) { Click(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)); }
  static QLineEdit* Field(RecordDialog* d, const char* name) { return Find<QLineEdit>(d, name); }
  std::string Title() const { return window->windowTitle().toStdString(); }
};

TEST_F(CollectionGui, AnEditedRecordIsSavedWithOnlyItsFieldChanged) {
  // Read before the window touches the file, so that the later comparison would notice a write to
  // it.
  const std::string original = ReadAll(ExampleCollection());
  Open(ExampleCollection());
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_EQ(Title(), "lumbra - zn-s-ar.rec");
  // Seven records of 239 bytes give 1673 bytes and seven rows.
  ASSERT_EQ(Records()->rowCount(), static_cast<int>(original.size() / kRecord));
  EXPECT_EQ(Records()->item(1, 1)->text(), QStringLiteral("S"));

  RecordDialog* d = EditRow(1);
  Field(d, "number1")->setText(QStringLiteral("-12.5"));
  Ok(d);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(Title(), "lumbra - zn-s-ar.rec*");
  EXPECT_EQ(Records()->item(1, 3)->text(), QStringLiteral("-12.5"));

  // Queued first: the menu entry runs the save dialog at once, and an empty queue fails the test.
  dialogs.answerSave(temp / "edited.rec");
  TriggerMenu(window.get(), QStringLiteral("File"), QStringLiteral("Save as..."));
  EXPECT_EQ(Title(), "lumbra - edited.rec");
  EXPECT_EQ(ReadAll(ExampleCollection()), original) << "the file opened is left alone";
  const std::string saved = ReadAll(temp / "edited.rec");
  ASSERT_EQ(saved.size(), original.size());
  // The field H of record 2 covers bytes 239 + 22 = 261 up to, but not including, 272.
  const std::size_t from = kRecord + kFirstNumber, to = from + kNumberField;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (i >= from && i < to) continue;
    // Stops at the first wrong byte instead of reporting each byte of a shifted file.
    ASSERT_EQ(saved[i], original[i]) << "byte " << i << " outside the field H";
  }
  // The length byte 5 and the five characters of the text. The other five bytes of the field are
  // left unchecked.
  EXPECT_EQ(saved.substr(from, 6), std::string("\x05-12.5", 6));
}

TEST_F(CollectionGui, SaveWritesTheOpenedFileAndTheTitleLosesItsMark) {
  // This test saves over the file it opened, so it works on a copy and the example stays as it is
  // for the other tests.
  fs::copy_file(ExampleCollection(), temp / "mine.rec");
  Open(temp / "mine.rec");
  Records()->selectRow(2);
  QTest::keyClick(Records(), Qt::Key_D, Qt::ControlModifier);  // Record > Copy
  EXPECT_EQ(Title(), "lumbra - mine.rec*");
  // No save answer is queued, so a file dialog here would fail the test: Save has to write to the
  // opened path without asking.
  QTest::keyClick(Records(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Title(), "lumbra - mine.rec");
  const std::string original = ReadAll(ExampleCollection()), saved = ReadAll(temp / "mine.rec");
  ASSERT_EQ(saved.size(), original.size() + kRecord);
  // The copy of record 3 follows it; the rest keeps its place.
  EXPECT_EQ(saved.substr(0, 3 * kRecord), original.substr(0, 3 * kRecord));
  // Record 3 is at 478 in the original; its copy starts at 717, where record 4 used to be, and
  // moves the later records on by 239 bytes.
  EXPECT_EQ(saved.substr(3 * kRecord, kRecord), original.substr(2 * kRecord, kRecord));
  EXPECT_EQ(saved.substr(4 * kRecord), original.substr(3 * kRecord));
}

// A field that cannot be stored is named, gets the focus, and nothing of the
// collection changes.
TEST_F(CollectionGui, ABadFieldIsNamedFocusedAndChangesNothing) {
  struct Case {
    const char* field;
    const char* text;
    const char* named;
  };
  // The refusals differ in kind: 1.23456789012 is a number but has 13 characters where the field
  // holds 10, and a T0 of 0 is a number refused for its value.
  const Case cases[] = {
      {"number1", "12,3,4", "H (kcal/mol):"}, {"number3", "abc", "a:"},
      {"number5", "1.23456789012", "c:"},     {"number6", "0", "T0 (K):"},
      {"formula", "cucl", "Formula:"},
  };
  Open(ExampleCollection());
  const std::string before = collectionBytes(window->document().collection());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    RecordDialog* d = EditRow(0);
    QLineEdit* field = Field(d, c.field);
    field->setText(QString::fromUtf8(c.text));
    // Drops the open dialog and the messages of earlier cases, so that the count and the front
    // entry below belong to this case.
    dialogs.asked.clear();
    Ok(d);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    // rfind with position 0 matches at the start alone, so the message has to begin with the
    // field's label.
    EXPECT_EQ(dialogs.messages().front().rfind(c.named, 0), 0u) << dialogs.messages().front();
    EXPECT_EQ(dialogs.asked.front().parent, d) << "the message opens over the dialog";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    // The refused dialog is still open. It has to go before the next case, where OpenDialog takes
    // the first visible one.
    d->reject();
    QApplication::processEvents();
    EXPECT_EQ(collectionBytes(window->document().collection()), before);
    EXPECT_FALSE(window->document().modified());
  }
}

TEST_F(CollectionGui, CopyDeleteAndAddWithButtonsAndKeys) {
  Open(ExampleCollection());
  // Removes the entry of the open dialog, so that asked[0] and asked[1] are the two delete
  // questions.
  dialogs.asked.clear();
  const int rows = Records()->rowCount();
  // A string of its own, to compare with after the collection has changed.
  const std::string third = window->document().record(2).bytes;
  Records()->selectRow(2);
  Click(W<QPushButton>("copy"));
  ASSERT_EQ(Records()->rowCount(), rows + 1);
  EXPECT_EQ(window->document().record(3).bytes, third);
  EXPECT_EQ(Records()->currentRow(), 3) << "the copy is selected";

  // Delete asks first; No keeps the record.
  dialogs.confirmAnswers = {false, true};
  Records()->setFocus();
  QTest::keyClick(Records(), Qt::Key_Delete);
  ASSERT_EQ(Records()->rowCount(), rows + 1);
  Click(W<QPushButton>("delete"));
  ASSERT_EQ(Records()->rowCount(), rows);
  ASSERT_EQ(dialogs.asked.size(), 2u);
  // The question counts from 1, so the copy in row 3 is record 4.
  EXPECT_NE(dialogs.asked[1].text.find("record 4"), std::string::npos) << dialogs.asked[1].text;
  EXPECT_EQ(dialogs.asked[1].parent, window.get());

  Click(W<QPushButton>("add"));
  RecordDialog* d = OpenDialog();
  // In the order number1 to number6; "-0.5" goes into number5, which is numbers[4] below.
  const char* values[] = {"-32.8", "16.5", "12.1", "0.9", "-0.5", "298.15"};
  Field(d, "formula")->setText(QStringLiteral("CuCl(l)"));
  Find<QComboBox>(d, "kind")->setCurrentIndex(1);
  for (int i = 0; i < 6; ++i) Field(d, ("number" + std::to_string(i + 1)).c_str())->setText(values[i]);
  Ok(d);
  ASSERT_EQ(Records()->rowCount(), rows + 1);
  // A new record goes to the end, so its index is the old row count.
  const StoredRecord& added = window->document().record(static_cast<std::size_t>(rows));
  EXPECT_EQ(added.fields.formula, "CuCl(l)");
  EXPECT_FALSE(added.fields.isGas());
  EXPECT_EQ(added.fields.numbers[4], "-0.5");
  EXPECT_EQ(added.bytes.size(), kRecord);
  EXPECT_EQ(Records()->item(rows, 2)->text(), QStringLiteral("condensed"));
}

// A collection with a number that is no number and a cut-off end: one
// message names both, the collection opens, and saving writes back every
// byte that was read.
TEST_F(CollectionGui, AFaultyCollectionOpensAndIsWrittenBackWhole) {
  std::string bytes = ReadAll(ExampleCollection()).substr(0, 2 * kRecord);
  // The third number of record 2 starts at 239 + 22 + 22 = 283. Three bytes replace three, a
  // length of 2 and "x1", so nothing after them moves.
  bytes.replace(kRecord + kFirstNumber + 2 * kNumberField, 3, "\x02x1", 3);  // a of record 2
  // The count of 9 sets how much is appended; the message has to give the same number. The file is
  // then 478 + 9 = 487 bytes long.
  bytes += std::string("\x03ZnS\x01 tail", 9);
  WriteAll(temp / "faulty.rec", bytes);
  Open(temp / "faulty.rec");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  const std::string message = dialogs.messages().front();
  EXPECT_NE(message.find("Record 2 (S): a 'x1' is not a number"), std::string::npos) << message;
  EXPECT_NE(message.find("9 bytes"), std::string::npos) << message;
  EXPECT_EQ(dialogs.asked.back().parent, window.get());
  EXPECT_EQ(Records()->rowCount(), 2);

  dialogs.answerSave(temp / "again.rec");
  TriggerMenu(window.get(), QStringLiteral("File"), QStringLiteral("Save as..."));
  // Holds only if the document keeps the unreadable number as bytes and the tail too, although the
  // tail has no row in the table.
  EXPECT_EQ(ReadAll(temp / "again.rec"), bytes);
}

TEST_F(CollectionGui, UnsavedChangesAskSaveDiscardOrCancel) {
  Open(ExampleCollection());
  const int rows = Records()->rowCount();
  // No row is selected first: Copy has to be enabled right after opening.
  Click(W<QPushButton>("copy"));

  dialogs.saveChangesAnswers = {UserDialogs::SaveChoice::Cancel};
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Records()->rowCount(), rows + 1);
  EXPECT_EQ(dialogs.asked.back().kind, "save changes");
  EXPECT_EQ(dialogs.asked.back().parent, window.get());

  dialogs.saveChangesAnswers = {UserDialogs::SaveChoice::Discard};
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Records()->rowCount(), 0);
  EXPECT_EQ(Title(), "lumbra - new collection");
  EXPECT_FALSE(W<QPushButton>("edit")->isEnabled());

  // Closing with changes to a new collection: Save asks for a name first;
  // cancelling that dialog keeps the window open.
  Click(W<QPushButton>("add"));
  RecordDialog* d = OpenDialog();
  Field(d, "formula")->setText(QStringLiteral("Ar"));
  Ok(d);
  // One Save for each of the two attempts to close. The first meets the cancelled file dialog, so
  // close() returns false; the second gets a name.
  dialogs.saveChangesAnswers = {UserDialogs::SaveChoice::Save, UserDialogs::SaveChoice::Save};
  dialogs.saveAnswers = {std::nullopt};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  dialogs.answerSave(temp / "ar");
  EXPECT_TRUE(window->close());
  // The name gets the extension of the filter chosen.
  EXPECT_EQ(ReadAll(temp / "ar.rec").size(), kRecord);
}

// What the open dialog cannot read is reported and leaves the open
// collection as it was.
TEST_F(CollectionGui, AFileThatCannotBeReadLeavesTheCollectionOpen) {
  Open(ExampleCollection());
  // The scripted dialog hands over the path without looking at the disk, so the failure arises
  // when the window reads the file.
  Open(temp / "missing.rec");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages().front().find("missing.rec"), std::string::npos) << dialogs.messages().front();
  EXPECT_EQ(Title(), "lumbra - zn-s-ar.rec");
  EXPECT_EQ(Records()->rowCount(), 7);
}

}  // namespace
}  // namespace lumbra::app::test
