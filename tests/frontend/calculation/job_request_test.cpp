// The request made from a job and the options of a calculation, the way
// the main window and batch mode make theirs, and the request read into the
// job the calculation works on.
#include "frontend/core/calculation/job_request.hpp"

#include "frontend/core/calculation/calculation_job.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

// Builds a job whose arrays are longer than its three elements need. The places after them keep
// the fillers "NN" and "0.0", so a request that ignored ElementCount would show them. "O " has a
// blank because symbols are held with two characters. For a single temperature the sink and the
// step are set to kNotUsed.
JobSettings CuOClJob(CalculationKind kind) {
  JobSettings job;
  job.DataFilePath = "/data/cu-o-cl.dat";
  job.CalcKind = kind;
  job.ConstantKind = kConstantVolume;
  job.PressureOrVolume = "0.02";
  job.Temperature1 = "1273";
  job.Temperature2 = kind == CalculationKind::OneTemperature ? kNotUsed : "1173";
  job.TemperatureStep = kind == CalculationKind::OneTemperature ? kNotUsed : "-20";
  job.ElementCount = 3;
  job.ElementSymbols = JobSettings::filled("NN");
  job.ElementAmounts = JobSettings::filled("0.0");
  const char* symbols[] = {"Cu", "O ", "Cl"};
  const char* amounts[] = {"2.0", "1.0", "1.0"};
  for (std::size_t i = 0; i < 3; ++i) {
    job.ElementSymbols[i] = symbols[i];
    job.ElementAmounts[i] = amounts[i];
  }
  return job;
}

TEST(RequestFromJob, TheJobAsTheGridsShowIt) {
  CalculationOptions options;
  options.distance = kDefaultDistance;
  options.crossSection = kDefaultCrossSection;
  options.showListing = true;
  const CalculationRequest r = requestFromJob(CuOClJob(CalculationKind::Transport), options);
  EXPECT_EQ(r.kind, CalculationKind::Transport);
  EXPECT_EQ(r.dataFilePath, "/data/cu-o-cl.dat");
  EXPECT_EQ(r.constantKind, kConstantVolume);
  EXPECT_EQ(r.constantText, "0.02");
  // The names as the element grid shows them, blank of a one-letter symbol
  // included; the elements beyond the job's count are not part of it.
  EXPECT_EQ(r.elementNames, (std::vector<std::string>{"     Cu", "     O ", "     Cl"}));
  EXPECT_EQ(r.amountTexts, (std::vector<std::string>{"2.0", "1.0", "1.0"}));
  // The three temperatures keep the order source, sink, step, and stay texts; they are turned into
  // numbers only when the request is read into a job.
  EXPECT_EQ(r.temperatures, (std::vector<std::string>{"1273", "1173", "-20"}));
  EXPECT_EQ(r.distance, "12.0");
  EXPECT_EQ(r.crossSection, "1.2");
  EXPECT_TRUE(r.showListing);
  EXPECT_EQ(r.series, SeriesOption::None);
}

TEST(RequestFromJob, TemperaturesFollowTheKindAndTheSeries) {
  // The number of temperatures depends on the kind: one for OneTemperature, three for the others.
  // For the quantity series in transport the job's step of -20 is replaced by 1173 - 1273 = -100,
  // so that one step leads from the source to the sink.
  struct Case {
    CalculationKind kind;
    SeriesOption series;
    std::vector<std::string> temperatures;
  } cases[] = {
      {CalculationKind::OneTemperature, SeriesOption::None, {"1273"}},
      {CalculationKind::OneTemperature, SeriesOption::QuantityOneTemperature, {"1273"}},
      {CalculationKind::TemperatureSeries, SeriesOption::None, {"1273", "1173", "-20"}},
      {CalculationKind::Transport, SeriesOption::MeanTemperature, {"1273", "1173", "-20"}},
      // The quantity series in transport takes the whole gradient as its step.
      {CalculationKind::Transport, SeriesOption::QuantityTransport, {"1273", "1173", "-100"}},
  };
  for (const Case& c : cases) {
    CalculationOptions options;
    options.series = c.series;
    EXPECT_EQ(requestFromJob(CuOClJob(c.kind), options).temperatures, c.temperatures)
        << calculationKindNumber(c.kind) << " " << static_cast<int>(c.series);
  }
}

TEST(RequestFromJob, TablesTheCalculationDoesNotWriteAreLeftOut) {
  // Two yes-or-no answers cover four tables, since they come in pairs. A series can change the
  // answer both ways: at one temperature it makes the pressure tables apply, in transport it takes
  // them away.
  struct Case {
    CalculationKind kind;
    SeriesOption series;
    bool pressure, transport;  // partial pressures and solubilities; efficiencies and migration rates
  } cases[] = {
      {CalculationKind::OneTemperature, SeriesOption::None, false, false},
      {CalculationKind::OneTemperature, SeriesOption::QuantityOneTemperature, true, false},
      {CalculationKind::TemperatureSeries, SeriesOption::None, true, false},
      {CalculationKind::Transport, SeriesOption::None, true, true},
      {CalculationKind::Transport, SeriesOption::MeanTemperature, false, true},
      {CalculationKind::Transport, SeriesOption::QuantityTransport, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(calculationKindNumber(c.kind)) + " " + std::to_string(static_cast<int>(c.series)));
    EXPECT_EQ(pressureTablesApply(c.kind, c.series), c.pressure);
    EXPECT_EQ(transportTablesApply(c.kind, c.series), c.transport);
    CalculationOptions options;
    options.series = c.series;
    // Everything is switched on, so a table that is missing from the request was taken out by
    // requestFromJob. The fifth switch, csv, belongs to no pair and must stay on for every kind.
    options.tables = {true, true, true, true, true};
    const TableChoice t = requestFromJob(CuOClJob(c.kind), options).tables;
    EXPECT_EQ(t.partialPressures, c.pressure);
    EXPECT_EQ(t.solubilities, c.pressure);
    EXPECT_EQ(t.efficiencies, c.transport);
    EXPECT_EQ(t.migrationRates, c.transport);
    EXPECT_TRUE(t.csv);
  }
}

TEST(InertGasWarning, OnlyWhenVariationenAsksForTheVariation) {
  TempDir work;
  EXPECT_FALSE(inertGasWarning(work.path()).has_value());  // no "Variationen"
  // Other variations are switched on here, but the first number is 0, so there is no warning. In
  // the second text only the first number is 1, and that is enough. The function gets nothing but
  // the directory, so it cannot know whether the pressure is constant: the caller has to ask only
  // in that case.
  WriteAll(work / "Variationen", "0 0 1 1 0\n");
  EXPECT_FALSE(inertGasWarning(work.path()).has_value());
  WriteAll(work / "Variationen", "1 0 0 0 0\n");
  EXPECT_EQ(inertGasWarning(work.path()),
            "Variation inert gas in mode pressure=constant not possible. Please set the switch Inertgas = 0 in the "
            "file Variationen");
}

// The request read once: every number parsed, a text that is no number kept
// as none beside the text that names it.
TEST(CalculationJob, NumbersAreParsedOnceAndTextsKeptForTheirMessages) {
  // The request mixes good and bad texts on purpose. Reading it refuses nothing: a bad value is
  // only marked, and the rest is still read.
  CalculationRequest r;
  r.kind = CalculationKind::Transport;
  r.dataFilePath = "/data/cu-o-cl.dat";
  r.constantKind = kConstantPressure;
  r.constantText = "0,5";
  r.elementNames = {"     Cu", "     O "};
  r.amountTexts = {"2.5", "abc"};
  r.temperatures = {" 1273", "1173.0", "-20"};
  r.distance = "12.0";
  r.crossSection = "x";
  r.series = SeriesOption::QuantityTransport;
  r.meanTemperatures = {"", "", "", ""};
  r.component = "Cl2";
  r.lower = "0.1";
  r.upper = "0.5";
  r.width = "";
  const CalculationJob job = readCalculationJob(r);
  EXPECT_EQ(job.dataFileName, "cu-o-cl.dat");
  EXPECT_EQ(job.baseName, "cu-o-cl");
  EXPECT_FALSE(job.constant.has_value());
  EXPECT_EQ(job.constantText, "0,5");
  ASSERT_EQ(job.elements.size(), 2u);
  EXPECT_EQ(job.elements[0].mmol, 2.5);
  // An amount that is no number becomes 0.0 and not an empty value, unlike the other fields. Its
  // text is kept beside it, so a message can still quote "abc".
  EXPECT_EQ(job.elements[1].mmol, 0.0);
  EXPECT_EQ(job.elements[1].text, "abc");
  EXPECT_EQ(job.elements[1].name, "     O ");
  // The conversion divides by 1000, so 2.5 mmol become 0.0025 mol. The unreadable amount keeps its
  // place as 0.0, which keeps the list in step with the elements.
  EXPECT_EQ(job.amountsMol(), (std::vector<double>{0.0025, 0.0}));
  // The blank in front of "1273" does no harm, whereas "1173.0" is refused below.
  EXPECT_EQ(job.temperatures.T1, 1273);
  EXPECT_FALSE(job.temperatures.T2.has_value());  // a point makes it no integer
  EXPECT_EQ(job.temperatures.DT, -20);
  // A grid exists only if all three temperatures could be read; here the missing T2 is enough to
  // have none.
  EXPECT_FALSE(job.temperatures.grid().has_value());
  EXPECT_EQ(job.distance, 12.0);
  EXPECT_FALSE(job.crossSection.has_value());
  // Four empty texts give no mean temperatures at all, so code that uses them has to check for a
  // value first.
  EXPECT_FALSE(job.meanTemperatures.has_value());
  EXPECT_EQ(job.component, "Cl2");
  EXPECT_EQ(job.lower, 0.1);
  EXPECT_EQ(job.upper, 0.5);
  EXPECT_FALSE(job.width.has_value());

  // With the sink written as a plain integer the same request yields a grid, which shows that the
  // point in "1173.0" alone had prevented it.
  r.temperatures = {"1273", "1173", "-20"};
  const auto grid = readCalculationJob(r).temperatures.grid();
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(std::vector<int>({grid->T1, grid->T2, grid->DT}), std::vector<int>({1273, 1173, -20}));
}

}  // namespace
}  // namespace pelkaro::test
