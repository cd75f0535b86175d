// make_collection: writes a record collection (".rec", 239-byte records)
// from a text description (see collection_description.hpp).
//
//   make_collection examples/zn-s-ar-records.txt examples/zn-s-ar.rec
//
// An existing output file is replaced only with --force, so that a
// collection of the user's is never overwritten by mistake.
#include "collection_description.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  bool force = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--force")
      force = true;
    else
      args.push_back(a);
  }
  if (args.size() != 2) {
    std::cerr << "usage: make_collection [--force] DESCRIPTION.txt COLLECTION.rec\n";
    return 2;
  }
  std::ifstream in(args[0]);
  if (!in) {
    std::cerr << "make_collection: cannot open " << args[0] << "\n";
    return 1;
  }
  std::error_code ec;
  if (!force && std::filesystem::exists(args[1], ec)) {
    std::cerr << "make_collection: " << args[1] << " exists; give --force to replace it\n";
    return 1;
  }
  std::string bytes;
  try {
    bytes = pelkaro::test::collectionBytes(in);
  } catch (const std::runtime_error& e) {
    std::cerr << "make_collection: " << args[0] << ", " << e.what() << "\n";
    return 1;
  }
  std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make_collection: cannot write " << args[1] << "\n";
    return 1;
  }
  std::cout << args[1] << ": " << bytes.size() / pelkaro::kRecordSize << " records\n";
  return 0;
}
