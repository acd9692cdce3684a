#include "compiler/author_compile.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "base/line_index.h"
#include "compiler/line_audit.h"
#include "compiler/reading_on.h"
#include "compiler/source_lines.h"
#include "model/diagnostic_codes.h"
#include "model/rolling_stock.h"
#include "model/timetable.h"
#include "model/train_run.h"

namespace scenario {
namespace {

bool IsCurveLine(std::string_view line) {
  return Names(LineOf(LineKind::kCurve), line.substr(0, line.find(',')));
}

// Puts `d` after the diagnostics of its text up to its line.
void PlaceByLine(std::vector<Diagnostic>& diagnostics, Diagnostic d) {
  auto at = diagnostics.begin();
  while (at != diagnostics.end() && at->site.file != d.site.file) ++at;
  while (at != diagnostics.end() && at->site.file == d.site.file &&
         at->site.line <= d.site.line) {
    ++at;
  }
  diagnostics.insert(at, std::move(d));
}

// Puts each of `told` where PlaceByLine puts it, in one pass: after the
// diagnostics of its text up to its line; those of a text with none at
// the end.
void PlaceByLines(std::vector<Diagnostic>& all, std::vector<Diagnostic> told) {
  if (told.empty()) return;
  std::map<std::string, std::deque<Diagnostic>> waiting;
  std::stable_sort(told.begin(), told.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return a.site.line < b.site.line;
                   });
  for (Diagnostic& d : told) waiting[d.site.file].push_back(std::move(d));
  std::vector<Diagnostic> merged;
  merged.reserve(all.size() + told.size());
  const auto flush = [&](const std::string& file, int before_line) {
    auto at = waiting.find(file);
    if (at == waiting.end()) return;
    while (!at->second.empty() && at->second.front().site.line < before_line) {
      merged.push_back(std::move(at->second.front()));
      at->second.pop_front();
    }
  };
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0 && all[i - 1].site.file != all[i].site.file) {
      flush(all[i - 1].site.file, std::numeric_limits<int>::max());
    }
    flush(all[i].site.file, all[i].site.line);
    merged.push_back(std::move(all[i]));
  }
  if (!all.empty()) {
    flush(all.back().site.file, std::numeric_limits<int>::max());
  }
  for (auto& [file, rest] : waiting) {
    for (Diagnostic& d : rest) merged.push_back(std::move(d));
  }
  all = std::move(merged);
}

// Each stretch whose scheduled time is shorter than the least the train
// could take at the speeds allowed, told at the line of the station it
// ends at; and each the allowed speeds leave time for but the train text's
// own train cannot keep, running from stop to stop by its physics.
void AddTimetableFaults(const Scenario& s, std::vector<Diagnostic>& all) {
  const Timetable timetable = TimetableOf(s);
  const Voce& train = s.voci[kTrainSlot];
  const Stock stock = DefaultStock(train.*general_record::kCoaches,
                                   train.*general_record::kBrakedMass);
  // The train's run is worth weighing only where the allowed speeds leave
  // the time; first in steps of 10 m, then, where that comes within a
  // margin of the timetable, in the 2 m steps `run` takes, which decide.
  std::vector<bool> wanted(timetable.stations.size(), false);
  for (const Timetable::Stretch& stretch : timetable.stretches) {
    wanted[stretch.to] = stretch.kept();
  }
  constexpr double kCoarseStep = 10, kMarginSeconds = 5, kMarginShare = 0.01;
  std::vector<bool> close(timetable.stations.size(), false);
  bool any_close = false;
  for (const LeastTime& l : LeastTimes(s, timetable, stock, MassModel::kStrip,
                                       kCoarseStep, wanted)) {
    const Timetable::Stretch* t = timetable.StretchTo(l.to);
    if (t == nullptr || !wanted[l.to]) continue;
    const double margin =
        kMarginSeconds + kMarginShare * static_cast<double>(t->scheduled);
    close[l.to] = !(l.seconds < static_cast<double>(t->scheduled) - margin);
    any_close = any_close || close[l.to];
  }
  std::vector<LeastTime> least;
  if (any_close) {
    least = LeastTimes(s, timetable, stock, MassModel::kStrip, 2, close);
  }
  for (const Timetable::Stretch& stretch : timetable.stretches) {
    const Timetable::Station& to = timetable.stations[stretch.to];
    // The sites follow the stations as the reading stored them, slot by
    // slot from the first.
    const auto site = static_cast<size_t>(to.slot - kFirstStationSlot);
    if (site >= s.station_sites.size()) continue;
    Diagnostic d;
    d.severity = Diagnostic::Severity::kWarning;
    d.position = to.progressive;
    d.site = s.station_sites[site];
    // Both stations, on a line each: no name holds a line end.
    d.detail = timetable.stations[stretch.from].name + "\n" + to.name;
    const auto seconds = [](double t) {
      return std::isfinite(t) ? static_cast<int64_t>(std::ceil(t)) : -1;
    };
    if (!stretch.kept()) {
      d.code = kTimetableNotKept;
      d.values = {stretch.scheduled, seconds(stretch.least)};
      PlaceByLine(all, std::move(d));
      continue;
    }
    const LeastTime* run = LeastTo(least, stretch.to);
    if (run == nullptr || !close[stretch.to] ||
        run->seconds <= static_cast<double>(stretch.scheduled)) {
      continue;
    }
    d.code = kStockCannotKeepTime;
    d.detail += "\n" + stock.name;
    d.values = {stretch.scheduled, seconds(run->seconds)};
    // And, where the train gets there, the time that keeps it, for an
    // editor to offer: the least time and the usual allowance after the
    // departure before, and the usual dwell where the train stops here and
    // goes on.
    if (std::isfinite(run->seconds)) {
      const bool waits = to.stops && stretch.to + 1 < timetable.stations.size();
      d.values.push_back(timetable.stations[stretch.from].time +
                         static_cast<int64_t>(std::ceil(
                             run->seconds * (1 + kDefaultAllowance))) +
                         (waits ? kDefaultDwellSeconds : 0));
    }
    PlaceByLine(all, std::move(d));
  }
}

// Without the plan, the faults of the curve lines as a compile with the
// plan finds them, each placed among the others by its line. Only these:
// whatever else the plan's compile meets after a stop (a code still set, a
// reserved value) is not what the files hold.
void AddCurveFaults(const Scenario& with_plan, const AuthorTexts& texts,
                    const Sources& sources, ReadingOn* all) {
  const LineIndex route(texts.route);
  ReadingOn planned = ReadOn(with_plan, sources);
  for (Diagnostic& d : planned.diagnostics) {
    if (d.site.file != texts.route_file ||
        !IsCurveLine(route.Line(d.site.line))) {
      continue;
    }
    d.found_reading_on = false;
    d.found_with_plan = true;
    PlaceByLine(all->diagnostics, std::move(d));
  }
}

// What the files hold other than each line says, told at the lines, and
// a reserved value already taken told at the line of the object in cell 1.
// Where a code stopped the reading, the lines read before it are held
// against the files, but for the stopped texts' profiles, left without
// tails.
void TellAtTheirLines(const Scenario& s, const LinesRead& lines,
                      const AuthorTexts& texts, std::vector<Diagnostic>& all,
                      size_t* omitted_warnings, size_t* omitted_notes) {
  std::vector<std::string> stopped;
  for (const Diagnostic& d : s.diagnostics) {
    if (d.severity == Diagnostic::Severity::kError && StopsTheReading(d.code)) {
      stopped.push_back(d.site.file);
    }
  }
  LineAudit audit = AuditLines(s, lines, texts, stopped);
  for (Diagnostic& d : all) {
    const bool reserved =
        d.code == kReservedCodeTaken || d.code == kReservedCheckTaken;
    if (reserved && d.site.line == 0 && audit.format_cell_owner) {
      d.site = *audit.format_cell_owner;
      d.position = 0;
    }
  }
  // Past the limit of warnings and notes the findings are only counted, as
  // the reading's own are.
  size_t warnings = 0;
  size_t notes = 0;
  for (const Diagnostic& d : all) {
    warnings += d.severity == Diagnostic::Severity::kWarning;
    notes += d.severity == Diagnostic::Severity::kNote;
  }
  std::vector<Diagnostic> told;
  for (Diagnostic& d : audit.findings) {
    const bool note = d.severity == Diagnostic::Severity::kNote;
    size_t& count = note ? notes : warnings;
    if (count >= kMaxWarnings) {
      ++(note ? *omitted_notes : *omitted_warnings);
      continue;
    }
    ++count;
    told.push_back(std::move(d));
  }
  PlaceByLines(all, std::move(told));
}

}  // namespace

AuthorCompile CompileAuthorTexts(const AuthorTexts& texts,
                                 const AuthorCompileOptions& options) {
  AuthorCompile result;
  const Sources sources = {texts.route, texts.train, texts.route_file,
                           texts.train_file};
  Scenario& s = result.scenario;
  SetIdentity(s, texts.identity, sources);
  LinesRead& lines = result.lines;
  if (options.diagnose) s.lines_read = &lines;
  result.outcome = CompileScenario(s, options.scrivi_linea, sources);
  s.lines_read = nullptr;
  if (!options.diagnose) return result;

  ReadingOn all = ReadOn(s, sources);
  size_t omitted_warnings = 0;
  size_t omitted_notes = 0;
  TellAtTheirLines(s, lines, texts, all.diagnostics, &omitted_warnings,
                   &omitted_notes);
  // Without the plan the curve lines are passed over, and the files hold
  // what was read without them; the curves' faults are still reported, as
  // what they are.
  if (!options.scrivi_linea) {
    Scenario with_plan;
    SetIdentity(with_plan, texts.identity, sources);
    (void)CompileScenario(with_plan, /*scrivi_linea=*/true, sources);
    AddCurveFaults(with_plan, texts, sources, &all);
    result.plan_of_texts = std::move(with_plan.tracciato);
  }
  // The timetable is only worth weighing on a scenario compiled whole.
  if (result.outcome.end == CompileOutcome::End::kComplete &&
      s.codice_errore == 0) {
    AddTimetableFaults(s, all.diagnostics);
  }
  // A code of the cells, not of a line, belongs to the train text that
  // places the objects: every tool shows it there alike.
  for (Diagnostic& d : all.diagnostics) {
    if (d.site.file.empty()) d.site.file = texts.train_file;
  }
  result.diagnostics = std::move(all.diagnostics);
  result.omitted_errors = std::move(all.omitted_errors);
  result.omitted_warnings = s.omitted_warnings + omitted_warnings;
  result.omitted_notes = s.omitted_notes + omitted_notes;
  return result;
}

}  // namespace scenario
