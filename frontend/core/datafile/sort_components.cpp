/*
 * Lets the user move components from the left to the right list of each pair and reports the
 * outcome through files in the working directory. The constructor fills the left lists from the
 * two order files, and ContinueClick later overwrites those same files with the right lists.
 * ContinueClick and AbortClick both end in release(), and released_ makes either do nothing
 * afterwards.
 */
#include "frontend/core/datafile/sort_components.hpp"

#include "frontend/core/base/file_utils.hpp"

#include <filesystem>

namespace pelkaro {

namespace {

// One item a line, CR LF line ends like the front end's other exchange files.
std::string linesText(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += item + "\r\n";
  return out;
}

}  // namespace

SortComponents::SortComponents(UserInterface& ui, ExchangeFiles& files) : ui_(ui), files_(files) {
  loadLeft(Pair::Condensed);
  loadLeft(Pair::Gas);
}

void SortComponents::loadLeft(Pair pair) {
  List& list = left(pair);
  const auto lines = readTextLines(files_.workDir() / (pair == Pair::Condensed ? kCondensedOrderFile : kGasOrderFile));
  // A file that cannot be read gives an empty list with no selection, not an error.
  list.Items = lines.value_or(std::vector<std::string>{});
  list.ItemIndex = list.Items.empty() ? -1 : 0;
}

void SortComponents::MoveClick(Pair pair) {
  List& from = left(pair);
  const int i = from.ItemIndex;
  if (i < 0 || i >= static_cast<int>(from.Items.size())) return;
  List& to = right(pair);
  to.Items.push_back(from.Items[static_cast<std::size_t>(i)]);
  from.Items.erase(from.Items.begin() + i);
  const int n = static_cast<int>(from.Items.size());
  // The index stays, so the next entry moves under it: taking 1 of three leaves 1 selected, taking
  // 2 falls back to 1.
  from.ItemIndex = n == 0 ? -1 : (i < n ? i : n - 1);
}

void SortComponents::KeepOrderClick(Pair pair) {
  List& from = left(pair);
  List& to = right(pair);
  to.Items.insert(to.Items.end(), from.Items.begin(), from.Items.end());
  from.Items.clear();
  from.ItemIndex = -1;
}

void SortComponents::BackClick(Pair pair) {
  // The file still lists the components already moved, so without emptying the right list they
  // would appear twice.
  right(pair).Items.clear();
  right(pair).ItemIndex = -1;
  loadLeft(pair);
}

void SortComponents::ContinueClick() {
  if (released_) return;
  if (!ListBox1.Items.empty() || !ListBox3.Items.empty()) {
    ui_.ShowMessage("Running Order incomplete");
    return;
  }
  try {
    // The order files first: "0" in "sort.tmp" must never stand beside
    // order files that were not written.
    writeFileBytes(files_.prepareForWrite(kCondensedOrderFile), linesText(ListBox2.Items));
    writeFileBytes(files_.prepareForWrite(kGasOrderFile), linesText(ListBox4.Items));
    writeFileBytes(files_.prepareForWrite(kSortStatusFile), "0\r\n");
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return;
  }
  release();
}

void SortComponents::AbortClick() {
  // Keeps a close event that follows "Continue" from deleting the order just saved.
  if (released_) return;
  std::error_code ec;
  // The error code is ignored, so an order file that is already gone does not stop the abort.
  std::filesystem::remove(files_.workDir() / kCondensedOrderFile, ec);
  std::filesystem::remove(files_.workDir() / kGasOrderFile, ec);
  try {
    writeFileBytes(files_.prepareForWrite(kSortStatusFile), "1\r\n");
  } catch (const FileError& e) {
    // Without "sort.tmp" the creation reads no confirmed order either.
    ui_.ShowMessage(e.what());
  }
  release();
}

void SortComponents::FormClose() { AbortClick(); }

void SortComponents::release() {
  // Set before hiding, so that a close event raised by the hiding already finds the window
  // released.
  released_ = true;
  ui_.HideWindow(WindowId::SortComponents);
}

}  // namespace pelkaro
