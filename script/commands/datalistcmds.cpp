#include "script/commands/datalistcmds.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "environment/paths.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "script/commands/common.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

constexpr int kLastEntry = kDataListEntries - 1;

const char* const kPrompt =
    "xyfile*.txt (* = beliebige Nummer)\rmit den Zahlenwerten  X; Y  ......\r ";

// The index argument: variables put in, rounded; nullopt (and the failure
// reported) when it is no number.
std::optional<double> Index(const std::string& args) {
  double v = 0;
  if (!Check(OneNumber(args, v), true)) return std::nullopt;
  return RoundEven(v);
}

bool IsEntry(double n) { return InRange(n, 0, kLastEntry); }

void Dxy(const std::string& args, int) {
  const auto n = Index(args);
  if (!n || *n != 0) return;
  for (int i = 0; i < kDataListEntries; ++i) store.DatX[i] = store.DatY[i] = 0;
}

void Sxy(const std::string& args, int) {
  const auto n = Index(args);
  if (!n || !IsEntry(*n)) return;
  // Through their text form, as every argument is.
  Numbers("x,y");
  const int i = static_cast<int>(*n);
  store.DatX[i] = store.ArgValue[1];
  store.DatY[i] = store.ArgValue[2];
}

void Lxy(const std::string& args, int line) {
  const auto n = Index(args);
  if (!n || !IsEntry(*n)) return;
  const int i = static_cast<int>(*n);
  const int width = formula::vars.NumberWidth, decimals = formula::vars.DecimalPlaces;
  ResultWriter w(line);
  w.ValueText('x', formula::FixedText(store.DatX[i], width, decimals));
  w.ValueText('y', formula::FixedText(store.DatY[i], width, decimals));
}

void Wxy(const std::string&, int) {
  // The list has 101 entries: a count beyond them would make the file
  // claim entries that do not exist.
  const double n = RoundEven(store.DatX[0]);
  if (!Check(n <= kLastEntry, true)) return;
  const std::optional<std::string> typed =
      platform::dialogs().InputQuery("Speichern eines Textfiles", kPrompt, XYFileName);
  // Cancelled, or nothing typed: no file is written over.
  if (!typed) return;
  const std::string name = formula::TrimText(*typed);
  if (name.empty()) return;
  formula::vars.ScriptError = false;
  const std::string path = DataListPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("WXY: cannot create " + path);
  for (int i = 0; i <= n; ++i)
    out << NumberText(store.DatX[i]) << ';' << NumberText(store.DatY[i]) << "\r\n";
  out.close();
  if (!out) throw std::runtime_error("WXY: cannot write " + path);
}

// The pairs of a data list file, or nullopt when it is none: more than 101
// lines, a line without two numbers, or a count entry beyond the list.
// Empty lines at the end are no entries.
std::optional<std::vector<std::pair<double, double>>> ReadPairs(std::ifstream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (lines.size() > kDataListEntries + 64u) break;  // far too long: no need to read on
  }
  if (in.bad()) throw std::runtime_error("RXY: cannot read");
  while (!lines.empty() && formula::TrimText(lines.back()).empty()) lines.pop_back();
  if (lines.size() > static_cast<size_t>(kDataListEntries)) return std::nullopt;
  std::vector<std::pair<double, double>> pairs;
  double values[kDataListEntries] = {};
  for (const std::string& l : lines) {
    if (formula::TrimText(l).empty()) return std::nullopt;
    if (formula::ParseNumberList(l, ';', values) < 2) return std::nullopt;
    pairs.emplace_back(values[1], values[2]);
  }
  if (!pairs.empty() && RoundEven(pairs.front().first) > kLastEntry) return std::nullopt;
  return pairs;
}

void Rxy(const std::string&, int) {
  const std::string name = formula::TrimText(
      platform::dialogs().InputBox("Laden eines Textfiles", kPrompt, XYFileName));
  const std::string path = DataListPath(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    formula::vars.ScriptError = true;
    platform::dialogs().Message("\"" + name + "\"nicht gefunden !");
    return;
  }
  formula::vars.ScriptError = false;
  if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("RXY: a folder: " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("RXY: cannot open " + path);
  const auto pairs = ReadPairs(in);
  if (!pairs) {
    // A damaged or foreign file: the list stays as it was.
    formula::vars.ScriptError = true;
    platform::dialogs().Message("\"" + name + "\" ist keine g\xFCltige Datenliste !");
    return;
  }
  for (size_t i = 0; i < pairs->size(); ++i) {
    store.DatX[i] = (*pairs)[i].first;
    store.DatY[i] = (*pairs)[i].second;
  }
}

}  // namespace

std::string DataListPath(const std::string& name) {
  std::string folder = env::paths.WorkDir;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = ".";
  if (folder.back() != '/') folder += '/';
  std::string path = folder + name;
  if (name.find('.') == std::string::npos) path += ".txt";
  return path;
}

void RegisterDataListCommands() {
  SetCommandHandler("DXY", Dxy);
  SetCommandHandler("SXY", Sxy);
  SetCommandHandler("LXY", Lxy);
  SetCommandHandler("WXY", Wxy);
  SetCommandHandler("RXY", Rxy);
}

}  // namespace script
