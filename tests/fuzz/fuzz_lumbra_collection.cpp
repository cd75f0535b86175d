// Feeds arbitrary bytes to the database tool's collection reader: whatever a
// file holds, saving it unchanged gives the same bytes, an edit that changes
// nothing changes no byte, and every record's fields stay within their room.
#include "lumbra/core/collection.hpp"
#include "lumbra/core/record_functions.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lumbra::Collection c = lumbra::parseCollectionBytes(bytes);
  if (lumbra::collectionBytes(c) != bytes) std::abort();
  (void)lumbra::collectionFaults(c);
  for (lumbra::StoredRecord& r : c.records) {
    if (r.fields.formula.size() > 20 || r.bytes.size() != lumbra::kRecordSize) std::abort();
    const lumbra::CollectionRecord same = r.fields;
    const std::string before = r.bytes;
    lumbra::changeRecord(r, same);
    if (r.bytes != before) std::abort();
    if (!lumbra::checkRecordFields(r.fields)) {
      // A record that passes the check has numbers, and its functions are
      // defined at its reference temperature.
      const auto values = lumbra::recordValues(r.fields);
      if (!values) std::abort();
      (void)lumbra::gibbsOverRT(lumbra::HeatCapacityData::fromRecord(*values), (*values)[5]);
    }
  }
  return 0;
}
