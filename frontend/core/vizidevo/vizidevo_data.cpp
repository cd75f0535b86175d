/*
 * Loads a result file of the engine into a ResultSet and derives pressures, solubilities,
 * efficiencies and migration rates from it. loadResultFile reads the text within a size bound and
 * hands it to loadResultText, which reads the counts, the head and then one block per temperature
 * through a single forward cursor, so each reader must consume exactly its own lines. The phase
 * and gas names give the stoichiometric coefficients, and these give the solvent choices. After a
 * later setSolvent, Recompute has to run again; ConvertMigrationRates does not depend on the
 * solvent, only on the unit and the geometry.
 */
#include "frontend/core/vizidevo/vizidevo_data.hpp"

#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/results/result_file_cursor.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pelkaro::viz {

namespace {

using TextCursor = ResultFileCursor;

// The extension with its dot, in the case it was written. A dot in a directory name does not
// count, so "run.1/data" gives an empty string.
std::string extensionOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return fileName.substr(dot);
}

std::string baseName(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Plain ASCII ranges, so the result does not depend on the locale, and a negative char is
// harmless, unlike with std::isupper.
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Brings a name list to its declared count: surplus names are cut and missing ones become empty
// strings, so later loops can index by the counts. The count must not be negative, which
// checkLimits has ensured by then.
std::vector<std::string> fitted(std::vector<std::string> names, int count) {
  names.resize(static_cast<std::size_t>(count));
  return names;
}

// The names of a list line as written, without the apostrophes and the
// blanks around each name.
std::vector<std::string> writtenNames(const std::string& line) {
  // Starting with one entry and adding one at each comma gives the same positions as
  // parseNameList, and shownNames relies on that to pair the two lists.
  std::vector<std::string> names(1);
  for (char ch : line) {
    if (ch == ',')
      names.emplace_back();
    else if (ch != '\'')
      names.back() += ch;
  }
  for (auto& n : names) {
    const std::size_t a = n.find_first_not_of(" \t"), b = n.find_last_not_of(" \t\r");
    n = a == std::string::npos ? std::string() : n.substr(a, b - a + 1);
  }
  return names;
}

// `shown` where it has a name for a position, else the squeezed name.
std::vector<std::string> shownNames(const std::vector<std::string>& squeezed, const std::vector<std::string>& shown) {
  std::vector<std::string> out = squeezed;
  for (std::size_t i = 0; i < out.size() && i < shown.size(); ++i)
    if (!shown[i].empty()) out[i] = shown[i];
  return out;
}

// The counts of line 2 within the tables; an empty text when they fit.
std::string checkLimits(const ResultSet& s, const std::string& file) {
  auto over = [&](const char* what, int n, int limit) {
    return file + " declares " + std::to_string(n) + " " + what + "; VizIdevo can show " + std::to_string(limit) +
           " at most";
  };
  // Negative counts are turned away first because the counts later become vector sizes, where a
  // negative int would turn into a huge std::size_t.
  if (s.NG < 0 || s.NE < 0 || s.NKR < 0 || s.NKV < 0) return file + ", line 2: a count is negative";
  if (s.NG > kMaxGasSpecies) return over("gas species", s.NG, kMaxGasSpecies);
  if (s.NE > kMaxComponents) return over("components", s.NE, kMaxComponents);
  if (s.NKV > kMaxVariablePhases) return over("phases of variable composition", s.NKV, kMaxVariablePhases);
  if (s.NKR + s.NKV > kMaxCondensed) return over("condensed phases", s.NKR + s.NKV, kMaxCondensed);
  return {};
}

// Reads from the component list to the pressure or volume, in file order. The counts must have
// passed checkLimits, since they set the length of the lists and loops here.
void readHead(TextCursor& in, ResultSet& s, const std::string& file) {
  const std::vector<std::string> comps = parseNameList(in.text("the component list"), NameList::Components);
  const std::string gasLine = in.text("the gas-name list");
  const std::string phaseLine = in.text("the condensed-name list");
  const std::vector<std::string> gases = parseNameList(gasLine, NameList::Gases);
  const std::vector<std::string> phases = parseNameList(phaseLine, NameList::Condensed);
  // More names than the tables hold would not fit them.
  if (static_cast<int>(comps.size()) > kMaxComponents || static_cast<int>(gases.size()) > kMaxGasSpecies ||
      static_cast<int>(phases.size()) > kMaxCondensed)
    throw ResultFileError(file + ": a name list (lines 3 to 5) holds more names than VizIdevo's tables");
  s.components = fitted(comps, s.NE);
  s.gasNames = fitted(gases, s.NG);
  // One list serves both kinds of condensed phase: the first NKR places are the pure phases, the
  // next NKV those of variable composition. The presence flags and rates of a row use the same
  // index.
  s.condensedNames = fitted(phases, s.phases());
  s.gasShown = shownNames(s.gasNames, writtenNames(gasLine));
  s.condensedShown = shownNames(s.condensedNames, writtenNames(phaseLine));
  // Only the pure phases have a molar mass, so this vector must not be indexed with a phase of
  // variable composition.
  for (int j = 0; j < s.NKR; ++j) s.molarMasses.push_back(in.real("a molar mass"));
  in.skipLine();
  if (s.NKV > 0) {
    // The molar data of the phases of variable composition: a line of their
    // counts (80 a line), then each phase's numbers (30 a line).
    std::vector<int> counts;
    // All counts stand together ahead of the data, so they are collected before the first phase's
    // numbers are passed over.
    for (int v = 0; v < s.NKV; ++v) counts.push_back(in.integer("a count of molar data"));
    in.skipLine();
    for (int count : counts) {
      // Without the bound, a misread count would swallow the temperature blocks that follow as if
      // they were molar data.
      if (count < 0 || count > 1000) in.fail("a count of molar data", std::to_string(count) + " is not a count");
      for (int i = 0; i < count; ++i) in.skipValue("molar data of a phase of variable composition");
      in.skipLine();
    }
  }
  in.skipLine();  // the mode line ("P " or "V ")
  in.skipLine();  // the pressure or volume
  s.compositionNames.clear();
  for (int v = 0; v < s.NKV; ++v) {
    std::vector<std::string> names;
    // The written name is needed because the squeezed one has lost its parentheses: Zn(y)Cd(1-y)S
    // is ZnyCd1yS in condensedNames, where the variable y can no longer be told apart.
    withoutCompositionVariables(s.condensedShown[static_cast<std::size_t>(s.NKR + v)], &names);
    s.compositionNames.push_back(std::move(names));
  }
}

// The composition lines of the phases of variable composition in a block:
// their number m, then per present phase a line of its number (1..NKV) and
// its composition values (none, one or two, by model).
std::vector<std::vector<double>> readCompositions(TextCursor& in, const ResultSet& s) {
  // One entry per phase, also for the absent ones, whose list stays empty. The file's numbers 1 to
  // NKV become the indices 0 to NKV - 1.
  std::vector<std::vector<double>> out(static_cast<std::size_t>(s.NKV));
  const int m = in.integer("the number of present phases of variable composition");
  if (m < 0 || m > s.NKV)
    in.fail("the number of present phases of variable composition", std::to_string(m) + " is not between 0 and NKV");
  in.skipLine();
  for (int i = 0; i < m; ++i) {
    const std::string line = in.text("a composition line");
    std::vector<std::string> fields;
    // The line is split into words first, since the number of values differs between phases and
    // only the end of the line shows where they stop.
    std::istringstream words(line);
    for (std::string w; words >> w;) fields.push_back(w);
    int id = 0;
    if (fields.empty() || !common::FreeFormatReader::parseInteger(fields[0], id) || id < 1 || id > s.NKV)
      throw ResultFileError(in.file() + ": a composition line (\"" + line +
                            "\") does not begin with the number of a phase of variable composition");
    std::vector<double>& values = out[static_cast<std::size_t>(id - 1)];
    for (std::size_t f = 1; f < fields.size(); ++f) {
      double v = 0;
      if (!common::FreeFormatReader::parseReal(fields[f], v))
        throw ResultFileError(in.file() + ": a composition line (\"" + line + "\"): '" + fields[f] +
                              "' is not a number");
      values.push_back(v);
    }
  }
  return out;
}

// Reads one block per temperature until the text ends. Each pass appends exactly one entry to
// every per-row vector, also where the block has no such data, so one row index fits them all.
void readRows(TextCursor& in, ResultSet& s, const std::string& file) {
  const std::size_t NG = static_cast<std::size_t>(s.NG), NKR = static_cast<std::size_t>(s.NKR);
  const std::size_t phases = static_cast<std::size_t>(s.phases());
  while (!in.atEnd()) {
    if (s.rows() == kMaxRows)
      throw ResultFileError(file + " holds more than " + std::to_string(kMaxRows) +
                        " temperatures; VizIdevo can show 50 at most");
    // The first block of a transport file is the source: it carries presence flags like a gas file
    // and has no rates. This must be settled before T grows below, because the test is that no row
    // has been stored yet.
    const bool source = s.kind == ResultKind::Transport && s.rows() == 0;
    const bool flags = s.kind == ResultKind::Gas || source;
    s.T.push_back(in.real("the temperature"));
    in.skipValue("the volume or pressure");
    in.skipLine();
    std::vector<double> lgp(NG);
    for (double& v : lgp) {
      v = in.real("lg p");
      if (v == 0) v = -30.0;  // below the engine's output limit: absent
    }
    in.skipLine();
    s.lgp.push_back(std::move(lgp));
    std::vector<int> present(phases, 0);
    std::vector<double> rate(phases, 0.0);
    if (flags) {
      for (int& f : present) f = in.integer("a presence flag");
      in.skipLine();
    } else {
      // The rates of the pure phases, then (on a line of their own, empty
      // without phases of variable composition) those of the others.
      for (std::size_t j = 0; j < NKR; ++j) rate[j] = in.real("a migration rate");
      in.skipLine();
      if (s.NKV > 0) {
        for (std::size_t j = NKR; j < phases; ++j)
          rate[j] = in.real("a migration rate of a phase of variable composition");
        in.skipLine();
      }
    }
    // Both vectors are stored whichever of them was read; the other keeps its zeros. The zeros in
    // present for a sink row therefore do not say that a phase is absent.
    s.present.push_back(std::move(present));
    s.rawRate.push_back(std::move(rate));
    s.composition.push_back(s.NKV > 0 ? readCompositions(in, s) : std::vector<std::vector<double>>{});
    std::vector<double> efficiency(NG, 0.0);
    if (s.kind == ResultKind::Gas) {
      // These amounts are not kept, but each must be consumed so that the next block starts at its
      // temperature.
      for (int i = 0; i < s.NE; ++i) in.skipValue("a gas-phase amount");
    } else if (source) {
      for (std::size_t i = 0; i < NG; ++i) in.skipValue("the line of zeros that closes the source block");
    } else {
      // A NaN among these values is no obstacle later: Recompute then derives that efficiency from
      // the pressures.
      for (double& w : efficiency) w = in.realOrOverflow("a transport efficiency");
    }
    s.engineEfficiency.push_back(std::move(efficiency));
    in.skipLine();
  }
}

// Fills one row of coefficients per gas and per condensed phase, with one entry per component, and
// marks the components that occur in a condensed phase. setSolvent and Recompute depend on the NEC
// counted here.
void deriveStoichiometry(ResultSet& s) {
  s.gasStoich.clear();
  s.condensedStoich.clear();
  for (const auto& n : s.gasNames) {
    std::vector<int> row;
    // Gas coefficients are parsed as integers, so the cast back from double loses nothing.
    for (double v : stoichiometryFromName(n, s.components, false)) row.push_back(static_cast<int>(v));
    s.gasStoich.push_back(std::move(row));
  }
  for (int j = 0; j < s.phases(); ++j) {
    // A phase of variable composition is read from its written name without
    // the composition variables: Zn(y)Cd(1-y)S holds Zn, Cd and S.
    const std::string name = s.variable(j) ? withoutCompositionVariables(s.condensedShown[static_cast<std::size_t>(j)])
                                           : s.condensedNames[static_cast<std::size_t>(j)];
    s.condensedStoich.push_back(stoichiometryFromName(name, s.components, true));
  }
  s.inCondensed.assign(static_cast<std::size_t>(s.NE), false);
  s.NEC = 0;
  for (int c = 0; c < s.NE; ++c) {
    for (const auto& row : s.condensedStoich)
      if (row[static_cast<std::size_t>(c)] > 0) s.inCondensed[static_cast<std::size_t>(c)] = true;
    if (s.inCondensed[static_cast<std::size_t>(c)]) ++s.NEC;
  }
}

}  // namespace

// Splits at commas and keeps only the characters allowed for the kind, so quotes and blanks
// vanish. An empty field stays as an empty name to preserve the positions, and an empty line gives
// one empty name.
std::vector<std::string> parseNameList(const std::string& line, NameList kind) {
  std::vector<std::string> names(1);
  for (char ch : line) {
    if (ch == ',') {
      names.emplace_back();
      continue;
    }
    const bool letter = isUpper(ch) || isLower(ch);
    bool keep = letter;
    if (kind == NameList::Gases) keep = letter || isDigit(ch);
    if (kind == NameList::Condensed) keep = letter || isDigit(ch) || ch == '.';
    if (!keep) continue;
    // A chemical symbol has at most two letters; further letters of the field are dropped.
    if (kind == NameList::Components && names.back().size() >= 2) continue;
    names.back() += ch;
  }
  return names;
}

// Splits the name into symbols with coefficients, then looks up each component: Al2Cl6 with the
// components Al, Cl and H gives 2, 6 and 0. Symbols that are not in the component list are
// ignored.
std::vector<double> stoichiometryFromName(const std::string& name, const std::vector<std::string>& components,
                                          bool condensed) {
  struct Symbol {
    std::string symbol, coefficient;
  };
  std::vector<Symbol> symbols;
  for (char ch : name) {
    if (isUpper(ch)) {
      // A capital opens a new symbol and a small letter extends the last one, which tells CO (C
      // and O) from Co.
      symbols.push_back({std::string(1, ch), {}});
    } else if (isLower(ch)) {
      if (!symbols.empty() && symbols.back().symbol.size() < 2) symbols.back().symbol += ch;
    } else if (isDigit(ch) || (condensed && ch == '.')) {
      if (!symbols.empty() && symbols.back().coefficient.size() < 10) symbols.back().coefficient += ch;
    }
  }
  std::vector<double> coeff(components.size(), 0.0);
  for (std::size_t c = 0; c < components.size(); ++c)
    for (const auto& s : symbols) {
      if (s.symbol != components[c]) continue;  // the last occurrence of a symbol wins
      if (s.coefficient.empty()) {
        // A symbol without digits stands for one atom; 0 is left for components that do not occur.
        coeff[c] = 1;
      } else if (condensed) {
        // Condensed phases may have fractional coefficients, so Fe0.95O gives 0.95 for Fe. A text
        // that does not parse counts as 0, as it does for gases.
        double v = 0;
        coeff[c] = common::FreeFormatReader::parseReal(s.coefficient, v) ? v : 0;
      } else {
        int v = 0;
        coeff[c] = common::FreeFormatReader::parseInteger(s.coefficient, v) ? v : 0;
      }
    }
  return coeff;
}

// Copies the name without its groups such as (y), (1-y) or (l) and, if asked, returns the
// variables found in them. Zn(y)Cd(1-y)S gives ZnCdS and the single variable y. Pass no vector
// when only the name is wanted.
std::string withoutCompositionVariables(const std::string& name, std::vector<std::string>* variables) {
  std::string out;
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < name.size()) {
    // A parenthesis that never closes leaves this at npos and is copied like any other character.
    const std::size_t close = name[i] == '(' ? name.find(')', i) : std::string::npos;
    if (close != std::string::npos) {
      const std::string inside = name.substr(i + 1, close - i - 1);
      int letters = 0;
      bool onlyNumberSigns = true;
      char letter = 0;
      for (char ch : inside) {
        if (isLower(ch)) {
          ++letters;
          letter = ch;
        } else if (!(isDigit(ch) || ch == '-' || ch == '+' || ch == '.' || ch == ' ')) {
          onlyNumberSigns = false;
        }
      }
      // A group is dropped only if it holds exactly one small letter and otherwise just digits,
      // signs, points and blanks. The (OH) in Ca(OH)2 fails this by its capitals and stays in the
      // name.
      if (letters == 1 && onlyNumberSigns) {
        // l, s and g mark the state of matter ("(l)"), not a composition.
        if (letter != 'l' && letter != 's' && letter != 'g') found.emplace_back(1, letter);
        i = close + 1;
        continue;
      }
    }
    out += name[i++];
  }
  if (variables) {
    // compositionOf pairs names and values by position, so each variable may appear once only,
    // although y occurs twice in Zn(y)Cd(1-y)S. Sorting puts x before y wherever they stand in the
    // name.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    *variables = std::move(found);
  }
  return out;
}

// Pairs the composition values of phase v, counted from 0 among the phases of variable
// composition, with their names in row r. An index out of range or an absent phase gives an empty
// list.
std::vector<CompositionValue> compositionOf(const ResultSet& s, int v, int r) {
  if (r < 0 || r >= static_cast<int>(s.composition.size())) return {};
  const auto& row = s.composition[static_cast<std::size_t>(r)];
  if (v < 0 || v >= static_cast<int>(row.size())) return {};
  const std::vector<double>& values = row[static_cast<std::size_t>(v)];
  std::vector<std::string> names = v < static_cast<int>(s.compositionNames.size())
                                       ? s.compositionNames[static_cast<std::size_t>(v)]
                                       : std::vector<std::string>{};
  // Without a variable in the name: the engine's listing calls a single
  // value x, and a pair x and y.
  if (names.size() != values.size()) names = {"x", "y"};
  std::vector<CompositionValue> out;
  // The fallback offers two names, so a third value would be left out rather than read past the
  // end of the names.
  for (std::size_t i = 0; i < values.size() && i < names.size(); ++i) out.push_back({names[i], values[i]});
  return out;
}

// Gives for instance "x = 0.25000, y = 0.50000", or an empty text when there are no values.
std::string compositionText(const ResultSet& s, int v, int r) {
  std::string text;
  for (const CompositionValue& c : compositionOf(s, v, r))
    text += (text.empty() ? "" : ", ") + c.name + " = " + formatFixed(c.value, 0, 5);
  return text;
}

// Reads into a separate set and moves it to the caller's only after the last step, so the caller
// never gets half-read data.
LoadResult loadResultText(std::istream& stream, const std::string& fileName, ResultSet& set) {
  const std::string file = baseName(fileName);
  TextCursor in(stream, file);
  ResultSet fresh;
  try {
    fresh.title = in.text("the title");
    fresh.NG = in.integer("NG");
    fresh.NE = in.integer("NE");
    fresh.NKR = in.integer("NKR");
    fresh.NKV = in.integer("NKV");
    in.skipLine();
  } catch (const ResultFileError& e) {
    return {LoadResult::Status::Refused, e.what()};
  }
  if (std::string m = checkLimits(fresh, file); !m.empty()) return {LoadResult::Status::Refused, m};

  // Until here a refusal leaves the caller's set as it was. From here on a failure leaves it empty
  // except for the file name, as does an extension that is neither of the two below.
  set = ResultSet{};
  set.fileName = fileName;
  const std::string ext = extensionOf(fileName);
  if (ext == ".gas")
    fresh.kind = ResultKind::Gas;
  else if (ext == ".tra")
    fresh.kind = ResultKind::Transport;
  else
    return {LoadResult::Status::NotLoaded, {}};
  try {
    readHead(in, fresh, file);
    readRows(in, fresh, file);
  } catch (const ResultFileError& e) {
    return {LoadResult::Status::Refused, e.what()};
  }
  fresh.fileName = fileName;
  // The order matters: the coefficients give NEC and inCondensed, these give the solvent, and
  // Recompute needs all of them.
  deriveStoichiometry(fresh);
  setSolvent(fresh, -1);
  const std::vector<std::string> choices = solventChoices(fresh);
  // The last choice is component NEC + (NE - NEC) - 1 = NE - 1, the one Recompute treats as the
  // engine's own solvent.
  if (!choices.empty()) setSolvent(fresh, static_cast<int>(choices.size()) - 1);
  Recompute(fresh);
  // With these values the geometric factor crossSection / distance is 1.2 / 12 = 0.1.
  ConvertMigrationRates(fresh, 12.0, 1.2, MigrationUnit::MgPerHour);
  set = std::move(fresh);
  return {LoadResult::Status::Loaded, {}};
}

LoadResult loadResultFile(const std::string& path, ResultSet& set) {
  try {
    // Checked before the file is opened, because opening a named pipe can block until something
    // writes to it.
    requireRegularFile(path);
  } catch (const NotARegularFile& e) {
    return {LoadResult::Status::Refused, e.what()};
  }
  // The trial open gives a file that exists but cannot be read a message of its own.
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return {LoadResult::Status::Refused, "Cannot open the result file " + path};
  probe.close();
  // A result file of any real run is far below the bound; a device or a
  // huge file chosen by mistake is refused instead of read without end.
  std::string text;
  try {
    text = readFileLimited(path, kMaxFileBytes);
  } catch (const FileError& e) {
    return {LoadResult::Status::Refused, e.what()};
  }
  std::istringstream in(text);
  return loadResultText(in, path, set);
}

// Lists the components that occur in no condensed phase, in component order. The position in this
// list is the choice that setSolvent takes.
std::vector<std::string> solventChoices(const ResultSet& set) {
  std::vector<std::string> out;
  for (int c = 0; c < set.NE; ++c)
    if (!set.inCondensed[static_cast<std::size_t>(c)]) out.push_back(set.components[static_cast<std::size_t>(c)]);
  return out;
}

// Counts the choice from component NEC on, which matches solventChoices only if the components of
// the condensed phases come first in the component list. A choice out of range selects the last
// component. Without components the solvent becomes -1, which Recompute tests for.
void setSolvent(ResultSet& set, int choice) {
  const int chosen = set.NEC + choice;
  set.solvent = (choice >= 0 && chosen < set.NE) ? chosen : set.NE - 1;
}

// Rebuilds all values that depend on the solvent from lgp and the coefficients. It assigns every
// table anew, so it can be called again after each setSolvent. It needs the results of
// deriveStoichiometry.
void Recompute(ResultSet& s) {
  const std::size_t rows = s.T.size(), NG = static_cast<std::size_t>(s.NG);
  const std::size_t NEC = static_cast<std::size_t>(s.NEC);
  s.p.assign(rows, std::vector<double>(NG));
  s.Pstar.assign(rows, 0.0);
  s.lgLambda.assign(rows, std::vector<double>(NEC));
  s.w.assign(rows, std::vector<double>(NG));
  // The coefficient of component c in gas k, or 0 where the row has no such component.
  auto nu = [&](std::size_t k, std::size_t c) {
    return c < s.gasStoich[k].size() ? static_cast<double>(s.gasStoich[k][c]) : 0.0;
  };
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t k = 0; k < NG; ++k) s.p[r][k] = std::pow(10.0, s.lgp[r][k]);
    // P*: balance pressure of the solvent, Σ ν(k, L) p(k).
    if (s.solvent >= 0)
      for (std::size_t k = 0; k < NG; ++k) s.Pstar[r] += nu(k, static_cast<std::size_t>(s.solvent)) * s.p[r][k];
    // The first NEC components are taken as those of the condensed phases, the same order
    // setSolvent relies on. Each value is the lg of the component's balance pressure divided by
    // P*.
    for (std::size_t c = 0; c < NEC; ++c) {
      double sum = 0;
      for (std::size_t k = 0; k < NG; ++k) sum += nu(k, c) * s.p[r][k];
      s.lgLambda[r][c] = std::log10(sum / s.Pstar[r]);
    }
  }
  // Transport efficiency against the first row (the source); with the
  // engine's solvent, the engine's own values.
  const bool engineSolvent = s.kind == ResultKind::Transport && s.solvent == s.NE - 1;
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t k = 0; k < NG; ++k) {
      const double engine = engineSolvent && r > 0 && r < s.engineEfficiency.size() && k < s.engineEfficiency[r].size()
                                ? s.engineEfficiency[r][k]
                                : NAN;
      // Without an engine value, the efficiency is the drop in p / P* from the source to this row:
      // 0.02 at the source and 0.005 here give 0.015. Row 0 is compared with itself and gives 0
      // for finite ratios.
      s.w[r][k] = std::isnan(engine) ? s.p[0][k] / s.Pstar[0] - s.p[r][k] / s.Pstar[r] : engine;
    }
}

// Fills both migration tables from rawRate, which stays unchanged, so the unit or the geometry can
// be changed as often as needed. The distance is a divisor and must not be 0.
void ConvertMigrationRates(ResultSet& s, double distance, double crossSection, MigrationUnit unit) {
  const std::size_t phases = static_cast<std::size_t>(s.phases());
  // Both tables get their full size before the return for gas files, so they can be indexed by row
  // and phase for either kind. Row 0 keeps its zeros, as the source has no rates.
  s.migration.assign(s.T.size(), std::vector<double>(phases, 0.0));
  s.migrationMolPerHour.assign(s.T.size(), std::vector<double>(phases, 0.0));
  if (s.kind != ResultKind::Transport) return;
  for (std::size_t r = 1; r < s.T.size(); ++r)
    for (std::size_t j = 0; j < phases; ++j) {
      const double R = s.rawRate[r][j];
      s.migrationMolPerHour[r][j] = 1e6 * R * crossSection / distance;
      if (s.variable(static_cast<int>(j)) && unit == MigrationUnit::MgPerHour) {
        // The engine's rate counts formula units of the phase, whose molar
        // mass follows its composition; the file gives no molar mass.
        s.migration[r][j] = NAN;
        // Skipping the switch also keeps j within molarMasses, which ends with the pure phases.
        continue;
      }
      switch (unit) {
        case MigrationUnit::MolPerHourCm:
          s.migration[r][j] = 1e6 * R;
          break;
        case MigrationUnit::MolPerHour:
          s.migration[r][j] = 1e6 * R * crossSection / distance;
          break;
        case MigrationUnit::MgPerHour:
          s.migration[r][j] = 1e3 * R * s.molarMasses[j] * crossSection / distance;
          break;
      }
    }
}

}  // namespace pelkaro::viz
