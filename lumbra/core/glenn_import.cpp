#include "lumbra/core/glenn_import.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"

#include <cctype>
#include <cmath>

namespace lumbra {

namespace fs = std::filesystem;

double lnAtmOverBar() {
  static const double value = std::log(1.01325);
  return value;
}

const std::vector<Correction>& corrections() {
  static const std::vector<Correction> table = {
      {"FeCL3", -253132.0, -1059104.288,
       "The file gives Hf(298.15) = -1059104.288 J/mol, which is -253132 x 4.184: the value in joules "
       "converted from calories a second time. Its cited source (Chase 1998, p879) gives -253.1 kJ/mol."},
  };
  return table;
}

std::vector<std::string> applyCorrections(std::vector<GlennSpecies>& species) {
  std::vector<std::string> changed;
  for (const Correction& c : corrections())
    for (GlennSpecies& s : species) {
      if (s.condensed || s.name != c.name || std::fabs(s.enthalpyOfFormation - c.wrongValue) > 0.01) continue;
      // H/R = ... + b1: a constant shift of b1 moves H(T) and nothing else.
      const double shift = (c.enthalpyOfFormation - s.enthalpyOfFormation) / kGlennGasConstant;
      for (TemperatureInterval& i : s.intervals) i.b1 += shift;
      s.enthalpyOfFormation = c.enthalpyOfFormation;
      changed.push_back(s.name);
    }
  return changed;
}

fs::path installedCoefficientFile() {
  std::error_code ec;
  const fs::path exeDir = pelkaro::executableDirectory();
  if (!exeDir.empty()) {
    const fs::path beside = exeDir.parent_path() / "share" / "pelkaro" / "thermo.inp";
    if (fs::is_regular_file(beside, ec)) return beside;
  }
  const fs::path installed = fs::path(LUMBRA_INSTALLED_DATA_DIR) / "thermo.inp";
  if (fs::is_regular_file(installed, ec)) return installed;
  return fs::path(LUMBRA_SOURCE_DATA_DIR) / "thermo.inp";
}

std::vector<GlennSpecies> loadCoefficientFile(const fs::path& path) {
  std::string text;
  try {
    pelkaro::requireRegularFile(path);
    const auto bytes = pelkaro::readFileBytes(path);
    if (!bytes) throw CoefficientFileError("Cannot read the coefficient file " + path.string());
    text = *bytes;
  } catch (const pelkaro::FileError& e) {
    throw CoefficientFileError(e.what());
  }
  auto species = readCoefficientFile(text, path.string());
  applyCorrections(species);
  return species;
}

namespace {

// "CL" -> "Cl", "FE" -> "Fe", "Cu" -> "Cu".
std::string chemicalSymbol(const std::string& symbol) {
  std::string out = symbol;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(out[i]))
                                      : std::tolower(static_cast<unsigned char>(out[i])));
  return out;
}

// The phase mark at the end of a condensed record's name: "(cr)" of
// "Cu2O(cr)", "(L)" of "CuCL(L)"; empty when the name has none.
std::string phaseMark(const std::string& name) {
  if (name.empty() || name.back() != ')') return {};
  const auto open = name.rfind('(');
  return open == std::string::npos ? std::string{} : name.substr(open);
}

std::string countText(double n) {
  if (n == 1) return {};
  std::string s;
  if (n == std::floor(n) && std::fabs(n) < 1e9)
    s = std::to_string(static_cast<long long>(n));
  else
    common::num::appendShortest(s, n);
  return s;
}

// The interval of T: the first that reaches it, the nearest one outside.
const TemperatureInterval& intervalOf(const ImportedSpecies& s, double T) {
  for (const auto& i : s.intervals)
    if (T <= i.Tmax) return i;
  return s.intervals.back();
}

}  // namespace

std::string chemicalName(const GlennSpecies& s) {
  std::string name;
  for (const auto& [symbol, count] : s.formula) name += chemicalSymbol(symbol) + countText(count);
  if (!s.condensed) return name;
  const std::string mark = phaseMark(s.name);
  if (mark == "(cr)") return name + "(s)";
  if (mark == "(L)") return name + "(l)";
  return name + mark;
}

std::string recordFormula(const ImportedSpecies& s) {
  if (!s.condensed) return s.name;
  const auto open = s.name.rfind('(');
  const std::string formula = open == std::string::npos ? s.name : s.name.substr(0, open);
  // Data file creation reads a "(" in a condensed record as the mark of a
  // liquid, so solid forms ("(s)", "(a)", "(b)") lose their mark.
  return s.name.ends_with("(l)") ? formula + "(l)" : formula;
}

std::vector<ImportedSpecies> importSpecies(const std::vector<GlennSpecies>& all,
                                           const std::vector<std::string>& elements) {
  std::vector<ImportedSpecies> out;
  for (const GlennSpecies* g : speciesOfElements(all, elements)) {
    if (g->intervals.empty()) continue;
    // The file describes some phases in two records of one name (Fe(a)
    // below and above its magnetic transition); they follow each other.
    if (!out.empty() && out.back().fileName == g->name && out.back().condensed == g->condensed) {
      out.back().intervals.insert(out.back().intervals.end(), g->intervals.begin(), g->intervals.end());
      continue;
    }
    ImportedSpecies s;
    s.fileName = g->name;
    s.name = chemicalName(*g);
    for (const auto& [symbol, count] : g->formula) s.formula.emplace_back(chemicalSymbol(symbol), count);
    s.condensed = g->condensed;
    s.molarMass = g->molarMass;
    s.intervals = g->intervals;
    out.push_back(std::move(s));
  }
  return out;
}

std::string dataRangeText(const ImportedSpecies& s) {
  std::string out;
  const auto& iv = s.intervals;
  for (std::size_t k = 0; k < iv.size(); ++k) {
    // Intervals that join form one range; a gap starts another.
    if (k == 0 || iv[k].Tmin != iv[k - 1].Tmax) out += (k ? ", " : "") + common::num::shortest(iv[k].Tmin) + "-";
    if (k + 1 == iv.size() || iv[k + 1].Tmin != iv[k].Tmax) out += common::num::shortest(iv[k].Tmax) + " K";
  }
  return out;
}

double heatCapacityOverR(const ImportedSpecies& s, double T) { return heatCapacityOverR(intervalOf(s, T), T); }
double enthalpyOverRT(const ImportedSpecies& s, double T) { return enthalpyOverRT(intervalOf(s, T), T); }
double entropyOverR(const ImportedSpecies& s, double T) { return entropyOverR(intervalOf(s, T), T); }

double gibbsOverRTAtm(const ImportedSpecies& s, double T) {
  const double g = enthalpyOverRT(s, T) - entropyOverR(s, T);
  return s.condensed ? g : g + lnAtmOverBar();
}

}  // namespace lumbra
