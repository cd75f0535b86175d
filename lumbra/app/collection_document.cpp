/*
 * Keeps one collection in memory with its file path and a flag for unsaved changes, which the
 * window title shows as an asterisk. Starting anew, opening and saving clear the flag; the record
 * operations set it when they alter something. Reading and writing come before any member is
 * assigned, so an exception from them leaves the document as it was. The two free functions at the
 * end do not touch the document.
 */
#include "lumbra/app/collection_document.hpp"

#include "frontend/core/base/file_utils.hpp"

#include <iterator>

namespace lumbra::app {

std::string CollectionDocument::windowTitle() const {
  const std::string name = path_.empty() ? "new collection" : path_.filename().string();
  return "lumbra - " + name + (modified_ ? "*" : "");
}

void CollectionDocument::startNew() {
  collection_ = {};
  path_.clear();
  modified_ = false;
}

std::vector<std::string> CollectionDocument::open(const std::filesystem::path& path) {
  Collection read = readCollectionFile(path);
  collection_ = std::move(read);
  path_ = path;
  modified_ = false;
  return collectionFaults(collection_);
}

void CollectionDocument::saveAs(const std::filesystem::path& path) {
  pelkaro::replaceFileSafely(path, collectionBytes(collection_));
  path_ = path;
  modified_ = false;
}

std::size_t CollectionDocument::add(const CollectionRecord& fields) { return append({fields}); }

std::size_t CollectionDocument::append(const std::vector<CollectionRecord>& records) {
  const std::size_t first = collection_.records.size();
  for (const CollectionRecord& r : records) collection_.records.push_back(newRecord(r));
  if (!records.empty()) modified_ = true;
  return first;
}

bool CollectionDocument::change(std::size_t i, const CollectionRecord& fields) {
  StoredRecord& r = collection_.records.at(i);
  // The stored bytes decide, not the fields passed in: confirming a dialog without an edit leaves
  // the collection unmodified.
  const std::string before = r.bytes;
  changeRecord(r, fields);
  const bool changed = r.bytes != before;
  modified_ = modified_ || changed;
  return changed;
}

std::size_t CollectionDocument::copy(std::size_t i) {
  // at() throws for an index out of range before anything is inserted. With i = 2 the copy becomes
  // record 3 and the old record 3 becomes 4; for the last record the insertion point is end().
  const StoredRecord copied = collection_.records.at(i);
  collection_.records.insert(std::next(collection_.records.begin(), static_cast<std::ptrdiff_t>(i + 1)), copied);
  modified_ = true;
  return i + 1;
}

void CollectionDocument::remove(std::size_t i) {
  collection_.records.erase(std::next(collection_.records.begin(), static_cast<std::ptrdiff_t>(i)));
  modified_ = true;
}

std::uint8_t kindByte(bool condensed, std::uint8_t previous) {
  if (!condensed) return 0;
  return previous != 0 ? previous : std::uint8_t{1};
}

std::optional<int> fieldOfMessage(const std::string& message) {
  // rfind from position 0 tests only the start of the message, and the colon makes the whole name
  // match, so a name that merely begins another one is not taken for it.
  const auto names = [&](const std::string& name) { return message.rfind(name + ":", 0) == 0; };
  if (names("Formula")) return -1;
  for (int i = 0; i < kRecordNumbers; ++i)
    if (names(kNumberNames[static_cast<std::size_t>(i)])) return i;
  return std::nullopt;
}

}  // namespace lumbra::app
