/*
 * Checks the lines read from the route and train texts against the compiled scenario's cells and
 * gathers warnings and notes about them. AuditLines builds one Audit and calls Run. Run takes the
 * lines in read order: each is first checked on its own, then the cells it would fill are worked
 * out and recorded as owned by that line, with the earlier owner remembered whenever a different
 * value replaces it. After all lines, the final cells are compared with their owners, each
 * gradient, speed and adhesion profile is compared stretch by stretch, and a train without
 * stations is told. Each diagnostic passes through Add, which keeps one per file, line, code,
 * cause and related line.
 */
#include "compiler/line_audit.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "base/line_index.h"
#include "compiler/item_reader.h"
#include "compiler/source_lines.h"
#include "model/cell_units.h"
#include "model/diagnostic_codes.h"
#include "model/line_rules.h"
#include "model/rounding.h"

namespace scenario {
namespace {

// The parts of a cell a line's object is told by.
enum class Part : uint8_t { kTipo, kValore1, kPreavviso, kMontagna };

// The final return is reached only by a value outside the four enumerators.
int64_t PartOf(const Cella& c, Part part) {
  switch (part) {
    case Part::kTipo:
      return c.tipo;
    case Part::kValore1:
      return c.valore1;
    case Part::kPreavviso:
      return c.preavviso;
    case Part::kMontagna:
      return c.montagna;
  }
  return 0;
}

// How a profile's cells hold its lines' values, and show them again.
struct ProfileUnits {
  LineKind kind;
  // The Cella member this profile fills; stored turns a line's value into the byte a cell would
  // hold, and shown turns a held byte back into the value an author writes.
  Byte Cella::*field;
  int64_t (*stored)(Long value);
  int64_t (*shown)(Byte stored);
};
// Adhesion has no unit change: its stored byte is the value's low byte and is shown as it is.
constexpr ProfileUnits kProfiles[] = {
    {LineKind::kGradient, &Cella::pendenza,
     [](Long g) -> int64_t { return LowByte(CellGradient(g)); },
     [](Byte b) -> int64_t { return GradientOfCell(b); }},
    {LineKind::kSpeed, &Cella::velocita,
     [](Long v) -> int64_t { return LowByte(CellSpeed(v)); },
     [](Byte b) -> int64_t { return SpeedOfCell(b); }},
    {LineKind::kAdhesion, &Cella::aderenza,
     [](Long a) -> int64_t { return LowByte(a); },
     [](Byte b) -> int64_t { return b; }},
};

// What one line put into one part of one cell.
struct Put {
  // The cell index, which part of it, and the value the line meant it to hold, compared later with
  // what the cell really holds.
  int64_t cell;
  Part part;
  int64_t value;
};

class Audit {
 public:
  // Only references to the scenario, the lines and the stopped list are kept, so these must
  // outlive the Audit; files_ and texts_ are indexed by a line's in_train flag, 0 for the route
  // and 1 for the train.
  Audit(const Scenario& s, const LinesRead& lines, const AuthorTexts& texts,
        const std::vector<std::string>& stopped)
      : s_(s),
        lines_(lines),
        files_{texts.route_file, texts.train_file},
        texts_{texts.route, texts.train},
        stopped_(stopped) {}

  // Where a line stands: its key item.
  ErrorSite SiteOf(size_t line) const {
    // The file comes from in_train used as an index; line and column are those of the line's key
    // item.
    const LineRecord& r = lines_[line];
    ErrorSite site;
    site.file = files_[r.in_train];
    site.line = r.line;
    site.column = r.column;
    return site;
  }

  std::vector<Diagnostic> Run() {
    // Without cells there is nothing to compare, so no line is checked at all.
    if (!s_.celle.exists()) return {};
    // Puts are taken in read order, so a later line's Take finds an earlier line's ownership;
    // PutsOf also numbers stations by this order.
    for (size_t i = 0; i < lines_.size(); ++i) {
      LineOnItsOwn(i);
      for (const Put& put : PutsOf(i)) Take(i, put);
    }
    // Runs only after every line is taken, so that each place has its last owner.
    HeldObjects();
    for (const ProfileUnits& profile : kProfiles) Profile(profile);
    NoStations();
    return std::move(found_);
  }

  // The last line whose object took `cell`.
  std::optional<size_t> OwnerOf(int64_t cell) const {
    // Only the type part is looked up; a place owned through another part gives no owner.
    const auto at = owners_.find({cell, Part::kTipo});
    if (at == owners_.end()) return std::nullopt;
    return at->second.line;
  }

 private:
  // The last line to put a value into a place, and that value.
  struct Owner {
    size_t line;
    int64_t value;
  };
  using Place = std::pair<int64_t, Part>;

  // A warning by default; callers lower it to a note or change the code and site where needed.
  Diagnostic At(size_t line, Long code, Diagnostic::Cause cause = {}) const {
    Diagnostic d;
    d.severity = Diagnostic::Severity::kWarning;
    d.code = code;
    d.site = SiteOf(line);
    d.cause = cause;
    return d;
  }
  // The column of the field bound to `member`: the line read again, as
  // far as that field, where its fields all stand on its own line.
  ErrorSite FieldSite(size_t line, Long LineValues::*member) {
    ErrorSite site = SiteOf(line);
    const LineRecord& r = lines_[line];
    LineIndex& index = Index(r.in_train);
    // The line's own text is read again, because LineRecord keeps only the key item's column.
    ItemReader reader(index.Line(r.line));
    Item item;
    // Up to its key item, which a comment may stand before.
    do {
      // If the line ends before the key item is reached, the key's site is returned unchanged.
      if (reader.ReadText(&item) != ItemReader::Result::kOk) return site;
    } while (item.column < r.column);
    // Fields are read in the kind's declared order, as text or number, so each item's column is
    // found; the number's value itself is thrown away.
    for (const SourceField& field : LineOf(r.kind).fields) {
      int64_t number = 0;
      const ItemReader::Result read = field.text != nullptr
                                          ? reader.ReadText(&item)
                                          : reader.ReadNumber(&number, &item);
      // A line shorter than its field list leaves the column at the key item.
      if (read == ItemReader::Result::kEndOfFile) break;
      if (field.number == member) {
        site.column = item.column;
        break;
      }
    }
    return site;
  }
  LineIndex& Index(bool train) {
    // Each file's LineIndex is built the first time one of its lines is re-read, then kept in
    // indexes_.
    std::optional<LineIndex>& index = indexes_[train];
    if (!index) index.emplace(texts_[train]);
    return *index;
  }
  void Add(Diagnostic d) {
    // Column and values are not in the key, so two findings with the same code and cause on one
    // line, and against the same related line, are told once: the first added wins.
    const auto key = std::make_tuple(
        d.site.file == files_[1], d.site.line, d.code,
        static_cast<int>(d.cause), d.related.file == files_[1], d.related.line);
    if (told_.insert(key).second) found_.push_back(std::move(d));
  }
  Long RouteLength() const {
    return s_.voci[kTrainSlot].*general_record::kRouteLength;
  }

  // What a line says that needs no cell to be told: where it stands
  // against the route, and the values its fields cannot keep.
  void LineOnItsOwn(size_t i) {
    const LineRecord& line = lines_[i];
    const LineValues& v = line.values;
    switch (line.kind) {
      case LineKind::kRouteLength:
      case LineKind::kReferenceThree:
      case LineKind::kReferenceTwo:
      case LineKind::kReferenceOne:
      case LineKind::kBackgroundOne:
      case LineKind::kBackgroundTwo:
      case LineKind::kBackgroundThree:
      case LineKind::kCabSignals:
      case LineKind::kBrakedMass:
      case LineKind::kCoaches:
      case LineKind::kClock:
      case LineKind::kSand:
        return;  // the general values stand nowhere along the route
      default:
        break;
    }
    // Values run from 0 to the route length inclusive; a negative one is told as lying before the
    // start, a larger one as lying past the end.
    if (v.progressiva < 0 || v.progressiva > RouteLength()) {
      Diagnostic d = At(i, kPastRouteEnd,
                        v.progressiva < 0 ? Diagnostic::Cause::kBeforeStart
                                          : Diagnostic::Cause::kOwn);
      d.site = FieldSite(i, &LineValues::progressiva);
      d.values = {v.progressiva, RouteLength()};
      Add(std::move(d));
    }
    // A change or a point off the 50 m grid acts at its nearest cell; an
    // object's off-grid note the reading gives itself.
    const bool profile =
        line.kind == LineKind::kGradient || line.kind == LineKind::kSpeed ||
        line.kind == LineKind::kAdhesion || line.kind == LineKind::kPoint;
    // Profile changes and points are placed by ProfileCell and slow-downs by ObjectCell; the note
    // gives that cell and the progressive it stands for.
    if ((profile || line.kind == LineKind::kSlowDown) &&
        !OnCellBoundary(v.progressiva)) {
      Diagnostic d = At(i, kNotOnCellBoundary);
      d.severity = Diagnostic::Severity::kNote;
      d.site = FieldSite(i, &LineValues::progressiva);
      d.stored =
          profile ? ProfileCell(v.progressiva) : ObjectCell(v.progressiva);
      d.values = {profile ? ProgressiveOfProfileCell(*d.stored)
                          : ProgressiveOfObjectCell(*d.stored)};
      Add(std::move(d));
    }
    switch (line.kind) {
      case LineKind::kSpeed:
        // A speed that is not a whole number of speed steps is stored differently; the note gives
        // the written value and the value the cell brings back.
        if (CellSpeed(v.value) * kSpeedStep != v.value) {
          Diagnostic d = At(i, kStoredOtherwise, Diagnostic::Cause::kSpeedStep);
          d.site = FieldSite(i, &LineValues::value);
          d.values = {v.value, CellSpeed(v.value) * kSpeedStep};
          Add(std::move(d));
        }
        break;
      case LineKind::kSpeedBoard:
        // The three right-hand speeds are checked in order and only the first one that changes is
        // told, since the break ends the loop; negative speeds and speeds of kSpeedPairFactor
        // steps or more are not checked here. The site stays at the key item.
        for (Long right : {v.vad, v.vbd, v.vcd}) {
          const Integer pair = SpeedPair(0, right);
          if (right >= 0 && SpeedPairRight(pair) != right &&
              right < kSpeedPairFactor * kSpeedStep) {
            Diagnostic d =
                At(i, kStoredOtherwise, Diagnostic::Cause::kBoardStep);
            d.values = {right, SpeedPairRight(pair)};
            Add(std::move(d));
            break;
          }
        }
        break;
      case LineKind::kSignal:
        // With sx 2, a time from 1 up to just below the floor is raised to the floor; with any
        // other sx, every nonzero time is dropped to 0. A time of 0 with sx 2 is never told.
        if (v.sx == 2 && v.tempo >= 1 && v.tempo < kSignalTimeFloor) {
          Diagnostic d =
              At(i, kStoredOtherwise, Diagnostic::Cause::kTimeRaised);
          d.site = FieldSite(i, &LineValues::tempo);
          d.values = {v.tempo, kSignalTimeFloor};
          Add(std::move(d));
        } else if (v.sx != 2 && v.tempo != 0) {
          Diagnostic d =
              At(i, kStoredOtherwise, Diagnostic::Cause::kTimeNotKept);
          d.site = FieldSite(i, &LineValues::tempo);
          d.values = {v.tempo, 0};
          Add(std::move(d));
        }
        break;
      case LineKind::kStation: {
        // Post-increment: only the first station line read counts as first.
        const bool first = stations_read_++ == 0;
        if (v.byte5 != 0 && !KeepsByte5(v.length, first)) {
          Diagnostic d =
              At(i, kStoredOtherwise, Diagnostic::Cause::kByte5Zeroed);
          d.site = FieldSite(i, &LineValues::byte5);
          d.values = {v.byte5, 0};
          Add(std::move(d));
        }
        if (v.byte4 != 0 && !KeepsEndFlag(v.tipo, first)) {
          Diagnostic d =
              At(i, kStoredOtherwise, Diagnostic::Cause::kEndFlagZeroed);
          d.site = FieldSite(i, &LineValues::byte4);
          d.values = {v.byte4, 0};
          Add(std::move(d));
        }
        break;
      }
      case LineKind::kMountain:
        // A mountain whose last cell comes before its first writes no cell.
        if (MountainLastCell(v.fine) < MountainFirstCell(v.progressiva)) {
          Diagnostic d =
              At(i, kWritesNoCell, Diagnostic::Cause::kEndNotAfterStart);
          d.site = FieldSite(i, &LineValues::fine);
          d.values = {v.fine, v.progressiva};
          Add(std::move(d));
        }
        break;
      case LineKind::kSlowDown:
        // A slow-down whose end lands in its start's object cell writes no stretch; a negative
        // length is not checked here.
        if (v.length >= 0 && ObjectCell(int64_t{v.progressiva} + v.length) ==
                                 ObjectCell(v.progressiva)) {
          Diagnostic d = At(i, kWritesNoCell, Diagnostic::Cause::kOneCell);
          d.site = FieldSite(i, &LineValues::length);
          d.values = {v.length, ObjectCell(v.progressiva)};
          Add(std::move(d));
        }
        break;
      case LineKind::kCurve:
        // A curve of zero or negative length; the values give its end and its start.
        if (v.length <= 0) {
          Diagnostic d =
              At(i, kWritesNoCell, Diagnostic::Cause::kEndNotAfterStart);
          d.site = FieldSite(i, &LineValues::length);
          d.values = {int64_t{v.progressiva} + v.length, v.progressiva};
          Add(std::move(d));
        }
        break;
      default:
        break;
    }
  }

  // The kind of stretch a mountain line ends up with, beside the stretch
  // before it.
  int64_t MountainKind(size_t i) {
    // A type above the pass-through flag has the flag taken off before it is compared.
    const LineValues& v = lines_[i].values;
    const int64_t own =
        v.tipo > kPassThroughFlag ? v.tipo - kPassThroughFlag : v.tipo;
    // Walks back over non-mountain lines to the nearest earlier mountain line only: either it is
    // close and the close kind is returned, or it is not and the line keeps its own kind.
    for (size_t j = i; j-- > 0;) {
      if (lines_[j].kind != LineKind::kMountain) continue;
      const LineValues& before = lines_[j].values;
      if (!StretchesClose(before.fine, v.progressiva)) break;
      // Its kind is the close stretches' own: told where it is not the
      // line's, and the more so where the lines stand out of order.
      if (LowByte(own) != kCloseStretchKind) {
        Diagnostic d = At(i, kMeaningChanged, Diagnostic::Cause::kCloseStretch);
        d.site = FieldSite(i, &LineValues::tipo);
        d.related = SiteOf(j);
        // The third value is 1 when the earlier line starts further along than this one, that is,
        // when the lines are written out of order.
        d.values = {own, int64_t{v.progressiva} - before.fine,
                    before.progressiva > v.progressiva};
        Add(std::move(d));
      }
      return kCloseStretchKind;
    }
    return LowByte(own);
  }

  // What each line put into the cells, as the compile places it.
  std::vector<Put> PutsOf(size_t i) {
    const LineRecord& line = lines_[i];
    const LineValues& v = line.values;
    std::vector<Put> puts;
    switch (line.kind) {
      // A signal's type goes into its object cell and a preavviso digit pair into each
      // approach-marker cell; a negative marker cell, before the route's start, is skipped.
      case LineKind::kSignal: {
        const int64_t k = ObjectCell(v.progressiva);
        puts.push_back({k, Part::kTipo, kSignal});
        for (int b = 1; b <= kApproachMarkers; ++b) {
          if (SignalMarkerCell(k, b) < 0) continue;
          puts.push_back(
              {SignalMarkerCell(k, b), Part::kPreavviso,
               LowByte(DigitPair(LowByte(int64_t{v.sx} * 3 + v.dx), b))});
        }
        break;
      }
      case LineKind::kSpeedBoard:
        puts.push_back({ObjectCell(v.progressiva), Part::kTipo, kSpeedBoard});
        break;
      case LineKind::kSignboard:
        puts.push_back({ObjectCell(v.progressiva), Part::kTipo, kSignboard});
        break;
      // A point with a positive value is a speed point, and only that kind also sets valore1.
      case LineKind::kPoint: {
        const int64_t k = ProfileCell(v.progressiva);
        puts.push_back(
            {k, Part::kTipo, v.value > 0 ? kSpeedPoint : kPlainPoint});
        if (v.value > 0) {
          puts.push_back({k, Part::kValore1, LowInteger(v.value)});
        }
        break;
      }
      case LineKind::kSlowDown: {
        const int64_t x = v.progressiva;
        const int64_t start = ObjectCell(x);
        const int64_t end = ObjectCell(x + v.length);
        // The warning board, and the markers behind it when f_ta is set, appear only for
        // slow-downs that start beyond kNoWarningUpTo; the markers take kApproachMarkers profile
        // cells, counting back from the warning's cell.
        if (x > kNoWarningUpTo) {
          puts.push_back(
              {ObjectCell(x - kWarningDistance), Part::kTipo, kWarningBoard});
          if (v.f_ta != 0) {
            const int64_t h = ProfileCell(x - kWarningDistance);
            for (int64_t m = 0; m < kApproachMarkers; ++m) {
              puts.push_back({h - m, Part::kTipo, kSlowDownMarker});
            }
          }
        }
        // Start and end in one cell are told on their own.
        if (end != start) puts.push_back({end, Part::kTipo, kSlowDownEnd});
        // The start is put last, so within this one line it takes over any earlier put to the same
        // cell without being counted as a replacement.
        puts.push_back({start, Part::kTipo, kSlowDownStart});
        break;
      }
      case LineKind::kStation: {
        // Stations take slots in read order, and the count still grows for lines past the last
        // slot, which put nothing; the end and type come from the compiled voce, not from the
        // line's own values.
        const int slot = kFirstStationSlot + stations_++;
        if (slot > kLastSignboardSlot) break;
        const Voce& station = s_.voci[static_cast<size_t>(slot)];
        // Integer division: the cell holding the station's end.
        const int64_t end_cell = int64_t{station.fine} / kCellLength;
        if (ZoneHasMarkers(station.tipo)) {
          for (int m = 1; m <= kApproachMarkers; ++m) {
            const int64_t q = StationMarkerCell(end_cell, m);
            if (StationMarkerFits(q)) {
              puts.push_back({q, Part::kPreavviso, kStationMarkerBase + m});
            }
          }
        }
        // Only types below kStoppingTypesBelow get a stop point, whose valore1 holds the station's
        // slot.
        if (station.tipo < kStoppingTypesBelow) {
          puts.push_back({StopCellOf(station), Part::kTipo, kStopPoint});
          puts.push_back({StopCellOf(station), Part::kValore1, slot});
        }
        break;
      }
      case LineKind::kMountain: {
        const int64_t first = MountainFirstCell(v.progressiva);
        const int64_t last = MountainLastCell(v.fine);
        const int64_t kind = MountainKind(i);
        // The mountain's cells are clamped to the existing cells, 0 up to the top one.
        const int64_t top = static_cast<int64_t>(s_.celle.size()) - 1;
        for (int64_t q = std::max<int64_t>(first, 0); q <= std::min(last, top);
             ++q) {
          puts.push_back({q, Part::kMontagna, kind});
        }
        break;
      }
      default:
        break;
    }
    return puts;
  }

  // A later line's put replaces an earlier one's: remembered, to be told
  // at the earlier line when the files keep the later value.
  void Take(size_t line, const Put& put) {
    // A put whose cell does not exist is ignored, so owners_ only ever holds cells that exist.
    if (s_.celle.at(put.cell) == nullptr) return;
    const Place place{put.cell, put.part};
    const auto at = owners_.find(place);
    // Only a different line with a different value counts as replacing; the same value from
    // another line simply takes over ownership without a word.
    if (at != owners_.end() && at->second.line != line &&
        at->second.value != put.value) {
      replaced_.push_back({at->second.line, line, put.cell});
    }
    owners_[place] = {line, put.value};
  }

  void HeldObjects() {
    // Each replacement is told at the earlier line, pointing to the start of the later one; a
    // station as the later line gets its own cause.
    for (const Replaced& r : replaced_) {
      Diagnostic d = At(r.earlier, kOverwritten,
                        lines_[r.later].kind == LineKind::kStation
                            ? Diagnostic::Cause::kByStation
                            : Diagnostic::Cause::kOwn);
      d.related = SiteOf(r.later);
      d.related.column = 1;
      d.values = {r.cell};
      Add(std::move(d));
    }
    for (const auto& [place, owner] : owners_) {
      const auto [cell, part] = place;
      // Never null: Take records only cells that exist.
      const Cella* now = s_.celle.at(cell);
      const int64_t held = PartOf(*now, part);
      if (held == owner.value) continue;
      const auto completed = s_.cells_completed.find(cell);
      // The cell as the reading left it still held the owner's value, so the change came after the
      // reading; the cause is chosen from the format cell's valore1, then a lowered speed point,
      // then a generated point.
      const bool reading_left_it =
          completed != s_.cells_completed.end() &&
          PartOf(completed->second, part) == owner.value;
      Diagnostic d = At(owner.line, kFilesDiffer);
      if (reading_left_it) {
        d.code = kOverwritten;
        d.cause = cell == kFormatCell && part == Part::kValore1
                      ? Diagnostic::Cause::kByFormat
                  : part == Part::kValore1 && now->tipo == kSpeedPoint
                      ? Diagnostic::Cause::kPointLowered
                      : Diagnostic::Cause::kByGeneratedPoint;
      }
      // A difference of its own: the cells from one to one.
      d.values = d.code == kFilesDiffer
                     ? std::vector<int64_t>{cell, cell, held, owner.value}
                     : std::vector<int64_t>{cell, held, owner.value};
      Add(std::move(d));
    }
  }

  // A profile's lines, as their author means them: each value holds from
  // its line's cell to the next line's along the route, whatever order
  // they are written in; the last to two cells short of the end.
  void Profile(const ProfileUnits& units) {
    // Run calls this once for each entry of kProfiles.
    const LineKind kind = units.kind;
    std::vector<size_t> read;  // in the order read
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].kind == kind) read.push_back(i);
    }
    // A profile is not compared when the file of its first line was stopped, since its cells may
    // never have been filled.
    if (read.empty() || Stopped(files_[lines_[read.front()].in_train])) return;
    const auto stored = units.stored;
    const auto shown = [&](int64_t byte) {
      return units.shown(static_cast<Byte>(byte));
    };
    const auto held = [&](const Cella& c) -> int64_t { return c.*units.field; };
    // For each value a cell can hold, the last two lines read that give it.
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    // Indexed by stored byte; after the loop, latest is the last line read giving that byte and
    // before the one read just before it.
    std::array<std::pair<size_t, size_t>, 256> giving;
    giving.fill({kNone, kNone});
    for (size_t i : read) {
      auto& [latest, before] =
          giving[static_cast<size_t>(stored(lines_[i].values.value))];
      before = latest;
      latest = i;
    }
    // Read after a line that stands further on: the cursor has passed it.
    Long furthest = std::numeric_limits<Long>::min();
    size_t furthest_line = 0;
    for (size_t i : read) {
      const LineValues& v = lines_[i].values;
      if (v.progressiva < furthest &&
          ProfileCell(v.progressiva) < ProfileCell(furthest)) {
        Diagnostic d = At(i, kMeaningChanged);
        d.site = FieldSite(i, &LineValues::progressiva);
        d.related = SiteOf(furthest_line);
        d.values = {furthest};
        Add(std::move(d));
      }
      // With >=, a later line at the same place becomes the one pointed to.
      if (v.progressiva >= furthest) {
        furthest = v.progressiva;
        furthest_line = i;
      }
    }
    std::vector<size_t> along = read;
    // The stable sort keeps read order among lines that share a cell. Example: lines at cells 5, 2
    // and 9 give the order 2, 5, 9, and their values hold for 2 to 4, 5 to 8, and 9 up to the
    // limit.
    std::stable_sort(along.begin(), along.end(), [&](size_t a, size_t b) {
      return ProfileCell(lines_[a].values.progressiva) <
             ProfileCell(lines_[b].values.progressiva);
    });
    const int64_t limit = static_cast<int64_t>(ProfiledCells(s_.celle.size()));
    const std::vector<Cella>& cells = s_.celle.all();
    for (size_t n = 0; n < along.size(); ++n) {
      const size_t i = along[n];
      const int64_t from =
          std::max<int64_t>(ProfileCell(lines_[i].values.progressiva), 0);
      int64_t to = limit;
      if (n + 1 < along.size()) {
        to = std::min(to, ProfileCell(lines_[along[n + 1]].values.progressiva));
        // When two lines share one cell, the earlier one in read order holds no stretch: it is
        // told and skipped, and the later one is checked.
        if (ProfileCell(lines_[along[n + 1]].values.progressiva) ==
            ProfileCell(lines_[i].values.progressiva)) {
          Diagnostic d = At(i, kWritesNoCell, Diagnostic::Cause::kNoStretch);
          d.related = SiteOf(along[n + 1]);
          d.values = {ProfileCell(lines_[i].values.progressiva)};
          Add(std::move(d));
          continue;
        }
      }
      const int64_t want = stored(lines_[i].values.value);
      // Only the first run of cells that differ is told for each line: the run is stretched over
      // neighbours that hold the same byte, then the loop breaks.
      for (int64_t q = from; q < to; ++q) {
        const int64_t got = held(cells[static_cast<size_t>(q)]);
        if (got == want) continue;
        int64_t last = q;
        while (last + 1 < to &&
               held(cells[static_cast<size_t>(last + 1)]) == got) {
          ++last;
        }
        Diagnostic d = At(i, kFilesDiffer);
        d.values = {q, last, shown(got), shown(want)};
        // The line whose value the cells hold: the last read that gives it.
        const auto& [latest, before] = giving[static_cast<size_t>(got)];
        // Points to the last line that gives the held value, or to the one before it when that
        // line is this one.
        const size_t j = latest != i ? latest : before;
        if (j != kNone) d.related = SiteOf(j);
        Add(std::move(d));
        break;
      }
    }
  }

  void NoStations() {
    // A reading stopped may have stopped before the stations.
    if (!stopped_.empty()) return;
    bool train = false;
    for (const LineRecord& line : lines_) {
      if (line.kind == LineKind::kStation) return;
      // Any line of kBrakedMass or a later kind counts as a train line.
      train = train || line.kind >= LineKind::kBrakedMass;
    }
    if (!train) return;
    for (size_t i = 0; i < lines_.size(); ++i) {
      // Told once, at the first train line, with its site moved to that file's first line and
      // column.
      if (lines_[i].kind < LineKind::kBrakedMass) continue;
      Diagnostic d = At(i, kMeaningChanged, Diagnostic::Cause::kNoStations);
      d.site.line = 1;
      d.site.column = 1;
      Add(std::move(d));
      return;
    }
  }

  struct Replaced {
    size_t earlier, later;
    int64_t cell;
  };
  const Scenario& s_;
  const LinesRead& lines_;
  const std::array<std::string, 2> files_;
  const std::array<std::string_view, 2> texts_;
  std::array<std::optional<LineIndex>, 2> indexes_;
  bool Stopped(const std::string& file) const {
    return std::find(stopped_.begin(), stopped_.end(), file) != stopped_.end();
  }
  const std::vector<std::string>& stopped_;
  // Keyed by cell, then part, so HeldObjects goes through the cells in order.
  std::map<Place, Owner> owners_;
  std::vector<Replaced> replaced_;
  // Two counters, because LineOnItsOwn and PutsOf each count the same station lines separately.
  int stations_ = 0;       // station lines placed so far
  int stations_read_ = 0;  // and told of
  std::vector<Diagnostic> found_;
  // What has been told: text, line, code, cause, and the other line's.
  std::set<std::tuple<bool, int, Long, int, bool, int>> told_;
};

}  // namespace

// OwnerOf is asked after Run, which moved out only the findings, so owners_ still holds the final
// owner of each place.
LineAudit AuditLines(const Scenario& s, const LinesRead& lines,
                     const AuthorTexts& texts,
                     const std::vector<std::string>& stopped) {
  Audit audit(s, lines, texts, stopped);
  LineAudit result;
  result.findings = audit.Run();
  if (const std::optional<size_t> owner = audit.OwnerOf(kFormatCell)) {
    result.format_cell_owner = audit.SiteOf(*owner);
  }
  return result;
}

}  // namespace scenario
