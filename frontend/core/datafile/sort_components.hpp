// The window "Sort Components" as a model without a window toolkit: the
// user fixes the running order of the components, separately for the
// components of the condensed phases and for those that occur only in gas
// species.
//
// Each pair of lists has a left list (components not yet placed, loaded
// from "k_feste.txt" or "k_gase.txt") and a right list (the chosen order).
// "----->" moves the selected entry of the left list to the end of the right
// one, "Keep order" moves all that are left, "Back" starts the pair again.
// "Continue" saves the chosen order and "0" in "sort.tmp"; "Abort" (or the
// title-bar close button) deletes the order files and writes "1". Either
// releases the window, and the waiting data file creation goes on.
//
// A view (the Qt dialog, or a test) shows the four lists, copies the user's
// selection into `ItemIndex` and calls the handler of the button. Messages
// go through the UserInterface; the window is shown by data file creation
// and hidden by the handler that releases it (after which the view must not
// touch the model again).
#pragma once

#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/base/user_interface.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

// Captions of the window, for the view.
namespace sort_texts {
inline constexpr std::string_view kCaption = "Sort Components";
inline constexpr std::string_view kHeading = "Choose running order for components";
inline constexpr std::string_view kCondensedTitle = "Components in condensed phases";
inline constexpr std::string_view kGasTitle = "Components only in gaseous compounds";
inline constexpr std::string_view kMove = "----->";
inline constexpr std::string_view kKeepOrder = "Keep order";
inline constexpr std::string_view kBack = "Back";
inline constexpr std::string_view kContinue = "Continue";
inline constexpr std::string_view kAbort = "Abort";
// The dialog stays on top of the other windows, on this background.
inline constexpr int kBackgroundRed = 255, kBackgroundGreen = 255, kBackgroundBlue = 193;
}  // namespace sort_texts

inline constexpr const char* kCondensedOrderFile = "k_feste.txt";
inline constexpr const char* kGasOrderFile = "k_gase.txt";
inline constexpr const char* kSortStatusFile = "sort.tmp";

class SortComponents {
 public:
  enum class Pair { Condensed, Gas };

  struct List {
    std::vector<std::string> Items;
    int ItemIndex = -1;  // the selected entry, -1 for none
  };

  // FormCreate: loads "k_feste.txt" into ListBox1 and "k_gase.txt" into
  // ListBox3 from the working directory of `files` and selects their first
  // entries. The files this window writes are recorded in `files`.
  SortComponents(UserInterface& ui, ExchangeFiles& files);

  List ListBox1;  // condensed components not yet placed
  List ListBox2;  // condensed components in the chosen order
  List ListBox3;  // gas-only components not yet placed
  List ListBox4;  // gas-only components in the chosen order

  List& left(Pair pair) { return pair == Pair::Condensed ? ListBox1 : ListBox3; }
  List& right(Pair pair) { return pair == Pair::Condensed ? ListBox2 : ListBox4; }

  // "----->": the selected entry of the pair's left list goes to the end of
  // its right list; nothing moves when none is selected. The entry that now
  // stands at the same place (or the new last one) is selected, so that
  // repeated presses go on down the list.
  void MoveClick(Pair pair);
  // "Keep order": every entry still in the left list goes, in its order, to
  // the end of the right list.
  void KeepOrderClick(Pair pair);
  // "Back": the left list is loaded again from its file, the right list is
  // emptied and the first entry selected.
  void BackClick(Pair pair);
  // "Continue": refused with "Running Order incomplete" while a left list
  // holds an entry. Otherwise writes the chosen orders and "0" into
  // "sort.tmp" and releases the window. A file that cannot be written is
  // reported and the window stays.
  void ContinueClick();
  // "Abort": deletes the order files, writes "1" into "sort.tmp" and
  // releases the window.
  void AbortClick();
  // The title-bar close button: as "Abort" (nothing once released).
  void FormClose();

  // True once "Continue" or "Abort" has ended the window.
  bool Released() const { return released_; }

 private:
  void loadLeft(Pair pair);
  void release();

  UserInterface& ui_;
  ExchangeFiles& files_;
  bool released_ = false;
};

}  // namespace pelkaro
