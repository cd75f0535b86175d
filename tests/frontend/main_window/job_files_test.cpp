// Load job and Save job.
#include "frontend/core/base/file_utils.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

struct JobFilesTest : WindowFixture {
  TempDir jobs;
  TempDir data;

  // The example data file loaded and set up as a transport job.
  std::unique_ptr<MainWindow> TransportJob() {
    // Overwriting is allowed because one test calls this once per case with the same folder.
    fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat", fs::copy_options::overwrite_existing);
    auto w = Start();
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    w->Button3Click();
    // The kind and the amounts have to follow the load, which would otherwise replace them by the
    // series and 10.0.
    w->selectRadioGroup1(2);
    w->controls().StringGrid2.setCell(0, 1, "1273");
    w->controls().StringGrid2.setCell(1, 1, "1173");
    w->controls().StringGrid2.setCell(2, 1, "-20");
    w->controls().StringGrid1.setCell(2, 1, "2.0");
    w->controls().StringGrid1.setCell(2, 2, "1.0");
    w->controls().StringGrid1.setCell(2, 3, "1.0");
    return w;
  }
};

// A job file that names its data file relative to itself (the shipped
// examples do) finds it wherever the program's working directory is; a
// missing one is reported with the path that was tried, at loading and at
// Calculate.
TEST_F(JobFilesTest, RelativeDataFileIsTakenBesideTheJob) {
  fs::copy_file(TestData("cu-o-cl.dat"), jobs / "cu-o-cl.dat");
  // The lines after the data file's path: kind 2 (transport), constant kind 1 with its value 0.02,
  // T1, T2, the step, the number of elements and one line for each element with its amount.
  const std::string rest = "\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\nCu 2.0\r\nO 1.0\r\nCl 1.0\r\n";
  struct Case {
    std::string named;
    // The path is made absolute and tidied: "sub/.." drops out, although no folder sub exists.
    fs::path expected;
    std::vector<std::string> messagesOnLoad;
    // Left empty where the data file exists; Calculate is then not pressed.
    std::vector<std::string> messagesOnCalculate;
  };
  const Case cases[] = {
      {"cu-o-cl.dat", jobs / "cu-o-cl.dat", {}, {}},
      {"sub/../cu-o-cl.dat", jobs / "cu-o-cl.dat", {}, {}},
      {"gone.dat",
       jobs / "gone.dat",
       {"The job's data file " + (jobs / "gone.dat").string() +
        " was not found.\nThe job is loaded; please choose its data file with \"Load data\" before Calculate."},
       {"Data File not found\n" + (jobs / "gone.dat").string()}},
  };
  // One window serves the three cases, so each load also has to replace the path left by the one
  // before.
  auto w = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    WriteAll(jobs / "job.jjb", c.named + rest);
    ui.messages.clear();
    ui.openAnswers.push_back(jobs / "job.jjb");
    w->Button4Click();
    // A missing data file does not stop the load: the job is taken over and the user is told what
    // to choose.
    EXPECT_EQ(ui.messages, c.messagesOnLoad);
    EXPECT_EQ(w->controls().Label1.Caption, c.expected.string());
    w->setCheckBox(Box::ShowListing, false);
    if (!c.messagesOnCalculate.empty()) {
      ui.messages.clear();
      w->Button1Click();
      EXPECT_EQ(ui.messages, c.messagesOnCalculate);
    }
  }
}

TEST_F(JobFilesTest, SaveChangeEverythingLoad) {
  auto w = TransportJob();
  ui.saveAnswers.push_back(jobs / "transport");  // the default extension is added
  w->Button5Click();
  // The text after << is evaluated only if the assertion fails, so messages[0] is not read from an
  // empty list.
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0];
  EXPECT_EQ(ui.dialogs.back().Name, "SaveDialog1");
  EXPECT_EQ(ui.dialogs.back().Filter, "Pelkaro Job *.jjb|*.jjb");
  EXPECT_EQ(ui.dialogs.back().DefaultExt, ".jjb");
  EXPECT_TRUE(ui.dialogs.back().AskOverwrite);
  EXPECT_EQ(w->controls().Label2.Caption, (jobs / "transport.jjb").string());
  // One line per element of the data file, in the data file's order.
  EXPECT_EQ(ReadAll(jobs / "transport.jjb"), (data / "cu-o-cl.dat").string() +
                                                 "\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\n"
                                                 "Cu 2.0\r\nO 1.0\r\nCl 1.0\r\n");

  // Change every field, starting with another data file.
  fs::copy_file(TestData("cu-o-cl.dat"), data / "elsewhere.dat");
  // The same content under another name, so that the path alone shows whether the load brings the
  // job's data file back.
  ui.openAnswers.push_back(data / "elsewhere.dat");
  w->Button3Click();
  ASSERT_EQ(w->controls().Label1.Caption, (data / "elsewhere.dat").string());
  // From here on each field gets a value that differs from the saved one; a field that the load
  // forgets keeps its value and fails below.
  w->selectRadioGroup1(0);
  w->selectRadioGroup2(0);
  w->controls().LabeledEdit1.Text = "3.0";
  w->controls().StringGrid2.setCell(0, 1, "800");
  for (int i = 1; i <= 3; ++i) w->controls().StringGrid1.setCell(2, i, "7.7");
  // This field has no line in the job file. The load must put it back to its default of 12.0
  // instead of keeping 99.
  w->controls().LabeledEdit3.Text = "99";

  w->controls().Image1.line(40, 10, 430, 400);  // a graph of an earlier calculation

  ui.openAnswers.push_back(jobs / "transport.jjb");
  w->Button4Click();
  EXPECT_EQ(ui.dialogs.back().Name, "OpenDialog2");
  EXPECT_EQ(ui.dialogs.back().Title, "Open job file");
  EXPECT_EQ(ui.dialogs.back().Filter, "Pelkaro Job *.jjb|*.jjb");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(w->CalcKind(), CalculationKind::Transport);
  EXPECT_EQ(w->ConstantKind(), 1);
  EXPECT_EQ(w->controls().LabeledEdit2.Text, "0.02");
  // The file holds one value, that of the constant kind in use, so the field of the other kind is
  // emptied.
  EXPECT_EQ(w->controls().LabeledEdit1.Text, "");
  EXPECT_EQ(w->controls().StringGrid2.cell(0, 1), "1273");
  EXPECT_EQ(w->controls().StringGrid2.cell(1, 1), "1173");
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-20");
  EXPECT_EQ(w->controls().LabeledEdit3.Text, "12.0");
  EXPECT_EQ(w->controls().LabeledEdit4.Text, "1.2");
  EXPECT_EQ(w->controls().Label1.Caption, (data / "cu-o-cl.dat").string());
  EXPECT_EQ(w->controls().Label2.Caption, (jobs / "transport.jjb").string());
  ASSERT_EQ(w->controls().StringGrid1.rowCount(), 4);
  // After loading a job a one-letter symbol has a blank behind it, which a plain data file load
  // does not write. Code that compares cells has to allow for both.
  EXPECT_EQ(w->controls().StringGrid1.cell(1, 2), "     O ");
  EXPECT_EQ(w->controls().StringGrid1.cell(2, 1), "2.0");
  EXPECT_EQ(w->controls().StringGrid1.cell(2, 2), "1.0");
  // The computed columns are filled by the load itself: 2.0 mmol are 0.002 mol.
  EXPECT_EQ(w->controls().StringGrid1.cell(3, 1), " 2.0000E-003");
  EXPECT_EQ(w->controls().FocusedControl, "Button1");
  // The graph area is emptied (the change of the kind clears even the frame).
  ASSERT_EQ(w->controls().Image1.ops().size(), 1u);
  EXPECT_EQ(w->controls().Image1.ops()[0].kind, DrawOp::Kind::FillRect);
}

TEST_F(JobFilesTest, OneTemperatureJob) {
  auto w = TransportJob();
  w->selectRadioGroup1(0);
  w->controls().StringGrid2.setCell(0, 1, "1150");
  ui.saveAnswers.push_back(jobs / "one.jjb");
  w->Button5Click();
  const auto lines = readTextLines(jobs / "one.jjb");
  // Eight fixed lines and one for each of the three elements make eleven. The check for a value
  // comes first, so a file that cannot be read does not reach size().
  ASSERT_TRUE(lines && lines->size() == 11u);
  // Indexes 5 and 6 are T2 and the step, which one temperature does not need. The filler text
  // ("not used") keeps the later lines at their fixed places.
  EXPECT_EQ((*lines)[5], "nicht belegt");
  EXPECT_EQ((*lines)[6], "nicht belegt");

  // Back to transport, so that the load has to change the kind and cut the temperature grid down
  // to one column.
  w->selectRadioGroup1(2);
  ui.openAnswers.push_back(jobs / "one.jjb");
  w->Button4Click();
  EXPECT_EQ(w->CalcKind(), CalculationKind::OneTemperature);
  ASSERT_EQ(w->controls().StringGrid2.colCount(), 1);
  EXPECT_EQ(w->controls().StringGrid2.cell(0, 0), "     T1 / K");
  EXPECT_EQ(w->controls().StringGrid2.cell(0, 1), "1150");
}

TEST_F(JobFilesTest, UnusableJobFilesLeaveTheJobAsItWas) {
  const std::string head = "/d.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n";
  WriteAll(jobs / "thirteen.jjb", head + "13\r\n");
  WriteAll(jobs / "short.jjb", head + "3\r\nCu 1\r\n");
  WriteAll(jobs / "word.jjb", "/d.dat\r\ntransport\r\n");
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"thirteen.jjb", "13 elements"},
      {"short.jjb", "line 10: the file ends before the element line"},
      {"word.jjb", "line 2"},
      {"missing.jjb", "Cannot open"},
  };
  for (const auto& c : cases) {
    auto w = TransportJob();
    // Copies taken before the attempt. Comparing the whole structure also covers fields that have
    // no check of their own here.
    const JobSettings jobBefore = w->state().Job;
    const auto elementsBefore = w->state().DataFileElements;
    ui.messages.clear();
    ui.openAnswers.push_back(jobs / c.file);
    w->Button4Click();
    ASSERT_EQ(ui.messages.size(), 1u) << c.file;
    EXPECT_NE(ui.messages[0].find(c.file), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find(c.reason), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("The job was not loaded."), std::string::npos) << ui.messages[0];
    // Even in short.jjb, where the first nine lines are valid, nothing of the file may reach the
    // job: it takes effect completely or not at all.
    EXPECT_EQ(w->state().Job, jobBefore);
    EXPECT_EQ(w->state().DataFileElements, elementsBefore);
    EXPECT_EQ(w->controls().Label2.Caption, "no Jobfile");
    EXPECT_EQ(w->controls().StringGrid1.rowCount(), 4);
    EXPECT_EQ(w->controls().StringGrid1.cell(2, 1), "2.0");
    EXPECT_EQ(w->controls().StringGrid2.cell(0, 1), "1273");
  }
}

TEST_F(JobFilesTest, CancelAndUnwritableFile) {
  auto w = TransportJob();
  // An empty answer is a cancelled dialog; neither loading nor saving says anything about it.
  ui.openAnswers.push_back(std::nullopt);
  w->Button4Click();
  ui.saveAnswers.push_back(std::nullopt);
  w->Button5Click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(w->controls().Label2.Caption, "no Jobfile");

  // The folder does not exist, so the file cannot be created there.
  ui.saveAnswers.push_back(jobs / "no-such-dir" / "job.jjb");
  w->Button5Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("job.jjb"), std::string::npos) << ui.messages[0];
  EXPECT_NE(ui.messages[0].find("The job was not saved."), std::string::npos);
  // The caption must not name a job file that was never written.
  EXPECT_EQ(w->controls().Label2.Caption, "no Jobfile");
}

}  // namespace
}  // namespace pelkaro::test
