#include "frontend/core/results/result_import.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/results/result_file_cursor.hpp"

#include <cmath>
#include <sstream>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// Largest counts a data file can declare (the engine's own limits); beyond
// them the file is not a data file of this system.
constexpr int kDataMaxGas = 80, kDataMaxPhases = 30, kDataMaxVariable = 3;

const char* const kTablePrefixes[] = {"p_", "l_", "w_", "CVT_", "ns_"};

using EngineFileCursor = ResultFileCursor;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string nameAt(const std::vector<std::string>& names, std::size_t i) {
  return i < names.size() ? names[i] : std::string();
}

const char* const kEol = "\r\n";

// One table: "Temperatur" (or the label given), the names, an empty line,
// the rows.
std::string tableText(const std::string& label, const std::vector<std::string>& header, const std::vector<double>& T,
                      const std::vector<std::vector<double>>& rows) {
  std::string out = label;
  for (const auto& name : header) out += padLeft(name, 12);
  out += kEol;
  out += kEol;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += formatFixed(std::round(T[r]), 10, 0);
    for (double v : rows[r]) out += formatFixed(v, 12, 5);
    out += kEol;
  }
  return out;
}

// The counts an engine file declares, checked against the tables.
void checkTableCounts(const EngineFileCursor& c, int NGx, long long columns, const char* columnWhat) {
  if (NGx < 0 || columns < 0) c.fail("the counts of line 2", "a count is negative");
  if (NGx > kTableGasSpecies)
    throw ResultFileError(c.file() + " declares " + std::to_string(NGx) + " gas species; the result tables hold " +
                      std::to_string(kTableGasSpecies) + " at most");
  if (columns > kTableColumns)
    throw ResultFileError(c.file() + " declares " + std::to_string(columns) + " " + columnWhat +
                      "; the result tables hold " + std::to_string(kTableColumns) + " at most");
}

// The partial pressures, balance pressures and solubilities of the rows.
struct GasRows {
  std::vector<double> T;
  std::vector<std::vector<double>> lgp;  // after the 0 -> -30 replacement
  std::vector<std::vector<double>> p;
  std::vector<double> S;
  std::vector<std::vector<double>> lgLambda;
};

std::vector<double> readLgp(EngineFileCursor& c, int NGx) {
  std::vector<double> lgp = c.reals(NGx, "lg p");
  // A species below the engine's output limit is written as 0; it must not
  // count as 1 atm.
  for (double& v : lgp)
    if (v == 0) v = -30.0;
  c.skipLine();
  return lgp;
}

void deriveGasQuantities(const ImportDataFile& data, GasRows& g) {
  const std::size_t NE = static_cast<std::size_t>(data.NE);
  const std::size_t NEC = static_cast<std::size_t>(data.NEC);
  const auto nu = [&](std::size_t i, std::size_t k) {
    return i < data.nu.size() && k < data.nu[i].size() ? static_cast<double>(data.nu[i][k]) : 0.0;
  };
  for (const auto& lgp : g.lgp) {
    std::vector<double> p(lgp.size());
    double S = 0;
    for (std::size_t i = 0; i < lgp.size(); ++i) {
      p[i] = std::pow(10.0, lgp[i]);
      S += nu(i, NE - 1) * p[i];
    }
    std::vector<double> lg(NEC);
    for (std::size_t k = 0; k < NEC; ++k) {
      double sum = 0;
      for (std::size_t i = 0; i < p.size(); ++i) sum += nu(i, k) * p[i];
      lg[k] = std::log10(sum / S);
    }
    g.p.push_back(std::move(p));
    g.S.push_back(S);
    g.lgLambda.push_back(std::move(lg));
  }
}

std::vector<std::string> firstNames(const std::vector<std::string>& names, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(nameAt(names, static_cast<std::size_t>(i)));
  return out;
}

void writePressureAndSolubility(const ImportDataFile& data, const GasRows& g, int NGx, ImportedTables& t) {
  t.p = tableText("Temperatur", firstNames(data.gases, NGx), g.T, g.lgp);
  t.l = tableText("Temperatur", firstNames(data.elements, data.NEC), g.T, g.lgLambda);
}

// The header lines common to "GASPH" and "TRANSP" after the counts: the
// three name lists, the molar masses, the molar data of the variable phases
// (variant), the mode and the pressure or volume.
void skipHeader(EngineFileCursor& c, int NKRx, int C, ImportVariant variant) {
  c.text("the element list");
  c.text("the gas-name list");
  c.text("the phase-name list");
  c.skipReals(NKRx, "a molar mass");
  c.skipLine();
  if (variant == ImportVariant::VariablePhases) {
    c.text("the counts of the molar data of the variable phases");
    for (int v = 0; v < C; ++v) c.text("the molar data of a variable phase");
  }
  c.skipCharacters(1, "the mode line");
  c.text("the pressure or volume");
}

// The presence lines of the variable phases in a block: a count m and m
// lines.
void skipVariableLines(EngineFileCursor& c) {
  const int m = c.integer("the number of present variable phases");
  if (m < 0) c.fail("the number of present variable phases", "it is negative");
  c.skipLine();
  for (int i = 0; i < m; ++i) c.text("a line of a variable phase");
}

}  // namespace

std::vector<std::string> splitNameList(std::string_view line, NameKind kind, ImportVariant variant) {
  const bool var = variant == ImportVariant::VariablePhases;
  const auto keep = [&](char c) {
    if (isLetter(c)) return true;
    if (kind == NameKind::Element) return false;
    if (c >= '1' && c <= '9') return true;
    return var && kind == NameKind::Phase && c == '-';
  };
  std::vector<std::string> names(1);
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const char c = line[i];
    if (c == ',') {
      names.emplace_back();
    } else if (keep(c)) {
      // The element names of the variant keep at most two letters.
      if (var && kind == NameKind::Element && names.back().size() >= 2) continue;
      names.back() += c;
    }
  }
  return names;
}

ImportDataFile parseImportDataFile(std::string_view text, const std::string& fileName, ImportVariant variant) {
  ImportDataFile d;
  std::istringstream in{std::string(text)};
  try {
    common::FreeFormatReader r(in, fileName);
    r.record("the title");
    r.beginRead();
    int header[8] = {};
    r.integers(header, 8, "the header (NE, NEC, NG, NKR, NKR0, NKV, NKV0, ITMAX)");
    d.NE = header[0];
    d.NEC = header[1];
    d.NG = header[2];
    d.NKR = header[3];
    d.NKV = header[5];
    const auto bad = [&](const std::string& what) {
      throw ResultFileError(fileName + ", line 2: " + what + "; the data file cannot be used for the result tables");
    };
    if (d.NE < 1 || d.NE > kTableColumns) bad("NE = " + std::to_string(d.NE) + " elements (1 to 12 possible)");
    if (d.NEC < 0 || d.NEC > d.NE) bad("NEC = " + std::to_string(d.NEC) + " condensed elements (0 to NE possible)");
    if (d.NG < 0 || d.NG > kDataMaxGas) bad("NG = " + std::to_string(d.NG) + " gas species (0 to 80 possible)");
    if (d.NKR < 0 || d.NKR > kDataMaxPhases) bad("NKR = " + std::to_string(d.NKR) + " phases (0 to 30 possible)");
    if (d.NKV < 0 || d.NKV > kDataMaxVariable)
      bad("NKV = " + std::to_string(d.NKV) + " variable phases (0 to 3 possible)");
    for (int i = 0; i < d.NG; ++i) {
      r.beginRead();
      double set[6];
      r.reals(set, 6, "a gas data set");
    }
    d.nu.assign(static_cast<std::size_t>(d.NG), std::vector<int>(static_cast<std::size_t>(d.NE)));
    for (auto& row : d.nu) {
      r.beginRead();
      r.integers(row.data(), row.size(), "a stoichiometric number of a gas species");
    }
  } catch (const common::ReadError& e) {
    throw ResultFileError(e.what());
  }

  // The name block: the first line after the title that begins with an
  // apostrophe, then the gas names and the phase names.
  // Scanned in place: only the three lines of the block are copied.
  const auto lineAt = [&](std::size_t pos) {
    std::string_view line = text.substr(pos, text.find('\n', pos) - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return std::string(line);
  };
  const auto nextLine = [&](std::size_t pos) {
    const std::size_t end = text.find('\n', pos);
    return end == std::string_view::npos ? text.size() : end + 1;
  };
  std::size_t first = nextLine(0);
  while (first < text.size() && text[first] != '\'') first = nextLine(first);
  const std::size_t second = nextLine(first), third = nextLine(second);
  if (third >= text.size())
    throw ResultFileError(fileName + ": the name block (element, gas and phase lists) is missing");
  d.elements = splitNameList(lineAt(first), NameKind::Element, variant);
  d.gases = splitNameList(lineAt(second), NameKind::Species, variant);
  d.phases = splitNameList(lineAt(third), NameKind::Phase, variant);
  return d;
}

namespace {

// The counts of a "GASPH" file (NG, NE, NKR, NKV) from its line 2, checked,
// with the header lines after it passed over.
struct SeriesCounts {
  int NGx, A, B, C;
};

SeriesCounts readSeriesHeader(EngineFileCursor& c, ImportVariant variant) {
  const bool var = variant == ImportVariant::VariablePhases;
  c.text("the title");
  const int NGx = c.integer("NG");
  const int A = c.integer("NE");
  const int B = c.integer("NKR");
  const int C = c.integer("NKV");
  c.skipLine();
  checkTableCounts(c, NGx, B, "condensed phases");
  if (A < 0 || (var && C < 0)) c.fail("the counts of line 2", "a count is negative");
  if (var) checkTableCounts(c, NGx, static_cast<long long>(B) + C, "condensed and variable phases");
  skipHeader(c, B, C, variant);
  return {NGx, A, B, C};
}

}  // namespace

ImportedTables convertSeries(const ImportDataFile& data, std::string_view gasph, const std::string& fileName,
                             ImportVariant variant) {
  const bool var = variant == ImportVariant::VariablePhases;
  EngineFileCursor c(gasph, fileName);
  if (c.atEnd())
    throw ResultFileError(fileName + " is empty: the engine computed no temperature (check T1, T2 and Delta T)");
  const auto [NGx, A, B, C] = readSeriesHeader(c, variant);

  GasRows g;
  while (!c.atEnd()) {
    g.T.push_back(c.real("the temperature"));
    c.real("the volume or pressure");
    c.skipLine();
    g.lgp.push_back(readLgp(c, NGx));
    c.skipCharacters(var ? B + C : B, "the presence flags");
    if (var) skipVariableLines(c);
    c.skipReals(A, "a gas-phase amount of a component");
    c.skipLine();
  }
  if (g.T.empty()) throw ResultFileError(fileName + " holds no temperature: the engine computed no equilibrium");
  deriveGasQuantities(data, g);
  ImportedTables t;
  writePressureAndSolubility(data, g, NGx, t);
  return t;
}

std::vector<PresentPhases> presentPhasesOfSeries(std::string_view gasph, const std::string& fileName,
                                                 ImportVariant variant) {
  // The layout of convertSeries; the presence flags are read instead of
  // passed over.
  const bool var = variant == ImportVariant::VariablePhases;
  EngineFileCursor c(gasph, fileName);
  if (c.atEnd()) return {};
  const auto [NGx, A, B, C] = readSeriesHeader(c, variant);
  std::vector<PresentPhases> rows;
  while (!c.atEnd()) {
    PresentPhases row;
    row.T = c.real("the temperature");
    c.real("the volume or pressure");
    c.skipLine();
    c.skipReals(NGx, "lg p");
    for (int j = 0; j < (var ? B + C : B); ++j) row.present.push_back(c.integer("a presence flag") != 0);
    c.skipLine();
    if (var) skipVariableLines(c);
    c.skipReals(A, "a gas-phase amount of a component");
    c.skipLine();
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// One sink block of "TRANSP": its temperature and partial pressures into
// `g`, its rates (pure phases, then variable phases) into `rates`, the
// composition of the last present variable phase into `x` and the engine's
// transport efficiencies into `efficiencies` (NaN where the field did not
// hold the value).
void readSink(EngineFileCursor& c, int NGx, int NKRx, int C, bool var, GasRows& g,
              std::vector<std::vector<double>>& rates, double& x, std::vector<std::vector<double>>& efficiencies) {
  g.T.push_back(c.real("the sink temperature"));
  c.real("the volume or pressure");
  c.skipLine();
  g.lgp.push_back(readLgp(c, NGx));
  std::vector<double> row = c.reals(NKRx, "a transport rate");
  c.skipLine();
  if (var) {
    for (double v : c.reals(C, "a transport rate of a variable phase")) row.push_back(v);
    c.skipLine();
    const int m = c.integer("the number of present variable phases");
    if (m < 0) c.fail("the number of present variable phases", "it is negative");
    c.skipLine();
    for (int i = 0; i < m; ++i) {
      c.integer("the number of a variable phase");
      x = c.real("the composition of a variable phase");
      c.skipLine();
    }
  }
  rates.push_back(std::move(row));
  std::vector<double> w(static_cast<std::size_t>(NGx));
  for (double& v : w) v = c.realOrOverflow("a transport efficiency");
  efficiencies.push_back(std::move(w));
  c.skipLine();
}

struct TransportCounts {
  int NGx, NKRx, C;  // gas species, pure phases and variable phases of the tables
  bool var;          // the importer for phases of variable composition
  double x;          // composition of the variable phase at the last sink
};

// The tables "w_" (efficiencies from the source to every sink), "CVT_"
// (rates x 10^6) and, for a variable phase, its composition line.
//
// The efficiencies are the engine's (`efficiencies`, one row per sink): it
// forms them from the gas amounts in full precision, whereas the partial
// pressures of "TRANSP" carry 5 decimals of lg p, which moves a large w in
// its fourth digit (-6.40640 instead of -6.40577 for O2 at the first sink
// of the Cu-O-Cl example). Only a field the engine could not fill
// (asterisks) is formed here from the partial pressures,
// w(i,r) = p(i,1)/S(1) - p(i,r)/S(r). The source row is 0.
void writeTransportTables(const ImportDataFile& data, const GasRows& g, const std::vector<std::vector<double>>& rates,
                          const std::vector<std::vector<double>>& efficiencies, const TransportCounts& n,
                          ImportedTables& t) {
  std::vector<std::vector<double>> w;
  for (std::size_t r = 0; r < g.p.size(); ++r) {
    std::vector<double> row(static_cast<std::size_t>(n.NGx));
    for (std::size_t i = 0; i < row.size() && r > 0; ++i) {
      const double engine = efficiencies[r - 1][i];
      row[i] = std::isnan(engine) ? g.p[0][i] / g.S[0] - g.p[r][i] / g.S[r] : engine;
    }
    w.push_back(std::move(row));
  }
  t.w = tableText("Temperatur", firstNames(data.gases, n.NGx), g.T, w);

  std::vector<std::string> names = firstNames(data.phases, n.NKRx);
  for (int v = 0; v < n.C; ++v) names.push_back(" " + nameAt(data.phases, static_cast<std::size_t>(n.NKRx + v)));
  std::vector<double> sinkT(g.T.begin() + 1, g.T.end());
  std::vector<std::vector<double>> scaled = rates;
  for (auto& row : scaled)
    for (double& v : row) v *= 1e6;
  t.CVT = tableText(n.var ? "Temperatur  " : "Temperatur", names, sinkT, scaled);
  if (n.var && n.C > 0)
    t.ns = formatFixed(n.x, 12, 6) + formatFixed(rates.front()[static_cast<std::size_t>(n.NKRx)] * 1e6, 12, 5);
}

}  // namespace

ImportedTables convertTransport(const ImportDataFile& data, std::string_view transp, const std::string& fileName,
                                ImportVariant variant) {
  const bool var = variant == ImportVariant::VariablePhases;
  EngineFileCursor c(transp, fileName);
  if (c.atEnd()) throw ResultFileError(fileName + " is empty: the engine computed no equilibrium");
  c.text("the title");
  const int NGx = c.integer("NG");
  c.integer("NE");
  const int NKRx = c.integer("NKR");
  const int C = var ? c.integer("NKV") : 0;
  c.skipLine();
  if (C < 0) c.fail("the counts of line 2", "a count is negative");
  checkTableCounts(c, NGx, NKRx, "condensed phases");
  checkTableCounts(c, NGx, static_cast<long long>(NKRx) + C,
                   var ? "condensed and variable phases" : "condensed phases");
  skipHeader(c, NKRx, C, variant);

  GasRows g;
  std::vector<std::vector<double>> rates;  // sinks only: pure phases, then variable phases
  std::vector<std::vector<double>> efficiencies;  // sinks only, as the engine wrote them
  double x = 0;                            // composition of the variable phase at the last sink
  // The source.
  g.T.push_back(c.real("the source temperature"));
  c.real("the volume or pressure");
  c.skipLine();
  g.lgp.push_back(readLgp(c, NGx));
  c.skipCharacters(NKRx + C, "the presence flags");
  if (var) skipVariableLines(c);
  c.skipReals(NGx, "the line of zeros that closes the source block");
  c.skipLine();
  if (c.atEnd()) {
    ImportedTables none;
    none.noDeposition = true;
    return none;
  }
  // The sinks.
  while (!c.atEnd()) readSink(c, NGx, NKRx, C, var, g, rates, x, efficiencies);

  deriveGasQuantities(data, g);
  ImportedTables t;
  writePressureAndSolubility(data, g, NGx, t);
  writeTransportTables(data, g, rates, efficiencies, {NGx, NKRx, C, var, x}, t);
  return t;
}

namespace {

ImportResult failed(std::string message) { return {ImportResult::Status::Failed, std::move(message)}; }

ImportResult importFiles(ExchangeFiles& files, const std::string& dataFileName, bool transport, ImportVariant variant) {
  const fs::path dir = files.workDir();
  for (const char* prefix : kTablePrefixes) common::removeAllVariants(dir, prefix + dataFileName);

  const auto dataText = readFileBytes(dir / dataFileName);
  if (!dataText) return failed("Cannot open the data file copy " + (dir / dataFileName).string() + ".");
  const char* engineName = transport ? "TRANSP" : "GASPH";
  const fs::path enginePath = common::findExisting(dir, engineName);
  const auto engineText = enginePath.empty() ? std::nullopt : readFileBytes(enginePath);
  if (!engineText) return failed(std::string("The engine left no ") + engineName + " file in " + dir.string() + ".");

  ImportedTables tables;
  try {
    const ImportDataFile data = parseImportDataFile(*dataText, dataFileName, variant);
    tables = transport ? convertTransport(data, *engineText, engineName, variant)
                       : convertSeries(data, *engineText, engineName, variant);
  } catch (const ResultFileError& e) {
    return failed(e.what());
  }
  try {
    if (tables.noDeposition) {
      writeFileBytes(files.prepareForWrite("erf.tmp"),
                     std::to_string(kNoDepositionStatus) + kEol + kNoDepositionText + kEol);
      return {ImportResult::Status::NoDeposition, {}};
    }
    const std::pair<const char*, const std::string*> outputs[] = {
        {"p_", &tables.p}, {"l_", &tables.l}, {"w_", &tables.w}, {"CVT_", &tables.CVT}, {"ns_", &tables.ns}};
    for (const auto& [prefix, text] : outputs)
      if (!text->empty()) writeFileBytes(files.prepareForWrite(prefix + dataFileName), *text);
  } catch (const FileError& e) {
    return failed(e.what());
  }
  return {ImportResult::Status::Written, {}};
}

}  // namespace

ImportResult ImportSeries(ExchangeFiles& files, const std::string& dataFileName) {
  return importFiles(files, dataFileName, false, ImportVariant::Plain);
}
ImportResult ImportSeriesVar(ExchangeFiles& files, const std::string& dataFileName) {
  return importFiles(files, dataFileName, false, ImportVariant::VariablePhases);
}
ImportResult ImportTransport(ExchangeFiles& files, const std::string& dataFileName) {
  return importFiles(files, dataFileName, true, ImportVariant::Plain);
}
ImportResult ImportTransportVar(ExchangeFiles& files, const std::string& dataFileName) {
  return importFiles(files, dataFileName, true, ImportVariant::VariablePhases);
}

namespace {

// The names of a name list line ('Cu,Cu (l),CuCl'), as written; nothing
// when the line has no quoted list.
std::optional<std::vector<std::string>> quotedNames(const std::string& line) {
  const std::size_t open = line.find('\''), close = line.rfind('\'');
  if (open == std::string::npos || close <= open) return std::nullopt;
  std::vector<std::string> written(1);
  for (char c : line.substr(open + 1, close - open - 1)) {
    if (c == ',')
      written.emplace_back();
    else
      written.back() += c;
  }
  for (auto& name : written) name = trim(name);
  return written;
}

}  // namespace

std::vector<std::string> writtenPhaseNames(const std::filesystem::path& workDir) {
  const auto lines = readFirstTextLines(common::findExisting(workDir, "textfile"), 3);
  if (!lines || lines->size() < 3) return {};
  return quotedNames((*lines)[2]).value_or(std::vector<std::string>{});
}

std::map<std::string, std::string> writtenNames(const std::filesystem::path& workDir) {
  // "textfile" holds the name block of the data file: the element, gas and
  // phase lists as the data file writes them ('Cu,Cu (l),CuCl,...'). The
  // tables carry the squeezed forms the importers make of them.
  std::map<std::string, std::string> shown;
  const auto lines = readFirstTextLines(common::findExisting(workDir, "textfile"), 3);
  if (!lines) return shown;
  for (std::size_t l = 1; l < 3 && l < lines->size(); ++l) {
    const std::string& line = (*lines)[l];
    const auto names = quotedNames(line);
    if (!names) continue;
    const std::vector<std::string>& written = *names;
    const std::size_t open = line.find('\'');
    for (const ImportVariant variant : {ImportVariant::Plain, ImportVariant::VariablePhases}) {
      const auto squeezed = splitNameList(line.substr(open), l == 1 ? NameKind::Species : NameKind::Phase, variant);
      for (std::size_t i = 0; i < squeezed.size() && i < written.size(); ++i)
        if (!squeezed[i].empty() && squeezed[i] != written[i]) shown.emplace(squeezed[i], written[i]);
    }
  }
  return shown;
}

}  // namespace pelkaro
