// Speed of the engine on the copper-oxygen-chlorine example: reading the
// data file, one equilibrium from the starting amounts, a 50-temperature
// series and a transport with 50 sink steps (without file output).
#include "common/free_format_reader.hpp"
#include "engine/core/engine.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/equilibrium/minimisation.hpp"
#include "engine/input/data_file_reader.hpp"
#include "engine/models/gdat.hpp"
#include "engine/transport/transport.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

using namespace orvex;

std::string exampleText() {
  std::ifstream in(std::string(ORVEX_EXAMPLES_DIR) + "/cu-o-cl.dat");
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

void load(Engine& e, const std::string& text) {
  std::istringstream in(text);
  common::FreeFormatReader r(in, "cu-o-cl.dat");
  readDataFile(e, r);
  readStartingAmounts(e, r);
  readNameBlock(e, r);
  e.run.NE = 3;
  e.run.BKOMP(1) = 0.002;
  e.run.BKOMP(2) = 0.001;
  e.run.BKOMP(3) = 0.001;
  e.run.PMODUS = false;
  e.run.PVSYS = 0.02;
  e.run.resetNKRA = e.sol.NKRA;
  e.run.resetNKVA = e.sol.NKVA;
}

void BM_ReadDataFile(benchmark::State& state) {
  const std::string text = exampleText();
  std::ostringstream out;
  auto e = makeEngine(".", out);
  for (auto _ : state) {
    std::istringstream in(text);
    common::FreeFormatReader r(in, "cu-o-cl.dat");
    benchmark::DoNotOptimize(readDataFile(*e, r));
    benchmark::DoNotOptimize(readStartingAmounts(*e, r));
    readNameBlock(*e, r);
  }
}
BENCHMARK(BM_ReadDataFile);

// One equilibrium at 1273 K from the starting amounts of the data file
// (the source equilibrium of the example: CuCl(l), CuO, Cu2O and gas).
void BM_OneEquilibrium(benchmark::State& state) {
  std::ostringstream out;
  auto e = makeEngine(".", out);
  load(*e, exampleText());
  e->run.TSYS = 1273.0;
  GDAT(*e);
  for (auto _ : state) {
    firstAmountReset(*e);
    if (minimise(*e) != 0) state.SkipWithError("minimisation failed");
  }
}
BENCHMARK(BM_OneEquilibrium)->Unit(benchmark::kMicrosecond);

// A temperature series of 50 equilibria, 1273 K down to 1175 K.
void BM_Series50(benchmark::State& state) {
  std::ostringstream out;
  auto e = makeEngine(".", out);
  load(*e, exampleText());
  for (auto _ : state) {
    for (int k = 0; k < 50; ++k) {
      e->run.TSYS = 1273.0 - 2.0 * k;
      GDAT(*e);
      firstAmountReset(*e);
      if (minimise(*e) != 0) state.SkipWithError("minimisation failed");
    }
  }
}
BENCHMARK(BM_Series50)->Unit(benchmark::kMicrosecond);

// The source equilibrium and 50 sink equilibria, 1271 K down to 1173 K.
void BM_Transport50(benchmark::State& state) {
  std::ostringstream out;
  const std::string text = exampleText();
  for (auto _ : state) {
    auto e = makeEngine(".", out);
    load(*e, text);
    e->run.TSYS = 1273.0;
    GDAT(*e);
    if (minimise(*e) != 0) state.SkipWithError("source failed");
    sourceStep(*e);
    for (int k = 1; k <= 50; ++k) {
      e->run.TSYS = 1273.0 - 2.0 * k;
      GDAT(*e);
      secondAmountReset(*e);
      if (minimise(*e) != 0) state.SkipWithError("sink failed");
      evaluateTransport(*e);
    }
  }
}
BENCHMARK(BM_Transport50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
