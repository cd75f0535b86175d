/*
 * Keeps the two pairs of lists in memory and exchanges them with text files in the work directory.
 * Entries move from left to right by value, and the files stay untouched until confirm or abort.
 * The selection is an index into the left list, or -1 when nothing is selected, and each method
 * that changes a left list also adjusts it.
 */
#include "frontend/tools/sort_components.hpp"

#include "common/exchange_files.hpp"
#include "frontend/core/file_utils.hpp"
#include "frontend/core/text_format.hpp"

namespace pelkaro::gui {

namespace {

std::string linesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace

SortComponents::SortComponents(ExchangeFiles& files) : files_(files) {
  load(Condensed);
  load(GasOnly);
}

const char* SortComponents::fileName(Pair pair) { return pair == Condensed ? "k_feste.txt" : "k_gase.txt"; }

// A file that is missing or cannot be read gives an empty left list, which counts as completely
// placed in confirm. Blank lines are dropped and the others trimmed.
void SortComponents::load(Pair pair) {
  Lists& l = pairs_[pair];
  l.left.clear();
  l.right.clear();
  const auto path = common::findExisting(files_.workDir(), fileName(pair));
  if (!path.empty()) {
    if (const auto lines = readTextLines(path)) {
      for (const auto& line : *lines)
        if (!trim(line).empty()) l.left.push_back(trim(line));
    }
  }
  l.selected = l.left.empty() ? -1 : 0;
}

void SortComponents::select(Pair pair, int index) {
  Lists& l = pairs_[pair];
  // An index outside the left list clears the selection, so moveSelected then does nothing.
  l.selected = index >= 0 && index < static_cast<int>(l.left.size()) ? index : -1;
}

void SortComponents::moveSelected(Pair pair) {
  Lists& l = pairs_[pair];
  if (l.selected < 0 || l.selected >= static_cast<int>(l.left.size())) return;
  l.right.push_back(l.left[static_cast<std::size_t>(l.selected)]);
  l.left.erase(l.left.begin() + l.selected);
  // After the erase the same index names the next entry. Only the last entry needs a correction:
  // moving entry 2 of three selects entry 1, and moving the sole entry gives -1.
  if (l.selected >= static_cast<int>(l.left.size())) l.selected = static_cast<int>(l.left.size()) - 1;
}

void SortComponents::keepOrder(Pair pair) {
  Lists& l = pairs_[pair];
  l.right.insert(l.right.end(), l.left.begin(), l.left.end());
  l.left.clear();
  l.selected = -1;
}

void SortComponents::back(Pair pair) { load(pair); }

bool SortComponents::confirm(std::string& message) {
  // Both pairs are checked before the first write, so an incomplete order leaves the files as they
  // were.
  if (!pairs_[Condensed].left.empty() || !pairs_[GasOnly].left.empty()) {
    message = "Running Order incomplete";
    return false;
  }
  writeFileBytes(files_.prepareForWrite("sort.tmp"), "0\r\n");
  writeFileBytes(files_.prepareForWrite(fileName(Condensed)), linesText(pairs_[Condensed].right));
  writeFileBytes(files_.prepareForWrite(fileName(GasOnly)), linesText(pairs_[GasOnly].right));
  return true;
}

void SortComponents::abort() {
  common::removeAllVariants(files_.workDir(), fileName(Condensed));
  common::removeAllVariants(files_.workDir(), fileName(GasOnly));
  writeFileBytes(files_.prepareForWrite("sort.tmp"), "1\r\n");
}

}  // namespace pelkaro::gui
