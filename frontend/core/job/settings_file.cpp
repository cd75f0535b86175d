/*
 * Turns the text of a job or configuration file into a JobSettings and back. ReadSettings loads
 * the file under a size limit and hands the text to parseSettings, which pulls lines in a fixed
 * order through SettingsParser and stops at the first fault. After a successful read the batch
 * mode resolves the data file path with DataFileOfJob, takes the element symbols from that data
 * file and passes them to matchElementsToDataFile, which reorders the job in place. formatSettings
 * must write the same line order that parseSettings reads, so a change to one needs the same
 * change to the other.
 */
#include "frontend/core/job/settings_file.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace pelkaro {

namespace {

using Status = SettingsReadResult::Status;

// Reads the file line by line and stops at the first fault, leaving the
// description of that fault in the result.
class SettingsParser {
 public:
  // Stream and result are held by reference and must outlive the parser.
  SettingsParser(std::istream& in, const std::string& fileName, SettingsReadResult& result)
      : in_(in), file_(fileName), result_(result) {}

  bool line(const char* what, std::string& out) {
    if (!std::getline(in_, out))
      return fail(Status::Malformed, "the file ends before the " + std::string(what), lineNo_ + 1);
    ++lineNo_;
    // getline removes only the LF, so the CR of a CR LF file is dropped here; files with plain LF
    // read the same.
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
  }

  // One integer at the start of the line; the rest of the line is ignored.
  bool integer(const char* what, int& out) {
    std::string text;
    if (!line(what, text)) return false;
    const std::size_t b = text.find_first_not_of(" \t");
    const std::size_t e = b == std::string::npos ? b : text.find_first_of(" \t", b);
    // Without a blank after the number e is npos, and substr clips the oversized length to the end
    // of the line. "2 transport" gives "2"; a blank line gives an empty token.
    const std::string token = b == std::string::npos ? std::string() : text.substr(b, e - b);
    const auto v = parseInteger(token);
    if (!v)
      return fail(Status::Malformed, "the " + std::string(what) + " must be an integer, found '" + text + "'", lineNo_);
    out = *v;
    return true;
  }

  // A fault of the line read last.
  bool fail(Status status, const std::string& detail) { return fail(status, detail, lineNo_); }

  bool fail(Status status, const std::string& detail, int atLine) {
    result_.status = status;
    result_.message = file_ + ", line " + std::to_string(atLine) + ": " + detail + ".";
    return false;
  }

 private:
  std::istream& in_;
  std::string file_;
  SettingsReadResult& result_;
  int lineNo_ = 0;
};

}  // namespace

SettingsReadResult parseSettings(std::istream& in, const std::string& fileName, const JobSettings& base) {
  SettingsReadResult r;
  r.settings = base;
  JobSettings& s = r.settings;
  // The parser writes status and message straight into r, so each early return below carries the
  // fault out, along with the settings read up to that point.
  SettingsParser p(in, fileName, r);
  if (!p.line("data file path", s.DataFilePath)) return r;
  int kindNumber = 0;
  if (!p.integer("calculation kind", kindNumber)) return r;
  const std::optional<CalculationKind> kind = calculationKindFromNumber(kindNumber);
  if (!kind) {
    p.fail(Status::OutOfRange, "the calculation kind " + std::to_string(kindNumber) + " is not one of 0, 1 and 2");
    return r;
  }
  s.CalcKind = *kind;
  if (!p.integer("constant (pressure or volume)", s.ConstantKind)) return r;
  if (s.ConstantKind < 0 || s.ConstantKind > 1) {
    p.fail(Status::OutOfRange,
           "the constant " + std::to_string(s.ConstantKind) + " is neither 0 (pressure) nor 1 (volume)");
    return r;
  }
  if (!p.line("pressure or volume", s.PressureOrVolume)) return r;
  if (!p.line("first temperature", s.Temperature1)) return r;
  if (!p.line("second temperature", s.Temperature2)) return r;
  if (!p.line("temperature step", s.TemperatureStep)) return r;
  if (!p.integer("number of elements", s.ElementCount)) return r;
  // This check must come before the loop, which uses the count to index arrays of kMaxElements
  // entries.
  if (s.ElementCount < 1 || s.ElementCount > kMaxElements) {
    p.fail(Status::OutOfRange, "the job announces " + std::to_string(s.ElementCount) + " elements; between 1 and " +
                                   std::to_string(kMaxElements) + " elements are possible");
    return r;
  }
  for (int i = 0; i < s.ElementCount; ++i) {
    std::string text;
    if (!p.line("element line", text)) return r;
    // The first two characters are the symbol: "Cu 1.0" splits into "Cu" and "1.0", "O 1.0" into
    // "O " and "1.0". A line shorter than two characters becomes the symbol as a whole and leaves
    // the amount empty.
    const std::size_t n = text.size() < 2 ? text.size() : 2;
    s.ElementSymbols[static_cast<std::size_t>(i)] = text.substr(0, n);
    s.ElementAmounts[static_cast<std::size_t>(i)] = RemoveChar(text.substr(n), ' ');
    r.symbolsRead[static_cast<std::size_t>(i)] = s.ElementSymbols[static_cast<std::size_t>(i)];
  }
  r.status = Status::Ok;
  return r;
}

SettingsReadResult ReadSettings(const std::filesystem::path& path, const JobSettings& base) {
  std::string content;
  try {
    // A job file is a few lines; a device or a huge file in its place is
    // refused instead of being read without end.
    content = readFileLimited(path, kMaxJobFileBytes);
  } catch (const FileError& e) {
    SettingsReadResult r;
    r.status = Status::CannotOpen;
    r.settings = base;
    // An oversized file is recognised by the wording of the exception, so this text must stay in
    // step with the message readFileLimited throws; otherwise the user gets the general message.
    const bool tooLarge = std::string_view(e.what()).find("is larger than") != std::string_view::npos;
    const bool notRegular = dynamic_cast<const NotARegularFile*>(&e) != nullptr;
    r.message = tooLarge || notRegular ? e.what() : "Cannot open the file " + path.string() + ".";
    return r;
  }
  std::istringstream in(content);
  return parseSettings(in, path.string(), base);
}

// Expects a result that parsed as Ok, since the element count indexes the arrays unchecked.
std::string matchElementsToDataFile(SettingsReadResult& read, const std::vector<std::string>& dataSymbols) {
  JobSettings& job = read.settings;
  const int n = job.ElementCount;
  std::vector<std::string> jobSymbols;
  // A one-letter symbol is stored as "O " and would not equal the data file's "O" untrimmed.
  for (int i = 0; i < n; ++i) jobSymbols.push_back(trim(job.ElementSymbols[static_cast<std::size_t>(i)]));
  const auto list = [](const std::vector<std::string>& symbols) {
    std::string text;
    for (const auto& s : symbols) text += (text.empty() ? "" : ", ") + (s.empty() ? std::string("(blank)") : s);
    return text;
  };
  const std::string refused = "The elements of the job (" + list(jobSymbols) + ") are not those of the data file (" +
                              list(dataSymbols) + "): each element of the data file must appear once.";
  // Equal counts also keep k within dataSymbols in the search below.
  if (static_cast<int>(dataSymbols.size()) != n) return refused;
  std::vector<int> from(dataSymbols.size(), -1);  // job line of each data file element
  for (int i = 0; i < n; ++i) {
    int k = 0;
    while (k < n && dataSymbols[static_cast<std::size_t>(k)] != jobSymbols[static_cast<std::size_t>(i)]) ++k;
    // Refuses a foreign symbol, a blank one and a second line for an element already taken. With
    // equal counts, n lines that pass fill all n places, so no -1 is left when from is used as an
    // index.
    if (k == n || jobSymbols[static_cast<std::size_t>(i)].empty() || from[static_cast<std::size_t>(k)] >= 0)
      return refused;
    from[static_cast<std::size_t>(k)] = i;
  }
  // Copies are needed because the loop overwrites the arrays it reorders. Job lines Cl, O, Cu
  // against data file Cu, O, Cl give from = {2, 1, 0}; without the copy, place 0 would lose Cl
  // before place 2 reads it.
  const JobSettings old = job;
  const ElementTexts oldSymbols = read.symbolsRead;
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(from[static_cast<std::size_t>(k)]);
    job.ElementSymbols[static_cast<std::size_t>(k)] = old.ElementSymbols[i];
    job.ElementAmounts[static_cast<std::size_t>(k)] = old.ElementAmounts[i];
    read.symbolsRead[static_cast<std::size_t>(k)] = oldSymbols[i];
  }
  return {};
}

std::string formatSettings(const JobSettings& s) {
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(s.DataFilePath);
  line(std::to_string(calculationKindNumber(s.CalcKind)));
  line(std::to_string(s.ConstantKind));
  line(s.PressureOrVolume);
  line(s.Temperature1);
  line(s.Temperature2);
  line(s.TemperatureStep);
  line(std::to_string(s.ElementCount));
  // Limits the element lines to the array size, whatever count the settings hold.
  const int n = s.ElementCount < 0 ? 0 : (s.ElementCount > kMaxElements ? kMaxElements : s.ElementCount);
  for (int i = 0; i < n; ++i) {
    // An empty symbol is written as two blanks so that the amount stays
    // behind the symbol columns when the file is read back.
    const std::string& symbol = s.ElementSymbols[static_cast<std::size_t>(i)].empty() ? std::string("  ") : s.ElementSymbols[static_cast<std::size_t>(i)];
    line(symbol + " " + s.ElementAmounts[static_cast<std::size_t>(i)]);
  }
  return out;
}

void WriteSettings(const std::filesystem::path& path, const JobSettings& settings) {
  replaceFileSafely(path, formatSettings(settings));
}

// An empty path comes back unchanged; joined, it would name the job's directory. "../cu.dat" in
// "/jobs/a/x.jjb" becomes "/jobs/cu.dat", worked out on the text alone without looking at the
// disk. A job file given without a directory leaves the path relative to the current directory.
std::string DataFileOfJob(const std::string& dataFilePath, const std::filesystem::path& jobFile) {
  const std::filesystem::path p(dataFilePath);
  if (dataFilePath.empty() || !p.is_relative()) return dataFilePath;
  return (jobFile.parent_path() / p).lexically_normal().string();
}

}  // namespace pelkaro
