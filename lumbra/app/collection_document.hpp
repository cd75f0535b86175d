// The collection open in the window, without any window toolkit: its file,
// whether it has changed since it was opened or saved, and the record
// operations of the Collection tab. Records keep their bytes as read
// (lumbra/core/collection.hpp): opening and saving loses nothing, and a
// changed record differs from the file only in the fields the user edited.
#pragma once

#include "lumbra/core/collection.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumbra::app {

class CollectionDocument {
 public:
  const Collection& collection() const { return collection_; }
  std::size_t size() const { return collection_.records.size(); }
  const StoredRecord& record(std::size_t i) const { return collection_.records.at(i); }
  // The file the collection was opened from or last saved to; empty for a
  // new collection that was never saved.
  const std::filesystem::path& path() const { return path_; }
  bool modified() const { return modified_; }

  // "lumbra - zn-s-ar.rec", "lumbra - new collection", with "*" after the
  // name when there are unsaved changes.
  std::string windowTitle() const;

  // An empty collection without a file.
  void startNew();
  // Reads `path` and makes it the open collection; returns the faults of
  // what was read (collectionFaults: the collection is open all the same).
  // Throws pelkaro::FileError naming the file when it cannot be read; the
  // open collection then stays as it was.
  std::vector<std::string> open(const std::filesystem::path& path);
  // Writes the collection to `path` without ever leaving a half-written
  // file there (pelkaro::replaceFileSafely), then takes it as the
  // collection's file. Throws pelkaro::FileError; nothing changes then.
  void saveAs(const std::filesystem::path& path);

  // Appends a record with these fields; returns its index.
  std::size_t add(const CollectionRecord& fields);
  // Appends records (fitted ones); returns the index of the first.
  std::size_t append(const std::vector<CollectionRecord>& records);
  // Gives record `i` new fields (only the differing fields are rewritten).
  // Returns whether its bytes changed.
  bool change(std::size_t i, const CollectionRecord& fields);
  // Inserts a copy of record `i`, bytes and all, right after it; returns
  // the index of the copy.
  std::size_t copy(std::size_t i);
  void remove(std::size_t i);

 private:
  Collection collection_;
  std::filesystem::path path_;
  bool modified_ = false;
};

// The kind byte a record gets when the user chooses gas or condensed: 0 for
// a gas species; for a condensed phase the record's old byte when that was
// already a condensed one (any value but 0 means condensed, and a file made
// elsewhere may use another than 1), else 1.
std::uint8_t kindByte(bool condensed, std::uint8_t previous);

// Which field a message of checkRecordFields names: -1 the formula, 0 to 5
// the numbers in the order of kNumberNames; nothing when it names none.
std::optional<int> fieldOfMessage(const std::string& message);

}  // namespace lumbra::app
