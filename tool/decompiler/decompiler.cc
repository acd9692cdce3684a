#include "tool/decompiler/decompiler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include "compiler/author_compile.h"
#include "compiler/source_lines.h"
#include "model/binary_files.h"
#include "model/cell_units.h"
#include "model/curve_classes.h"
#include "model/diagnostic_codes.h"
#include "model/line_rules.h"
#include "model/placement.h"
#include "model/post_processing.h"
#include "model/record_layout.h"

namespace scenario {
namespace {

constexpr size_t kNoCell = static_cast<size_t>(-1);
// The plan's last points, which a whole reading leaves empty.
constexpr size_t kEmptyPlanPoints = 2;
// Compiles tried before a package is given up on: each finds an author's
// point or the order of two signals the one before could not tell.
constexpr int kAttempts = 32;

// A line of a text, and the cell it places something in, so that a
// comment can go before it when that cell comes out wrong.
struct Line {
  std::string text;
  size_t cell = kNoCell;
};

// The runs of a profile: a line where the cells' value changes.
void Profile(std::vector<Line>& lines, LineKind kind,
             const std::vector<Cella>& cells, size_t filled, auto value) {
  for (size_t i = 0; i < filled; ++i) {
    if (i > 0 && value(cells[i]) == value(cells[i - 1])) continue;
    LineValues line;
    line.progressiva =
        static_cast<Long>(ProgressiveOfProfileCell(static_cast<int64_t>(i)));
    line.value = static_cast<Long>(value(cells[i]));
    lines.push_back({LineText(kind, line), i});
  }
}

// Values in the last cells of a profile, which its end leaves alone: lines
// behind the cursor wrote them one each. Each line at the last progressive
// a line may stand at writes the cell at the cursor with the value before
// it; the profile's end writes the last one.
void ProfileTail(std::vector<Line>& lines, LineKind kind,
                 const std::vector<Cella>& cells, size_t filled,
                 Byte Cella::*field, auto value) {
  size_t last = cells.size();
  for (size_t q = filled; q < cells.size(); ++q) {
    if (cells[q].*field != 0) last = q;
  }
  if (last == cells.size()) return;
  for (size_t q = filled; q <= last; ++q) {
    LineValues line;
    line.progressiva = static_cast<Long>(
        ProgressiveOfProfileCell(static_cast<int64_t>(filled)));
    line.value = static_cast<Long>(value(cells[q]));
    lines.push_back({LineText(kind, line), q});
  }
}

// The three references as read, so that the ordering gives them back:
// the flag's 100 m taken off the km, the records placed where the
// ordering will take each from.
void References(std::vector<Line>& lines, const std::array<Voce, kVoci>& v) {
  struct Reference {
    Long start, km, flag;
  };
  auto read_as = [&](int slot) {
    const Voce& r = v[static_cast<size_t>(slot)];
    return Reference{r.inizio, KmAsWritten(r), r.progressiva};
  };
  Reference tre = read_as(kReferenceThreeSlot);
  Reference due = read_as(kReferenceTwoSlot);
  Reference uno = read_as(kReferenceOneSlot);
  const int64_t starts = int64_t{tre.start} + due.start + uno.start;
  if (starts == 0) {
    // The one with a positive km is the last taken: "uno".
    std::swap(uno, tre);
  } else if (due.start == uno.start) {
    // Equal starts are taken the other way round.
    std::swap(due, uno);
  }
  for (const auto& [kind, r] : {std::pair{LineKind::kReferenceOne, uno},
                                std::pair{LineKind::kReferenceTwo, due},
                                std::pair{LineKind::kReferenceThree, tre}}) {
    LineValues line;
    line.progressiva = r.start;
    line.km = r.km;
    line.flag = r.flag;
    lines.push_back({LineText(kind, line)});
  }
}

// The curves the plan turns along, from its turn metre by metre: each
// metre's step is the last one turned by its curve's rate. The plan is
// walked point by point from its bytes: only the last three are held.
// `cut_short`: the plan's points end before its last two, as when the
// route's reading stopped at a line with an error.
Status Curves(RandomAccessFile& plan, std::vector<Line>* lines,
              bool* cut_short) {
  int current = 0;  // the class, negative to the left
  int64_t from = 0;
  auto close = [&](int64_t to) {
    if (current == 0) return;
    // The side's spelling, then the class's digit.
    const std::string key =
        std::string(LineOf(LineKind::kCurve).spellings[current > 0 ? 0 : 1]) +
        std::to_string(std::abs(current));
    LineValues line;
    line.progressiva = static_cast<Long>(from - 1);
    line.length = static_cast<Long>(to - from + 1);
    lines->push_back({LineText(LineKind::kCurve, line, key),
                      static_cast<size_t>((from - 1) / kCellLength)});
  };
  struct Point {
    double x = 0, y = 0;
  };
  Point last[3];      // metres m - 2, m - 1 and m
  int64_t known = 0;  // points with both values, in a row from metre 0
  size_t points = 0;  // every point the file holds
  bool ended = false;
  const Status status = WalkPlanFile(
      plan, [&](size_t metre, const PlanValue& x, const PlanValue& y) {
        points = metre + 1;
        if (ended) return;
        if (x.kind == PlanValue::Kind::kEmpty ||
            y.kind == PlanValue::Kind::kEmpty) {
          ended = true;
          return;
        }
        last[0] = last[1];
        last[1] = last[2];
        last[2] = {x.value, y.value};
        known = static_cast<int64_t>(metre) + 1;
        const int64_t m = known - 1;
        if (m < 2) return;
        const double dx = last[1].x - last[0].x, dy = last[1].y - last[0].y;
        const double turn = std::abs(dy) >= std::abs(dx)
                                ? ((last[2].x - last[1].x) - dx) / dy
                                : (dy - (last[2].y - last[1].y)) / dx;
        const int cls = CurveClassOf(turn);
        if (cls != current) {
          close(m - 1);
          current = cls;
          from = m;
        }
      });
  close(std::max<int64_t>(known, 2) - 1);
  *cut_short = status.ok() && ended &&
               static_cast<size_t>(known) + kEmptyPlanPoints < points;
  return status;
}

// A mountain line as cells. A spacer lays nothing: its end, well before
// the stretch after it, keeps that stretch's own kind where it starts
// close behind the one before. The marks' stretches lay the pass-through
// marks and are covered again by the stretches after them.
struct Stretch {
  enum class Role : uint8_t { kKind, kMarks, kSpacer };
  int64_t first = 0, last = 0;
  Byte kind = 0;
  bool marks = false;
  Role role = Role::kKind;

  static constexpr int64_t kSpacerCells = 4;
  int64_t inizio() const { return ProgressiveOfProfileCell(first); }
  int64_t fine() const {
    return role == Role::kSpacer ? inizio() - kSpacerCells * kCellLength
                                 : ProgressiveOfProfileCell(last + 1);
  }
  Long tipo() const { return MountainTipoOf(kind, marks); }
};

// Whether the stretches, read in order, give each cell its mountain kind
// and its marks: a mark where the package has one, none where it has
// neither mark nor object. A cell holding an object tells nothing, as the
// object was laid before the stretch or over its mark.
bool LaysMountains(const std::vector<Cella>& cells,
                   const std::vector<Stretch>& stretches) {
  Scenario s;
  std::vector<Cella> bare = cells;
  for (Cella& c : bare) {
    c.montagna = 0;
    if (c.tipo == kMountainMark) c.tipo = kNone;
  }
  s.celle.Assign(std::move(bare));
  s.n_celle = static_cast<Long>(cells.size() - 1);
  const int64_t last_start = LastProgressiveWithin(kRangeMargin, s.n_celle);
  for (const Stretch& stretch : stretches) {
    Long tipo = stretch.tipo();
    if (stretch.inizio() > last_start ||
        memo_montagna(s, static_cast<Long>(stretch.inizio()),
                      static_cast<Long>(stretch.fine()),
                      tipo) != kNoDiagnostic) {
      return false;
    }
  }
  const std::vector<Cella>& laid = s.celle.all();
  for (size_t q = 0; q < cells.size(); ++q) {
    const Cella& c = cells[q];
    if (laid[q].montagna != c.montagna) return false;
    if ((c.tipo == kNone || c.tipo == kMountainMark) && laid[q].tipo != c.tipo)
      return false;
  }
  return true;
}

// A spacer before each stretch that would otherwise be read as kind 3.
std::vector<Stretch> Spaced(const std::vector<Stretch>& stretches) {
  std::vector<Stretch> out;
  for (const Stretch& stretch : stretches) {
    if (!out.empty() && stretch.role == Stretch::Role::kKind &&
        stretch.kind != kCloseStretchKind &&
        StretchesClose(out.back().fine(), stretch.inizio())) {
      out.push_back({.first = stretch.first, .role = Stretch::Role::kSpacer});
    }
    out.push_back(stretch);
  }
  return out;
}

// As an author writes them: a stretch for each run of one kind, with marks
// where the run holds any.
std::vector<Stretch> RunStretches(const std::vector<Cella>& cells) {
  std::vector<Stretch> out;
  for (size_t i = 0; i < cells.size();) {
    size_t end = i;
    bool marks = false;
    while (end + 1 < cells.size() &&
           cells[end + 1].montagna == cells[i].montagna) {
      ++end;
    }
    for (size_t k = i; k <= end; ++k) marks |= cells[k].tipo == kMountainMark;
    if (cells[i].montagna != 0) {
      out.push_back({static_cast<int64_t>(i), static_cast<int64_t>(end),
                     cells[i].montagna, marks});
    }
    i = end + 1;
  }
  return out;
}

// Where stretches overlapped, or one started before the route: the marks
// first, a stretch for each row of them every fourth cell, then the kinds
// laid over every cell those stretches covered, run by run. A run that
// starts in the route's last two cells, where no line may start, is laid
// first from the last cell a line may start at, and the runs before it
// lay their cells again.
std::vector<Stretch> LayeredStretches(const std::vector<Cella>& cells) {
  const auto n = static_cast<int64_t>(cells.size());
  const int64_t last_first = ProfileCell(
      LastProgressiveWithin(kRangeMargin, static_cast<Long>(n - 1)));
  if (last_first < 0) return {};
  std::vector<Stretch> out;
  std::vector<bool> covered(cells.size());
  for (int64_t phase = 0; phase < kPassThroughEvery; ++phase) {
    int64_t from = -1, to = -1;
    const auto close = [&] {
      if (from < 0) return;
      out.push_back({from - (kPassThroughEvery - 1), to,
                     cells[static_cast<size_t>(to)].montagna, true,
                     Stretch::Role::kMarks});
      from = -1;
    };
    for (int64_t q = phase; q < n; q += kPassThroughEvery) {
      const Byte tipo = cells[static_cast<size_t>(q)].tipo;
      if (tipo == kMountainMark) {
        if (from < 0) from = q;
        to = q;
      } else if (tipo == kNone) {
        close();
      }
    }
    close();
  }
  std::sort(out.begin(), out.end(), [](const Stretch& a, const Stretch& b) {
    return a.first < b.first;
  });
  for (const Stretch& marks : out) {
    for (int64_t q = std::max<int64_t>(marks.first, 0); q <= marks.last; ++q) {
      covered[static_cast<size_t>(q)] = true;
    }
  }
  for (size_t q = 0; q < cells.size(); ++q) {
    covered[q] = covered[q] || cells[q].montagna != 0;
  }
  std::vector<Stretch> runs;
  const auto find_runs = [&] {
    runs.clear();
    for (int64_t i = 0; i < n;) {
      int64_t end = i;
      const auto at = [&](int64_t q) { return static_cast<size_t>(q); };
      while (end + 1 < n && covered[at(end + 1)] == covered[at(i)] &&
             cells[at(end + 1)].montagna == cells[at(i)].montagna) {
        ++end;
      }
      if (covered[at(i)]) runs.push_back({i, end, cells[at(i)].montagna});
      i = end + 1;
    }
  };
  find_runs();
  if (!runs.empty() && runs.back().first > last_first) {
    for (int64_t q = last_first; q < n; ++q) {
      covered[static_cast<size_t>(q)] = true;
    }
    find_runs();
  }
  const auto tail =
      std::find_if(runs.begin(), runs.end(),
                   [&](const Stretch& run) { return run.first > last_first; });
  for (auto run = runs.rbegin(); run.base() != tail; ++run) {
    out.push_back({last_first, run->last, run->kind});
  }
  out.insert(out.end(), runs.begin(), tail);
  return out;
}

// The mountain lines: as an author writes them where they give the
// package back, otherwise in layers.
std::vector<Line> MountainLines(const std::vector<Cella>& cells,
                                Language language) {
  if (cells.empty()) return {};
  std::vector<Stretch> stretches = Spaced(RunStretches(cells));
  if (!LaysMountains(cells, stretches)) {
    std::vector<Stretch> layered = Spaced(LayeredStretches(cells));
    if (LaysMountains(cells, layered)) stretches = std::move(layered);
  }
  std::vector<Line> lines;
  for (const Stretch& stretch : stretches) {
    if (stretch.role == Stretch::Role::kMarks && lines.empty()) {
      lines.push_back({ToolText(ToolMessage::kMountainMarksFirst, language)});
    }
    if (stretch.role == Stretch::Role::kSpacer) {
      lines.push_back({ToolText(ToolMessage::kMountainSpacer, language)});
    }
    LineValues line;
    line.progressiva = static_cast<Long>(stretch.inizio());
    line.fine = static_cast<Long>(stretch.fine());
    line.tipo = stretch.tipo();
    lines.push_back({LineText(LineKind::kMountain, line),
                     static_cast<size_t>(std::max<int64_t>(stretch.first, 0))});
  }
  return lines;
}

// A stop cell that holds a signal's values but its first, the station's
// number: one whose approach markers still stand, two at least, as one
// may stand before a board by chance.
bool SignalUnderStop(const std::vector<Cella>& cells, size_t k) {
  const Cella& c = cells[k];
  if (c.tipo != kStopPoint || c.valore4 == 0) return false;
  int markers = 0;
  (void)SignalAt(cells, k, &markers);
  return markers >= 2;
}

// The line of the signal in cell `k`.
LineValues SignalLine(const std::vector<Cella>& cells, size_t k) {
  const Segnale g = SignalAt(cells, k);
  // A time the floor would raise was a larger one kept by its low byte.
  const int64_t tempo = g.tempo >= 1 && g.tempo < kSignalTimeFloor
                            ? int64_t{g.tempo} + kByteSpan
                            : g.tempo;
  LineValues line;
  line.progressiva =
      static_cast<Long>(ProgressiveOfObjectCell(static_cast<int64_t>(k)));
  SetSignal(line, g);
  line.tempo = static_cast<Long>(tempo);
  return line;
}

struct Texts {
  std::vector<Line> route;
  std::vector<Line> train;
  std::vector<std::string> unwritable;  // names no text item reads back
};

// The marker a signal at cell `k` writes into cell `q`.
int64_t MarkerOf(const std::vector<Cella>& cells, size_t k, size_t q) {
  const Segnale signal = SignalAt(cells, k);
  return LowByte(DigitPair(LowByte(signal.sx * 3 + signal.dx), (k - q) / 2));
}

// A signal some of whose approach markers a station's took: one that is
// neither its own nor another signal's, while two of its own still stand.
// It came before the stations.
bool MarkersUnderStation(const std::vector<Cella>& cells, size_t k) {
  int standing = 0;
  const Segnale g = SignalAt(cells, k, &standing);
  if (standing < 2) return false;
  const int64_t aspect = int64_t{g.sx} * 3 + g.dx;
  for (int b = 1; b <= kApproachMarkers; ++b) {
    const int64_t q = SignalMarkerCell(static_cast<int64_t>(k), b);
    if (q < 0) break;
    const Byte marker = cells[static_cast<size_t>(q)].preavviso;
    if (marker == LowByte(DigitPair(LowByte(aspect), b))) continue;
    if (!AnotherSignalMarks(cells, q, static_cast<int64_t>(k))) return true;
  }
  return false;
}

// `signals`: the signals' cells, in the order their lines are written.
// `stopped`: the route's reading stopped before its end (the package of
// texts with an error): a last line stops it there too.
Texts WriteTexts(const std::vector<Cella>& cells,
                 const std::array<Voce, kVoci>& v,
                 const std::vector<Line>& curves, bool stopped,
                 Language language, const std::set<size_t>& placed_by_author,
                 const std::vector<size_t>& signals) {
  Texts t;
  const size_t n = cells.size();
  const size_t filled = ProfiledCells(n);
  auto& r = t.route;
  namespace sections = source_sections;
  r.push_back({std::string(sections::kGeneral)});
  namespace general = general_record;
  const auto one_value = [](LineKind kind, Long value,
                            std::string_view key = {}) {
    LineValues line;
    line.value = value;
    return LineText(kind, line, key);
  };
  r.push_back({one_value(LineKind::kRouteLength,
                         v[kTrainSlot].*general::kRouteLength)});
  References(r, v);
  const Voce& route = v[kRouteSlot];
  r.push_back(
      {one_value(LineKind::kBackgroundOne, route.*general::kBackgroundOne)});
  r.push_back(
      {one_value(LineKind::kBackgroundTwo, route.*general::kBackgroundTwo)});
  r.push_back({one_value(LineKind::kBackgroundThree,
                         route.*general::kBackgroundThree)});
  const Voce& extra = v[kExtraSlot];
  // The spelling with 9 codes, or with 4.
  LineValues cab_signals;
  cab_signals.progressiva = extra.*general::kCabSignalsStart;
  cab_signals.fine = extra.*general::kCabSignalsEnd;
  r.push_back({LineText(
      LineKind::kCabSignals, cab_signals,
      LineOf(LineKind::kCabSignals)
          .spellings[extra.*general::kCabSignalsCodes == 9 ? 1 : 0])});
  r.push_back({std::string(sections::kCurves)});
  r.insert(r.end(), curves.begin(), curves.end());
  r.push_back({std::string(sections::kGradients)});
  const auto gradient = [](const Cella& c) {
    return GradientOfCell(c.pendenza);
  };
  Profile(r, LineKind::kGradient, cells, filled, gradient);
  ProfileTail(r, LineKind::kGradient, cells, filled, &Cella::pendenza,
              gradient);
  r.push_back({std::string(sections::kMountains)});
  const std::vector<Line> mountains = MountainLines(cells, language);
  r.insert(r.end(), mountains.begin(), mountains.end());
  r.push_back({std::string(sections::kSpeedBoards)});
  for (size_t q = 0; q < n; ++q) {
    const Cella& c = cells[q];
    // A board whose cell a station's stop took later keeps its values but
    // the first, which became the station's number: any first gives them.
    // A signal there is told by its approach markers still standing.
    // So is a slow-down's approach marker, which leaves its number in the
    // second value, between markers.
    const auto marker = [&](size_t m) {
      return m < n && cells[m].tipo == kSlowDownMarker;
    };
    const bool slow_down_marker = c.valore3 == 0 && c.valore4 == 0 &&
                                  (marker(q + 1) || (q > 0 && marker(q - 1)));
    const bool under_stop =
        c.tipo == kStopPoint &&
        (c.valore2 != 0 || c.valore3 != 0 || c.valore4 != 0) &&
        !SignalUnderStop(cells, q) && !slow_down_marker;
    if (c.tipo != kSpeedBoard && !under_stop) continue;
    LineValues line;
    line.progressiva =
        static_cast<Long>(ProgressiveOfObjectCell(static_cast<int64_t>(q)));
    SetBoard(line, SpeedBoardAt(c));
    r.push_back({LineText(LineKind::kSpeedBoard, line), q});
  }
  r.push_back({std::string(sections::kSignboards)});
  std::vector<std::pair<Integer, size_t>> signboards;  // slot, cell
  for (size_t q = 0; q < n; ++q) {
    if (cells[q].tipo == kSignboard)
      signboards.push_back({cells[q].valore1, q});
  }
  // The slots were taken from 80 down, in the order of the lines.
  std::sort(signboards.rbegin(), signboards.rend());
  // A signboard whose cell a station's stop took later is seen only in the
  // bank: it stood in a stop cell between its neighbours' cells.
  std::set<size_t> used;
  for (const auto& [slot, q] : signboards) used.insert(q);
  for (int slot = kLastSignboardSlot; slot >= kFirstStationSlot; --slot) {
    const Voce& record = v[static_cast<size_t>(slot)];
    if (!record.holds_only_text() || record.nome.empty()) break;
    const auto known =
        std::find_if(signboards.begin(), signboards.end(),
                     [&](const auto& s) { return s.first == slot; });
    if (known != signboards.end()) continue;
    // Any such stop cell gives the same bytes: the one nearest to where
    // its neighbours in the bank stand, when they stand in order.
    size_t after = 0, before = n;
    for (const auto& [other, q] : signboards) {
      if (other > slot) after = std::max(after, q);
      if (other < slot) before = std::min(before, q);
    }
    size_t chosen = kNoCell;
    for (size_t q = 0; q < n; ++q) {
      // Not one that a speed board is put back under.
      const Cella& stop = cells[q];
      if (stop.tipo != kStopPoint || used.count(q) || stop.valore2 != 0 ||
          stop.valore3 != 0 || stop.valore4 != 0) {
        continue;
      }
      if (chosen == kNoCell || (q >= after && q < before)) chosen = q;
      if (q >= after && q < before) break;
    }
    if (chosen != kNoCell) {
      signboards.push_back({static_cast<Integer>(slot), chosen});
      used.insert(chosen);
    }
  }
  std::sort(signboards.rbegin(), signboards.rend());
  for (const auto& [slot, q] : signboards) {
    const std::string text = slot >= 0 && slot < kVoci
                                 ? v[static_cast<size_t>(slot)].nome
                                 : std::string();
    LineValues line;
    line.progressiva =
        static_cast<Long>(ProgressiveOfObjectCell(static_cast<int64_t>(q)));
    line.text = text;
    if (!WrittenText(text)) t.unwritable.push_back(text);
    r.push_back({LineText(LineKind::kSignboard, line), q});
  }
  if (stopped) {
    // A curve without its class stops the reading before it lays a metre:
    // no profile's or plan's tail, as where the package's texts stopped.
    r.push_back({ToolText(ToolMessage::kReadingStopped, language)});
    r.push_back({LineText(LineKind::kCurve, LineValues{}, "curva")});
  }
  r.push_back({std::string(sections::kEnd)});

  auto& tr = t.train;
  const Voce& train = v[kTrainSlot];
  tr.push_back({std::string(sections::kGeneral)});
  tr.push_back({one_value(LineKind::kCoaches, train.*general::kCoaches)});
  tr.push_back({one_value(LineKind::kBrakedMass, train.*general::kBrakedMass)});
  tr.push_back({one_value(LineKind::kSand, extra.*general::kSand)});
  LineValues clock;
  clock.hours = extra.*general::kClockHours;
  clock.minutes = extra.*general::kClockMinutes;
  clock.seconds = extra.*general::kClockSeconds;
  tr.push_back({LineText(LineKind::kClock, clock)});
  tr.push_back({std::string(sections::kAdhesions)});
  const auto adhesion = [](const Cella& c) { return int64_t{c.aderenza}; };
  Profile(tr, LineKind::kAdhesion, cells, filled, adhesion);
  ProfileTail(tr, LineKind::kAdhesion, cells, filled, &Cella::aderenza,
              adhesion);
  tr.push_back({std::string(sections::kSpeeds)});
  const auto speed = [](const Cella& c) {
    return int64_t{SpeedOfCell(c.velocita)};
  };
  Profile(tr, LineKind::kSpeed, cells, filled, speed);
  ProfileTail(tr, LineKind::kSpeed, cells, filled, &Cella::velocita, speed);
  // Slow-downs and signals whose cells a station's stop took later: before
  // the stations.
  const size_t early_at = tr.size();
  std::vector<Line> early_slow_downs;
  for (size_t k = 0; k < n; ++k) {
    if (!SignalUnderStop(cells, k)) continue;
    tr.push_back({LineText(LineKind::kSignal, SignalLine(cells, k)), k});
  }
  for (size_t k : signals) {
    if (!MarkersUnderStation(cells, k)) continue;
    tr.push_back({LineText(LineKind::kSignal, SignalLine(cells, k)), k});
  }
  tr.push_back({std::string(sections::kStations)});
  for (int slot = kFirstStationSlot; slot <= kLastSignboardSlot; ++slot) {
    const Voce& st = v[static_cast<size_t>(slot)];
    if (st == Voce{} || st.holds_only_text()) break;
    LineValues line;
    line.progressiva = st.progressiva;
    line.length = static_cast<Long>(ZoneLengthOf(st));
    for (const auto& bound : station_record::kBytes) {
      line.*bound.line = st.*bound.record;
    }
    for (const auto& bound : station_record::kIntegers) {
      line.*bound.line = st.*bound.record;
    }
    // The zone's extra 50 m says the flag was set where the record lost it.
    if (EndFlagCounts(st.tipo) && slot == kFirstStationSlot) {
      line.byte4 = EndFlagOf(st) ? 1 : 0;
    }
    SetTimeOfDay(line, st.orario);
    line.text = st.nome;
    if (!WrittenText(st.nome)) t.unwritable.push_back(st.nome);
    tr.push_back(
        {LineText(LineKind::kStation, line),
         static_cast<size_t>(std::max<int64_t>(0, st.fine / kCellLength))});
  }
  tr.push_back({std::string(sections::kSlowDowns)});
  // Each start takes the first end after it that no start before took and
  // that holds its values (a start and its end are written with the same),
  // else the nearest before it: slow-downs may overlap. One with none had
  // its end in its own cell.
  std::set<size_t> ends_taken;
  // One set of approach markers is one slow-down's: another that asked for
  // them on the same cells would have met them taken.
  std::set<int64_t> markers_taken;
  for (size_t s = 0; s < n; ++s) {
    const Cella& c = cells[s];
    if (c.tipo != kSlowDownStart) continue;
    const auto holds_end = [&](size_t q) {
      const Cella& end = cells[q];
      return end.tipo == kSlowDownEnd && !ends_taken.count(q) &&
             end.valore1 == c.valore1 && end.valore2 == c.valore2 &&
             end.valore3 == c.valore3;
    };
    size_t e = s;
    for (size_t q = s; q < n && e == s; ++q) {
      if (holds_end(q)) e = q;
    }
    // A length below 0 put the end before the start.
    for (size_t q = s; q-- > 0 && e == s;) {
      if (holds_end(q)) e = q;
    }
    if (e != s) ends_taken.insert(e);
    // The board and the approach markers before it say where the
    // slow-down starts: on the grid, or half a cell either way, where the
    // board's cell and the markers' round apart (halves to even).
    int64_t x = 0;
    int best = -1;
    bool markers = false;
    for (const int64_t off : {0, -kCellLength / 2, kCellLength / 2}) {
      const int64_t at = ProgressiveOfObjectCell(static_cast<int64_t>(s)) + off;
      if (ObjectCell(at) != static_cast<int64_t>(s)) continue;
      const int64_t before = at - kWarningDistance;
      const auto holds = [&](int64_t q, Byte tipo, Integer valore1) {
        return q >= 0 && q < static_cast<int64_t>(n) &&
               cells[static_cast<size_t>(q)].tipo == tipo &&
               cells[static_cast<size_t>(q)].valore1 == valore1;
      };
      const bool board = at > kNoWarningUpTo &&
                         holds(ObjectCell(before), kWarningBoard, c.valore1);
      const bool marked = board && !markers_taken.count(ProfileCell(before)) &&
                          holds(ProfileCell(before), kSlowDownMarker, 1);
      if (int{board} + int{marked} > best) {
        best = int{board} + int{marked};
        x = at;
        markers = marked;
      }
    }
    if (markers) markers_taken.insert(ProfileCell(x - kWarningDistance));
    LineValues line;
    line.progressiva = static_cast<Long>(x);
    line.v = c.valore1;
    line.length =
        static_cast<Long>(ProgressiveOfObjectCell(static_cast<int64_t>(e)) - x);
    line.f_tt = c.valore3;
    line.f_ta = markers ? 1 : 0;
    line.d_v = c.valore2;
    // One whose board, markers, start or end a station's stop took came
    // before the stations.
    const int64_t before = x - kWarningDistance;
    bool under_stop = false;
    for (const int64_t q :
         {ObjectCell(before), ProfileCell(before), ProfileCell(before) - 1,
          ProfileCell(before) - 2, ProfileCell(before) - 3,
          static_cast<int64_t>(s), static_cast<int64_t>(e)}) {
      under_stop =
          under_stop || (q >= 0 && q < static_cast<int64_t>(n) &&
                         cells[static_cast<size_t>(q)].tipo == kStopPoint);
    }
    (under_stop ? early_slow_downs : tr)
        .push_back({LineText(LineKind::kSlowDown, line), s});
  }
  tr.insert(tr.begin() + static_cast<long>(early_at), early_slow_downs.begin(),
            early_slow_downs.end());
  tr.push_back({std::string(sections::kSignals)});
  for (size_t k : signals) {
    if (MarkersUnderStation(cells, k)) continue;
    tr.push_back({LineText(LineKind::kSignal, SignalLine(cells, k)), k});
  }
  // The authors' "abbattimento" points: the compile's own have speed 180.
  for (size_t t_cell = 0; t_cell < n; ++t_cell) {
    const Cella& c = cells[t_cell];
    const bool authored =
        c.tipo == kPlainPoint ||
        (c.tipo == kSpeedPoint &&
         (c.valore1 != kGeneratedPointSpeed || placed_by_author.count(t_cell)));
    if (!authored) continue;
    LineValues line;
    line.progressiva = static_cast<Long>(
        ProgressiveOfProfileCell(static_cast<int64_t>(t_cell)));
    // A speed the cell keeps as 0 or below was past 16 bits: its low 16
    // bits give it back, as a speed above 0 it was.
    line.value = c.tipo == kPlainPoint ? 0
                 : c.valore1 > 0       ? c.valore1
                                       : c.valore1 + kIntegerSpan;
    tr.push_back({LineText(LineKind::kPoint, line), t_cell});
  }
  tr.push_back({std::string(sections::kEnd)});
  return t;
}

std::string Document(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) text += line.text + "\r\n";
  return text;
}

// The first difference of two files' records, named by the field lists.
template <typename Record>
std::optional<Mismatch> FirstDifference(
    const std::string& file, const char* unit,
    const std::vector<Record>& expected, const std::vector<Record>& found,
    std::span<const RecordField<Record>> fields, size_t* index) {
  const size_t n = std::max(expected.size(), found.size());
  for (size_t i = 0; i < n; ++i) {
    if (i >= expected.size() || i >= found.size()) {
      *index = i;
      return Mismatch{file, std::string(unit) + " " + std::to_string(i),
                      std::to_string(expected.size()) + " " + unit,
                      std::to_string(found.size()) + " " + unit};
    }
    for (const RecordField<Record>& field : fields) {
      const int64_t a = StoredNumber(expected[i], field);
      const int64_t b = StoredNumber(found[i], field);
      if (a != b) {
        *index = i;
        return Mismatch{file,
                        std::string(unit) + " " + std::to_string(i) + " " +
                            std::string(field.name),
                        std::to_string(a), std::to_string(b)};
      }
    }
  }
  return std::nullopt;
}

// Whether the plan compiled encodes to the package's plan file, compared
// piece by piece as the encoding makes them, each against the same bytes
// of the file.
bool SamePlan(const Tracciato& compiled, RandomAccessFile& file) {
  // The pieces cover the encoding once: equal in every piece and in all
  // their bytes, the two are the same.
  uint64_t bytes = 0;
  bool same = true;
  std::string held;
  EncodeTrackPlan(compiled, [&](uint64_t offset, std::string_view piece) {
    held.resize(piece.size());
    size_t got = 0;
    for (size_t step = 1; same && got < piece.size() && step > 0;) {
      same = file.ReadAt(offset + got, held.data() + got, piece.size() - got,
                         &step)
                 .ok();
      got += step;
    }
    same = same && got == piece.size() && held == piece;
    bytes += piece.size();
    return same;
  });
  return same && bytes == file.size();
}

// Where the plan compiled first differs from the package's, metre by metre:
// found only when they differ, so the points it holds cost nothing on the
// way that succeeds.
Mismatch PlanDifference(const Tracciato& compiled, RandomAccessFile& file) {
  const PlanPoints again = compiled.Points();
  std::optional<Mismatch> first;
  (void)WalkPlanFile(
      file, [&](size_t metre, const PlanValue& x, const PlanValue& y) {
        const auto m = static_cast<int64_t>(metre);
        if (first || (again.x(m) == x && again.y(m) == y)) return;
        const auto mine = again.x(m);
        first = Mismatch{"plan", "metre " + std::to_string(metre),
                         std::to_string(x.value),
                         mine ? std::to_string(mine->value) : "-"};
      });
  return first.value_or(Mismatch{"plan", "size", "", ""});
}

// Moves to the end of `signals` the signal whose marker cell `q` shows,
// so that it is written after the others that reach that cell.
bool PutLast(const std::vector<Cella>& cells, size_t q,
             std::vector<size_t>* signals) {
  for (size_t b = 1; b <= 4; ++b) {
    const size_t k = q + 2 * b;
    if (k >= cells.size() || cells[k].tipo != kSignal ||
        MarkerOf(cells, k, q) != cells[q].preavviso) {
      continue;
    }
    const auto at = std::find(signals->begin(), signals->end(), k);
    if (at == signals->end() || at + 1 == signals->end()) return false;
    signals->erase(at);
    signals->push_back(k);
    return true;
  }
  return false;
}

// A comment before each line that places something in a cell that came
// out wrong, or the nearest such line before it: each doubtful line once,
// naming its first wrong cell.
void CommentDoubtfulLines(
    const std::vector<std::pair<size_t, Mismatch>>& wrong_cells,
    Language language, std::vector<Line>* text) {
  std::vector<std::pair<size_t, size_t>> by_cell;  // cell, line
  for (size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i].cell != kNoCell) by_cell.push_back({(*text)[i].cell, i});
  }
  std::sort(by_cell.begin(), by_cell.end());
  std::map<size_t, const Mismatch*> doubtful;  // line, its first wrong cell
  for (const auto& [cell, mismatch] : wrong_cells) {
    auto after = std::upper_bound(by_cell.begin(), by_cell.end(),
                                  std::pair{cell, SIZE_MAX});
    if (after == by_cell.begin()) continue;
    doubtful.try_emplace(std::prev(after)->second, &mismatch);
  }
  // From the last line up, so that each insertion leaves the lines above
  // where they were.
  for (auto it = doubtful.rbegin(); it != doubtful.rend(); ++it) {
    const Mismatch& m = *it->second;
    text->insert(text->begin() + static_cast<long>(it->first),
                 {ToolText(ToolMessage::kDoubtfulLine, language,
                           {m.where, m.expected, m.found})});
  }
}

}  // namespace

Decompiled Decompile(const PackageBytes& package, Language language) {
  Decompiled out;
  std::vector<Cella> cells;
  std::array<Voce, kVoci> voci;
  std::vector<Line> curves;
  bool stopped = false;
  for (auto [file, status] :
       {std::pair{"cells", DecodeCells(package.cells, &cells)},
        std::pair{"train", DecodeRecords(package.bank, &voci)},
        std::pair{"plan", package.plan
                              ? Curves(*package.plan, &curves, &stopped)
                              : Status::Ok()}}) {
    if (!status.ok()) {
      out.damaged = status;
      out.damaged_file = file;
      return out;
    }
  }
  const Identity identity{package.route_name, package.train_number};
  std::set<size_t> placed_by_author;
  std::vector<size_t> signals;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (cells[k].tipo == kSignal) signals.push_back(k);
  }
  // The cells as the lines left them: the format's values in cell 1 came
  // after, over values that were 0 (or the compile would have failed).
  std::vector<Cella> written = cells;
  if (written.size() > kFormatCell) {
    written[kFormatCell].valore1 = 0;
    written[kFormatCell].valore2 = 0;
  }
  Texts texts;
  // Write, compile, compare; points of speed 180 that the compile did not
  // place itself were an author's, and a marker another signal's marker
  // overwrote tells which of the two came later: written back so, and
  // tried again.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    texts = WriteTexts(written, voci, curves, stopped, language,
                       placed_by_author, signals);
    const std::string route = Document(texts.route);
    const std::string train = Document(texts.train);
    const AuthorCompile compiled = CompileAuthorTexts(
        {route, train, "route", "train", identity},
        {.scrivi_linea = package.plan != nullptr, .diagnose = false});
    const Scenario& s = compiled.scenario;
    const CompileOutcome& outcome = compiled.outcome;
    out.mismatches.clear();
    // Every cell that comes out wrong, with its first wrong field.
    std::vector<std::pair<size_t, Mismatch>> wrong_cells;
    if (outcome.end == CompileOutcome::End::kNoCells ||
        outcome.end == CompileOutcome::End::kNumberedError) {
      out.mismatches.push_back({"cells", "-", "cells", "none"});
    } else {
      size_t at = 0;
      const std::vector<Cella>& found = s.celle.all();
      if (auto m = FirstDifference<Cella>("cells", "cell", cells, found,
                                          kCellFields, &at)) {
        out.mismatches.push_back(*m);
        for (size_t i = at; i < cells.size() && i < found.size(); ++i) {
          for (const RecordField<Cella>& field : kCellFields) {
            const int64_t a = StoredNumber(cells[i], field);
            const int64_t b = StoredNumber(found[i], field);
            if (a == b) continue;
            wrong_cells.push_back(
                {i, Mismatch{"cells",
                             "cell " + std::to_string(i) + " " +
                                 std::string(field.name),
                             std::to_string(a), std::to_string(b)}});
            break;
          }
        }
      }
      std::vector<Voce> a(voci.begin(), voci.end()),
          b(s.voci.begin(), s.voci.end());
      if (auto m = FirstDifference<Voce>("train", "record", a, b, kRecordFields,
                                         &at)) {
        out.mismatches.push_back(*m);
      }
      if (package.plan && !SamePlan(s.tracciato, *package.plan)) {
        out.mismatches.push_back(PlanDifference(s.tracciato, *package.plan));
      }
    }
    // Another try only when an author's point of speed 180 is missing, or
    // a signal's marker was overwritten by one written later.
    // Only the first missing point: the generated points after it, spaced
    // from it, may come right once it is there.
    bool retry = false, point_added = false;
    const std::vector<Cella>& again = s.celle.all();
    const auto point = [](const Cella& c) {
      return c.tipo == kSpeedPoint && c.valore1 == kGeneratedPointSpeed;
    };
    for (size_t i = 0; i < cells.size() && i < again.size(); ++i) {
      if (!point_added && point(cells[i]) && again[i].tipo != kSpeedPoint &&
          !placed_by_author.count(i)) {
        // A point the compile laid in a neighbour of its own cell was
        // moved there by an author's point on that cell, which the
        // compile here laid as its own.
        // Unless the walk went on 8 cells after this one: then the walk
        // moved its own point here from the neighbour, where the author's
        // stood (a walk that places its point where it is due goes on 8
        // cells after that).
        size_t authored = i;
        const size_t on = i + kPointSpacing;
        if (on < cells.size() && point(cells[on])) {
          for (size_t next : {i + 1, i - 1}) {
            if (next < again.size() && point(cells[next]) &&
                point(again[next]) && !placed_by_author.count(next)) {
              authored = next;
              break;
            }
          }
        }
        placed_by_author.insert(authored);
        retry = point_added = true;
      }
      if (cells[i].preavviso != again[i].preavviso) {
        retry |= PutLast(cells, i, &signals);
      }
    }
    if (out.mismatches.empty() || !retry) {
      for (auto* text : {&texts.route, &texts.train}) {
        CommentDoubtfulLines(wrong_cells, language, text);
      }
      break;
    }
  }
  out.route_text = Document(texts.route);
  out.train_text = Document(texts.train);
  out.unwritable = std::move(texts.unwritable);
  return out;
}

}  // namespace scenario
