#include "tool/commands/run_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/exit_status.h"
#include "base/windows_1252.h"
#include "model/rolling_stock.h"
#include "model/timetable.h"
#include "tool/common/stock_file.h"

namespace scenario {
namespace {

// One stretch as `run` tells it.
struct Row {
  std::string from, to;  // UTF-8
  Long from_progressive, to_progressive;
  double metres;
  std::optional<int64_t> scheduled;  // seconds
  LeastTime least;
};

// "6:09.4", "-0:12.0": minutes and seconds to the tenth.
std::string Duration(double seconds) {
  const bool negative = seconds < 0;
  const auto tenths =
      static_cast<int64_t>(std::llround(std::abs(seconds) * 10));
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld:%02lld.%lld", negative ? "-" : "",
                static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60),
                static_cast<long long>(tenths % 10));
  return text;
}

void PrintTable(const std::vector<Row>& rows, const Stock& stock,
                MassModel model, Language language, std::ostream& out) {
  const std::string mass =
      model == MassModel::kPoint
          ? ToolText(ToolMessage::kRunMassPoint, language)
          : ToolText(ToolMessage::kRunMassStrip, language,
                     {std::to_string(std::lround(stock.length))});
  out << ToolText(ToolMessage::kRunStock, language, {stock.name, mass}) << "\n";
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> heading;
  const std::string columns = ToolText(ToolMessage::kRunColumns, language);
  for (size_t at = 0;;) {
    const size_t bar = columns.find('|', at);
    heading.push_back(columns.substr(at, bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  cells.push_back(heading);
  double scheduled_total = 0, least_total = 0, metres_total = 0;
  for (const Row& r : rows) {
    const bool runs = std::isfinite(r.least.seconds);
    std::vector<std::string> line = {
        r.from,
        r.to,
        std::to_string(std::lround(r.metres)),
        r.scheduled ? Duration(static_cast<double>(*r.scheduled)) : "-",
        runs ? Duration(r.least.seconds)
             : ToolText(ToolMessage::kRunStalls, language,
                        {std::to_string(std::lround(r.least.stalls_at))}),
        r.scheduled && runs
            ? Duration(static_cast<double>(*r.scheduled) - r.least.seconds)
            : "-"};
    cells.push_back(std::move(line));
    scheduled_total += r.scheduled ? static_cast<double>(*r.scheduled) : 0;
    least_total += r.least.seconds;
    metres_total += r.metres;
  }
  cells.push_back(
      {ToolText(ToolMessage::kRunTotal, language), "",
       std::to_string(std::lround(metres_total)), Duration(scheduled_total),
       std::isfinite(least_total) ? Duration(least_total) : "-",
       std::isfinite(least_total) ? Duration(scheduled_total - least_total)
                                  : "-"});
  // Names to the left, numbers to the right, in columns as wide as their
  // widest, counted in characters.
  const auto width = [](const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  std::vector<size_t> widths(heading.size(), 0);
  for (const auto& line : cells) {
    for (size_t c = 0; c < line.size(); ++c) {
      widths[c] = std::max(widths[c], width(line[c]));
    }
  }
  for (const auto& line : cells) {
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) {
      const std::string pad(widths[c] - width(line[c]), ' ');
      text += c == 0 ? "" : "  ";
      text += c < 2 ? line[c] + pad : pad + line[c];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << "\n";
  }
}

void PrintJson(const std::vector<Row>& rows, const Stock& stock,
               MassModel model, std::ostream& out) {
  nlohmann::ordered_json doc;
  doc["train"] = {{"name", stock.name},
                  {"length", stock.length},
                  {"mass", stock.mass},
                  {"max_speed", std::isfinite(stock.max_speed)
                                    ? nlohmann::ordered_json(stock.max_speed)
                                    : nlohmann::ordered_json()}};
  doc["mass_model"] = model == MassModel::kPoint ? "point" : "strip";
  nlohmann::ordered_json stretches = nlohmann::ordered_json::array();
  for (const Row& r : rows) {
    nlohmann::ordered_json s;
    s["from"] = r.from;
    s["to"] = r.to;
    s["from_progressive"] = r.from_progressive;
    s["to_progressive"] = r.to_progressive;
    s["distance"] = r.metres;
    s["scheduled_seconds"] = r.scheduled ? nlohmann::ordered_json(*r.scheduled)
                                         : nlohmann::ordered_json();
    const bool runs = std::isfinite(r.least.seconds);
    s["least_seconds"] = runs ? nlohmann::ordered_json(r.least.seconds)
                              : nlohmann::ordered_json();
    s["margin_seconds"] =
        r.scheduled && runs
            ? nlohmann::ordered_json(static_cast<double>(*r.scheduled) -
                                     r.least.seconds)
            : nlohmann::ordered_json();
    s["stalls_at"] = r.least.stalls ? nlohmann::ordered_json(r.least.stalls_at)
                                    : nlohmann::ordered_json();
    stretches.push_back(std::move(s));
  }
  doc["stretches"] = std::move(stretches);
  out << doc.dump(2) << "\n";
}

}  // namespace

int RunCommand(const RunOptions& options, FileSystem& files, std::ostream& out,
               std::ostream& err) {
  const CompileOptions& texts = options.texts;
  const Voice voice{"run", texts.language, texts.json};
  CompileReport report;
  Identity identity;
  if (!ReadAuthorTexts(texts, voice, files, out, err, &report, &identity)) {
    return kExitFailure;
  }
  Stock stock;
  if (!options.stock.empty()) {
    std::string description, fault;
    if (Status read = files.Read(options.stock, &description); !read.ok()) {
      return voice.Fail(out, err, MessageFor(read, texts.language));
    }
    if (!ReadStockFile(description, options.stock, options.train_id,
                       texts.language, &stock, &fault)) {
      return voice.Fail(out, err, fault);
    }
  }
  const AuthorCompile compiled = CompileForReport(texts, identity, &report);
  // Texts with an error give no cells to run over: their faults are told
  // as `check` tells them.
  if (compiled.outcome.end != CompileOutcome::End::kComplete ||
      report.Count(Diagnostic::Severity::kError) > 0 || report.code != 0) {
    CompileOptions told = texts;
    told.warnings_fail = false;
    const int status = Tell(report, told, out);
    return status == kExitSuccess ? kExitFailure : status;
  }
  const Scenario& s = compiled.scenario;
  if (options.stock.empty()) {
    const Voce& train = s.voci[kTrainSlot];
    stock = DefaultStock(train.*general_record::kCoaches,
                         train.*general_record::kBrakedMass);
  }
  const Timetable timetable = TimetableOf(s);
  const std::vector<LeastTime> least =
      LeastTimes(s, timetable, stock, options.mass_model);
  if (least.empty()) {
    return voice.Fail(out, err,
                      ToolText(ToolMessage::kRunNoStretch, texts.language));
  }
  std::vector<Row> rows;
  for (const LeastTime& l : least) {
    const Timetable::Station& from = timetable.stations[l.from];
    const Timetable::Station& to = timetable.stations[l.to];
    Row row{FromWindows1252(from.name),
            FromWindows1252(to.name),
            from.progressive,
            to.progressive,
            l.metres,
            std::nullopt,
            l};
    for (const Timetable::Stretch& t : timetable.stretches) {
      if (t.from == l.from && t.to == l.to) row.scheduled = t.scheduled;
    }
    rows.push_back(std::move(row));
  }
  if (texts.json) {
    PrintJson(rows, stock, options.mass_model, out);
  } else {
    PrintTable(rows, stock, options.mass_model, texts.language, out);
  }
  return kExitSuccess;
}

}  // namespace scenario
