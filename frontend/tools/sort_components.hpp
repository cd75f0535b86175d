// The running order of the components for data file creation, as the
// "Sort Components" window keeps it, without a window toolkit.
//
// Two pairs of lists: the components that occur in condensed phases
// ("k_feste.txt") and those that occur only in gaseous compounds
// ("k_gase.txt"). In each pair the left list holds the components not yet
// placed, the right list the chosen order. "Continue" writes the chosen
// order back to the two files and "0" to "sort.tmp"; "Abort" deletes the
// two files and writes "1" to "sort.tmp". Data file creation then reads
// these files.
#pragma once

#include "frontend/core/exchange_registry.hpp"

#include <array>
#include <string>
#include <vector>

namespace pelkaro::gui {

class SortComponents {
 public:
  enum Pair { Condensed = 0, GasOnly = 1 };

  // Loads both left lists from their files and selects their first entries.
  explicit SortComponents(ExchangeFiles& files);

  struct Lists {
    std::vector<std::string> left;   // not yet placed (list 1 / list 3)
    std::vector<std::string> right;  // chosen order (list 2 / list 4)
    int selected = -1;               // selected entry of the left list
  };
  const Lists& lists(Pair pair) const { return pairs_[pair]; }
  void select(Pair pair, int index);

  // "----->": the selected entry of the left list goes to the end of the
  // right list; the entry that takes its place is selected.
  void moveSelected(Pair pair);
  // "Keep order": every entry still on the left goes, in its order, to the
  // end of the right list.
  void keepOrder(Pair pair);
  // "Back": the left list is reloaded from its file, the right one emptied.
  void back(Pair pair);

  // "Continue": false with the message to show when a left list still holds
  // an entry; else the files are written and true returned. Throws
  // FileError when a file cannot be written.
  bool confirm(std::string& message);
  // "Abort", and closing the window.
  void abort();

 private:
  static const char* fileName(Pair pair);
  void load(Pair pair);

  ExchangeFiles& files_;
  std::array<Lists, 2> pairs_;
};

}  // namespace pelkaro::gui
