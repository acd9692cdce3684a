#include "compiler/line_audit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/author_compile.h"
#include "compiler/compile_for_test.h"
#include "compiler/scenario_generator_for_test.h"
#include "model/binary_files.h"
#include "model/diagnostic_codes.h"
#include "model/line_rules.h"

namespace scenario {
namespace {

constexpr char kRouteFile[] = "R_linea.txt";
constexpr char kTrainFile[] = "R_7-.txt";

AuthorCompile CompileTexts(const std::string& route, const std::string& train) {
  return CompileAuthorTexts(
      {route, train, kRouteFile, kTrainFile, Identity{"R", "7"}});
}

// The audit's findings as "file:line code", one a finding, in order.
std::string Findings(const AuthorCompile& c) {
  std::string found;
  for (const Diagnostic& d : c.diagnostics) {
    if (d.code < kPastRouteEnd || d.code > kFilesDiffer) continue;
    found += (d.site.file == kRouteFile ? "R:" : "T:") +
             std::to_string(d.site.line) + " " + std::to_string(d.code);
    if (d.related.line > 0) {
      found += "<" + std::string(d.related.file == kRouteFile ? "R:" : "T:") +
               std::to_string(d.related.line);
    }
    found += "; ";
  }
  return found;
}

TEST(LineAuditTest, WhatTheFilesHoldOtherThanALineSays) {
  const std::string station =
      "stazione, 2000, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 7,0,0, A\r\n";
  struct Case {
    std::string route, train;
    const char* found;
  } cases[] = {
      // Route length 5000 m: lines in the 7000 m past it.
      {RouteWithBody("", "5000"),
       TrainWith(station + "segnale, 9000, 1,4,0,0,0,0,0,0,0,0\r\n"),
       "T:3 219; "},
      {RouteWithBody(""), TrainWith(station + "velocita, 0, 78\r\n"),
       "T:3 220; "},
      // The stop cell of the zone ending at 2400 m: cell 47, where a signboard
      // at
      // 2300 stands.
      {RouteWithBody("cartello_indicatore, 2300, X\r\n"), TrainWith(station),
       "R:4 221<T:2; "},
      // A later signal's markers run over the station's.
      {RouteWithBody(""),
       TrainWith(station + "segnale, 2400, 1,4,0,0,0,0,0,0,0,0\r\n"),
       "T:2 221<T:3; "},
      {RouteWithBody("montagna, 3000, 2000, 1\r\n"), TrainWith(station),
       "R:4 222; "},
      {RouteWithBody(""),
       TrainWith(station + "rallentamento, 6000, 30, 10, 0, 0, 0\r\n"),
       "T:3 222; "},
      {RouteWithBody(""),
       TrainWith(station + "velocita, 0, 100\r\nvelocita, 10, 80\r\n"),
       "T:3 222<T:4; "},
      // Out of order: each stretch holds the other's value.
      {RouteWithBody("pendenza, 0, 1\r\npendenza, 3000, 2\r\npendenza, 1000, "
                     "3\r\n"),
       TrainWith(station), "R:5 224<R:6; R:6 223<R:5; R:6 224<R:4; "},
      {RouteWithBody(""), TrainWith("sabbia, 10\r\n"), "T:1 223; "},
      // Nothing to tell.
      {RouteWithBody("pendenza, 0, 1\r\npendenza, 3000, 2\r\n"),
       TrainWith(station + "velocita, 0, 80\r\n"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Findings(CompileTexts(c.route, c.train)), c.found)
        << c.route << c.train;
  }
}

// A package as the simulator reads it: the cells, a signboard's cell
// naming its text rather than its slot, the records but the signboards',
// and the plan.
struct Package {
  std::vector<Cella> cells;
  std::vector<std::string> signboards;  // by cell, "" where none
  std::array<Voce, kVoci> records;
  std::string plan;
  bool complete = false;
};
Package PackageOf(const AuthorCompile& c) {
  Package p;
  const Scenario& s = c.scenario;
  p.complete = c.outcome.end == CompileOutcome::End::kComplete;
  p.cells = s.celle.all();
  p.signboards.resize(p.cells.size());
  p.records = s.voci;
  for (size_t q = 0; q < p.cells.size(); ++q) {
    Cella& cell = p.cells[q];
    // A stop cell names its station by number: by where it stands instead,
    // so that a station taken out or put in renumbers none of the others.
    if (cell.tipo == kStopPoint && cell.valore1 > 0 && cell.valore1 < kVoci) {
      cell.valore1 = static_cast<Integer>(
          s.voci[static_cast<size_t>(cell.valore1)].progressiva / kCellLength);
    }
    if (cell.tipo != kSignboard) continue;
    const int slot = cell.valore1;
    if (slot > 0 && slot < kVoci) {
      p.signboards[q] = s.voci[static_cast<size_t>(slot)].nome;
    }
    cell.valore1 = 0;
  }
  for (Voce& v : p.records) {
    if (v.holds_only_text()) v = Voce{};
  }
  if (s.tracciato.exists()) p.plan = EncodeTrackPlan(s.tracciato);
  return p;
}

// Where a line may change the files by its own values: the cells its
// object, its marks and the points the compile adds for it can take, its
// stretch up to the next line of its kind, its station's record. Lines
// that shape the whole route (the general ones, curves) reach everywhere.
struct Reach {
  bool everywhere = false;
  std::vector<std::pair<int64_t, int64_t>> cells;
  std::set<int> records;
  bool plan = false;
  bool Holds(int64_t cell) const {
    return everywhere || std::any_of(cells.begin(), cells.end(), [&](auto r) {
             return cell >= r.first && cell <= r.second;
           });
  }
};
void AddReach(const AuthorCompile& c, const std::string& file, int line,
              Reach* reach) {
  const auto& lines = c.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineRecord& r = lines[i];
    if (r.in_train != (file == kTrainFile) || r.line != line) continue;
    const LineValues& v = r.values;
    const int64_t p = v.progressiva;
    switch (r.kind) {
      case LineKind::kGradient:
      case LineKind::kSpeed:
      case LineKind::kAdhesion: {
        // Its stretch, to the next line of its kind along the route or to
        // the end; and the stretch before it, which the reading writes
        // when it comes to this line.
        int64_t from = 0;
        int64_t to = static_cast<int64_t>(c.scenario.celle.size());
        for (const LineRecord& o : lines) {
          if (o.kind != r.kind) continue;
          if (o.values.progressiva > p) {
            to = std::min(to, ProfileCell(o.values.progressiva));
          } else if (o.values.progressiva < p) {
            from = std::max(from, ProfileCell(o.values.progressiva));
          }
        }
        reach->cells.push_back({from - 1, to + 1});
        break;
      }
      case LineKind::kSlowDown:
        reach->cells.push_back(
            {ObjectCell(p - kWarningDistance) - 25,
             ObjectCell(p + std::max<Long>(v.length, 0)) + 14});
        break;
      case LineKind::kSignal:
        // Its markers, and the point a warning board after it adds.
        reach->cells.push_back({ObjectCell(p) - 9, ObjectCell(p)});
        break;
      case LineKind::kMountain:
        reach->cells.push_back({ProfileCell(p), ProfileCell(v.fine)});
        break;
      case LineKind::kStation: {
        reach->cells.push_back({(p - 2 * int64_t{v.length}) / kCellLength - 6,
                                (p + 2 * int64_t{v.length}) / kCellLength + 2});
        // Its record, and those of the stations after it, numbered anew.
        const int slot =
            kFirstStationSlot +
            static_cast<int>(std::count_if(
                lines.begin(), lines.begin() + static_cast<ptrdiff_t>(i),
                [](const LineRecord& o) {
                  return o.kind == LineKind::kStation;
                }));
        for (int k = slot; k <= kLastSignboardSlot; ++k) {
          reach->records.insert(k);
        }
        break;
      }
      case LineKind::kCurve:
        reach->plan = true;
        break;
      case LineKind::kSpeedBoard:
      case LineKind::kSignboard:
      case LineKind::kPoint:
        // A point's speed may be lowered by the compile's rules nearby.
        reach->cells.push_back({ProfileCell(p) - 1, ObjectCell(p) + 1});
        break;
      default:
        reach->everywhere = true;
        break;
    }
  }
}

// The first place where two packages differ outside `reach`; "" where
// they do not.
std::string Outside(const Package& a, const Package& b, const Reach& reach) {
  if (reach.everywhere) return "";
  if (a.complete != b.complete) return "the compile's end";
  if (a.cells.size() != b.cells.size()) return "the number of cells";
  for (size_t q = 0; q < a.cells.size(); ++q) {
    if ((a.cells[q] == b.cells[q] && a.signboards[q] == b.signboards[q]) ||
        reach.Holds(static_cast<int64_t>(q))) {
      continue;
    }
    return "cell " + std::to_string(q);
  }
  for (int slot = 0; slot < kVoci; ++slot) {
    if (a.records[static_cast<size_t>(slot)] ==
            b.records[static_cast<size_t>(slot)] ||
        reach.records.count(slot)) {
      continue;
    }
    return "record " + std::to_string(slot);
  }
  if (a.plan != b.plan && !reach.plan) return "the plan";
  return "";
}

// One line of a text, changed as an author's slip would: a field's value,
// a letter of its keyword, a separator, the line moved, doubled or cut.
struct Mutation {
  std::string text;
  std::vector<int> lines;  // where the changed line stands now, 1-based
  int before = 0;          // and where it stood
  std::string what;
  std::string was, is;  // the line before and after
};
Mutation Mutate(const std::string& text, std::mt19937_64& random) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  auto pick = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  // Not the last line: the reading never examines it.
  const auto i =
      static_cast<size_t>(pick(0, static_cast<int64_t>(lines.size()) - 2));
  std::string& line = lines[i];
  Mutation m;
  m.was = line;
  m.lines = {static_cast<int>(i) + 1};
  m.before = static_cast<int>(i) + 1;
  switch (pick(0, 5)) {
    case 0: {  // a field's value
      std::vector<size_t> commas;
      for (size_t k = 0; k < line.size(); ++k) {
        if (line[k] == ',') commas.push_back(k);
      }
      if (commas.empty()) break;
      const size_t at = commas[static_cast<size_t>(
          pick(0, static_cast<int64_t>(commas.size()) - 1))];
      const size_t end = std::min(line.find(',', at + 1), line.size());
      const int64_t values[] = {0,   -1,   1,     25,   49,     50,
                                75,  99,   1000,  16,   123456, 99999,
                                -50, 5000, 20000, 3000, 65000,  7};
      line = line.substr(0, at + 1) + " " +
             std::to_string(values[pick(0, std::size(values) - 1)]) +
             line.substr(end);
      m.what = "value";
      break;
    }
    case 1: {  // a letter of the keyword
      const size_t key = std::min(line.find(','), line.size());
      if (key == 0) break;
      const auto at =
          static_cast<size_t>(pick(0, static_cast<int64_t>(key) - 1));
      const char letter = "abcdeilnorstuvz_- 0123456789"[pick(0, 27)];
      switch (pick(0, 2)) {
        case 0:
          line[at] = letter;
          break;
        case 1:
          line.erase(at, 1);
          break;
        default:
          line.insert(at, 1, letter);
      }
      m.what = "keyword";
      break;
    }
    case 2: {  // a separator
      const size_t at = line.find(',', static_cast<size_t>(pick(0, 20)));
      if (at == std::string::npos) break;
      const char* instead[] = {";", " ", ".", "", ",,"};
      line.replace(at, 1, instead[pick(0, 4)]);
      m.what = "separator";
      break;
    }
    case 3: {  // moved
      const std::string moved = line;
      lines.erase(lines.begin() + static_cast<ptrdiff_t>(i));
      const auto to =
          static_cast<size_t>(pick(0, static_cast<int64_t>(lines.size()) - 1));
      lines.insert(lines.begin() + static_cast<ptrdiff_t>(to), moved);
      m.lines = {static_cast<int>(to) + 1};
      m.what = "moved";
      break;
    }
    case 4:  // doubled
      lines.insert(lines.begin() + static_cast<ptrdiff_t>(i), line);
      m.lines = {static_cast<int>(i) + 1, static_cast<int>(i) + 2};
      m.what = "doubled";
      break;
    default:  // cut
      line.resize(
          static_cast<size_t>(pick(0, static_cast<int64_t>(line.size()))));
      m.what = "cut";
  }
  m.is = lines[static_cast<size_t>(m.lines.front() - 1)];
  for (const std::string& l : lines) m.text += l + "\r\n";
  return m;
}

bool Told(const AuthorCompile& c, const std::string& file,
          const std::vector<int>& lines) {
  const auto at = [&](const ErrorSite& site) {
    return site.file == file &&
           std::find(lines.begin(), lines.end(), site.line) != lines.end();
  };
  return std::any_of(
      c.diagnostics.begin(), c.diagnostics.end(),
      [&](const Diagnostic& d) { return at(d.site) || at(d.related); });
}

// From generated scenarios, tidy and wild, one line changed at random:
// whenever the files change beyond what the changed line's own values
// reach, a diagnostic stands at that line or names it, after the change
// or before it. SCENARIO_MUTATIONS
// sets how many, from the seed SCENARIO_MUTATIONS_FROM on.
TEST(LineAuditTest, EveryChangeToTheFilesIsToldAtItsLine) {
  const char* asked = std::getenv("SCENARIO_MUTATIONS");
  const char* from = std::getenv("SCENARIO_MUTATIONS_FROM");
  const int cases = asked ? std::atoi(asked) : 2000;
  const int first = from ? std::atoi(from) : 0;
  int changed = 0;
  for (int seed = first; seed < first + cases; ++seed) {
    ScenarioGenerator generator(static_cast<uint64_t>(seed), seed % 2 == 1);
    std::string route, train;
    generator.Make(&route, &train);
    const AuthorCompile before = CompileTexts(route, train);
    std::mt19937_64 random(static_cast<uint64_t>(seed));
    const bool in_route = random() % 2 == 0;
    const Mutation m = Mutate(in_route ? route : train, random);
    const std::string file = in_route ? kRouteFile : kTrainFile;
    const AuthorCompile after =
        in_route ? CompileTexts(m.text, train) : CompileTexts(route, m.text);
    const Package a = PackageOf(before);
    const Package b = PackageOf(after);
    if (a.cells == b.cells && a.signboards == b.signboards &&
        a.records == b.records && a.plan == b.plan &&
        a.complete == b.complete) {
      continue;
    }
    ++changed;
    // Told after the change, or before it: a line mended of what was said
    // of it changes the files as it should.
    if (Told(after, file, m.lines) || Told(before, file, {m.before})) continue;
    // Its own values, stored where it says: within what it reaches, before
    // and after the change.
    Reach reach;
    // A section header's one meaning is where the route's body begins,
    // which every line after it depends on.
    reach.everywhere = m.was.starts_with("[");
    for (int line : m.lines) AddReach(after, file, line, &reach);
    AddReach(before, file, m.before, &reach);
    const std::string outside = Outside(a, b, reach);
    ASSERT_EQ(outside, "") << "seed " << seed << ": the " << m.what << " line "
                           << m.lines.front() << " of " << file << " changed "
                           << outside << " with nothing said at it: \"" << m.was
                           << "\" became \"" << m.is << "\"\n"
                           << (in_route ? m.text : route) << "\n"
                           << (in_route ? train : m.text);
  }
  // The mutations change the files often enough to test what they mean to.
  EXPECT_GT(changed, cases / 4);
}

}  // namespace
}  // namespace scenario
