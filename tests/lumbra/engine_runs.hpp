// Runs of the real engine on data files the database tool wrote, and the
// amounts of its listing.
#pragma once

#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/calculation/engine_runner.hpp"
#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace lumbra::test {

namespace fs = std::filesystem;
using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

struct EngineListing {
  int exitCode = -1;
  std::string rc;                         // RC.dat
  std::string output;                     // the listing on standard output
  std::map<std::string, double> amounts;  // mol of every species of the last equilibrium listed
};

// A number of the listing: "0.53340973999D-10".
inline double listingNumber(std::string text) {
  for (char& c : text)
    if (c == 'D') c = 'E';
  double v = 0;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> v;
  return v;
}

// Runs orvex in `dir` (GM.TMP and the data file are there) and reads the
// amounts of the gas species and stoichiometric phases from the listing:
// lines "NN amount pressure name" and "NN amount name" of the two tables.
inline EngineListing runEngine(const fs::path& dir) {
  pelkaro::ExchangeFiles files(dir);
  const pelkaro::EngineRun run = pelkaro::RunEngine(LUMBRA_ORVEX, files);
  EXPECT_TRUE(run.started) << run.error;
  EngineListing l;
  l.exitCode = run.exitCode;
  l.rc = ReadAll(dir / "RC.dat");
  l.output = ReadAll(dir / "ausgabe.txt");
  std::istringstream in(l.output);
  enum { None, Gas, Condensed } table = None;
  for (std::string line; std::getline(in, line);) {
    if (line.find("name of vapor species") != std::string::npos) {
      table = Gas;
      l.amounts.clear();
      continue;
    }
    if (line.find("name of stoichiometric phase") != std::string::npos) {
      table = Condensed;
      continue;
    }
    std::istringstream words(line);
    std::string number, amount, pressure, name;
    if (!(words >> number >> amount) || number.find_first_not_of("0123456789") != std::string::npos) {
      if (!line.empty()) table = None;
      continue;
    }
    if (table == Gas && words >> pressure >> name) l.amounts[name] = listingNumber(amount);
    if (table == Condensed && words >> name) {
      std::string rest;
      while (words >> rest) name += " " + rest;
      l.amounts[name] = listingNumber(amount);
    }
  }
  return l;
}

}  // namespace lumbra::test
