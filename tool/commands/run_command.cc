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
#include "tool/common/station_times.h"
#include "tool/common/stock_file.h"

namespace scenario {
namespace {

// One stretch as `run` tells it.
struct Row {
  std::string from, to;  // as the record bank holds them, Windows-1252
  Long from_progressive, to_progressive;
  double metres;
  std::optional<int64_t> scheduled;  // seconds
  LeastTime least;
};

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
  bool any_scheduled = false;
  for (const Row& r : rows) {
    const bool runs = std::isfinite(r.least.seconds);
    std::vector<std::string> line = {
        Shown(r.from),
        Shown(r.to),
        std::to_string(std::lround(r.metres)),
        r.scheduled ? RunningTimeText(static_cast<double>(*r.scheduled)) : "-",
        runs ? RunningTimeText(r.least.seconds)
             : ToolText(r.least.barred ? ToolMessage::kRunBarred
                                       : ToolMessage::kRunStalls,
                        language,
                        {std::to_string(std::lround(r.least.stalls_at))}),
        r.scheduled && runs
            ? RunningTimeText(static_cast<double>(*r.scheduled) -
                              r.least.seconds)
            : "-"};
    cells.push_back(std::move(line));
    scheduled_total += r.scheduled ? static_cast<double>(*r.scheduled) : 0;
    any_scheduled = any_scheduled || r.scheduled.has_value();
    least_total += r.least.seconds;
    metres_total += r.metres;
  }
  cells.push_back(
      {ToolText(ToolMessage::kRunTotal, language), "",
       std::to_string(std::lround(metres_total)),
       any_scheduled ? RunningTimeText(scheduled_total) : "-",
       std::isfinite(least_total) ? RunningTimeText(least_total) : "-",
       any_scheduled && std::isfinite(least_total)
           ? RunningTimeText(scheduled_total - least_total)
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
    s["from"] = FromWindows1252(r.from);
    s["to"] = FromWindows1252(r.to);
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
    s["barred"] = r.least.barred;
    stretches.push_back(std::move(s));
  }
  doc["stretches"] = std::move(stretches);
  out << doc.dump(2) << "\n";
}

// "7:30" or "7:30:15" as seconds since midnight.
std::optional<int64_t> TimeOfDay(const std::string& text) {
  int h = 0, m = 0, sec = 0;
  char extra = 0;
  const int read =
      std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &sec, &extra);
  if ((read != 2 && read != 3) || h < 0 || h > 23 || m < 0 || m > 59 ||
      sec < 0 || sec > 59 ||
      text.find_first_not_of("0123456789:") != std::string::npos) {
    return std::nullopt;
  }
  return int64_t{h} * 3600 + m * 60 + sec;
}

}  // namespace

int RunCommand(const RunOptions& options, FileSystem& files, std::ostream& out,
               std::ostream& err) {
  const CompileOptions& texts = options.texts;
  const Voice voice{"run", texts.language, texts.json};
  std::optional<int64_t> start;
  if (!options.start.empty()) {
    start = TimeOfDay(options.start);
    if (!start) {
      return voice.Fail(
          out, err,
          ToolText(ToolMessage::kRunBadStart, texts.language, {options.start}));
    }
  }
  for (const std::string* input :
       {&texts.route, &texts.train, &options.stock}) {
    if (!options.write_times.empty() && !input->empty() &&
        files.SameFile(options.write_times, *input)) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kOutputIsInput, texts.language,
                                 {options.write_times, *input}));
    }
  }
  CompileReport report;
  Identity identity;
  if (!ReadAuthorTexts(texts, voice, files, out, err, &report, &identity)) {
    return kExitFailure;
  }
  Stock stock;
  if (!options.stock.empty()) {
    std::string description, fault;
    if (Status read =
            files.Read(options.stock, &description, kMaxStockFileSize);
        !read.ok()) {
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
    Row row{from.name,    to.name, from.progressive, to.progressive, l.metres,
            std::nullopt, l};
    if (const Timetable::Stretch* t = timetable.StretchTo(l.to)) {
      row.scheduled = t->scheduled;
    }
    rows.push_back(std::move(row));
  }
  std::vector<int64_t> times;
  std::string written;
  if (!options.write_times.empty()) {
    times = TimesFromRuns(timetable, least,
                          start.value_or(timetable.stations.front().time),
                          options.dwell, options.allowance / 100);
    std::vector<int> lines;
    for (const Timetable::Station& st : timetable.stations) {
      const auto site = static_cast<size_t>(st.slot - kFirstStationSlot);
      lines.push_back(site < s.station_sites.size() ? s.station_sites[site].line
                                                    : 0);
    }
    if (times.empty()) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kRunNoTimes, texts.language));
    }
    if (!SetStationTimes(report.train_text, lines, times, &written)) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kRunNoTimes, texts.language));
    }
    // The table shows the times written.
    for (Row& row : rows) {
      row.scheduled = times[row.least.to] - times[row.least.from];
    }
  }
  if (texts.json) {
    PrintJson(rows, stock, options.mass_model, out);
  } else {
    PrintTable(rows, stock, options.mass_model, texts.language, out);
  }
  if (!options.write_times.empty()) {
    if (Status status = files.Replace(options.write_times, written);
        !status.ok()) {
      return voice.Fail(out, err, MessageFor(status, texts.language));
    }
    if (!texts.json) {
      out << ToolText(ToolMessage::kRunTimesWritten, texts.language,
                      {options.write_times})
          << "\n";
    }
  }
  return kExitSuccess;
}

}  // namespace scenario
