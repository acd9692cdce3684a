#include "compiler/train_parser.h"

#include <limits>

#include "base/windows_1252.h"
#include "model/cell_units.h"
#include "model/diagnostic_codes.h"
#include "model/line_rules.h"
#include "model/placement.h"
#include "model/rounding.h"

namespace scenario {
namespace {

constexpr int kCommentReads = 2;
constexpr Long kStationLengthUnit = 100;  // metres
constexpr Long kStationSpacing = 350;     // metres between two zones

// Stores a station value its record keeps as read, when `field` is one.
void StoreStationValue(Voce& station, const LineValues& v,
                       const SourceField& field) {
  for (const auto& bound : station_record::kBytes) {
    if (bound.line == field.number) {
      station.*bound.record = static_cast<Byte>(v.*bound.line);
    }
  }
  for (const auto& bound : station_record::kIntegers) {
    if (bound.line == field.number) {
      station.*bound.record = static_cast<Integer>(v.*bound.line);
    }
  }
  if (field.text == &LineValues::text) station.nome = v.text;
}

}  // namespace

Flow TrainParser::Read() {
  // A train text without "[generale]" is read as empty, without a code:
  // a train without speed or stations, which an author never means.
  const bool started = FindStart();
  const Flow flow = started
                        ? ReadLines(kCommentReads, [this] { return Line(); })
                        : Flow::kEnded;
  const std::string_view wide = WideEncodingOf(text_);
  if (!started && !wide.empty()) {
    Diagnostic d = Warning(kEmptyTrain, Item{{}, 1, 1, true});
    d.cause = Diagnostic::Cause::kWideText;
    d.detail = wide;
    Report(s_, std::move(d));
  } else if (!started && start_near_miss_) {
    // The header meant as "[generale]" is why nothing is read.
    Diagnostic d = Warning(kEmptyTrain, *start_near_miss_);
    d.cause = Diagnostic::Cause::kMisspeltHeader;
    d.detail = start_near_miss_->text;
    Report(s_, std::move(d));
  } else if (!any_line_) {
    Diagnostic d = Warning(kEmptyTrain, Item{{}, 1, 1, true});
    if (other_text_lines_ > 0) d.cause = Diagnostic::Cause::kSwapped;
    Report(s_, std::move(d));
  }
  return flow;
}

Flow TrainParser::Line() {
  // A key item naming several lines runs each of their handlers.
  KeywordDispatch run;
  for (const SourceLine& line : LinesOf(Phase::kTrain)) {
    run(Names(line, key_.text), [&] {
      CheckGlued(line);
      LineValues values;
      const Flow flow = Handle(line, values);
      Keep(line, values, flow);
      return flow;
    });
  }
  any_line_ = any_line_ || run.matched();
  if (run.flow() == Flow::kContinue) {
    CheckKeyItem(run.matched(), Phase::kTrain);
    if (run.matched()) CheckLineEnd();
  }
  return run.flow();
}

Flow TrainParser::Handle(const SourceLine& line, LineValues& v) {
  Voce& train = s_.voci[kTrainSlot];
  // The train's single values are given once; a second line silently wins.
  const bool single =
      line.kind == LineKind::kBrakedMass || line.kind == LineKind::kCoaches ||
      line.kind == LineKind::kClock || line.kind == LineKind::kSand;
  if (single && !single_seen_.insert(line.kind).second) {
    Warn(kRepeatedLine, key_, std::string(line.spellings[0]));
  }
  switch (line.kind) {
    case LineKind::kBrakedMass:
      return Field(line, v, &(train.*general_record::kBrakedMass));
    case LineKind::kCoaches:
      return Field(line, v, &(train.*general_record::kCoaches));
    case LineKind::kSpeed:
      return ProfileLine(line, v, speed_);
    case LineKind::kAdhesion:
      return ProfileLine(line, v, adhesion_);
    case LineKind::kClock:
      return Clock(line, v);
    case LineKind::kSand:
      return Field(line, v, &(s_.voci[kExtraSlot].*general_record::kSand));
    case LineKind::kSignal:
      return Signal(line, v);
    case LineKind::kSlowDown:
      return SlowDown(line, v);
    case LineKind::kPoint:
      return Point(line, v);
    case LineKind::kStation:
      return Station(line, v);
    default:
      return Flow::kContinue;
  }
}

bool TrainParser::WriteProfile(Profile& profile) {
  if (Cella* cell = s_.celle.at(profile.cursor)) {
    if (profile.field == &Cella::velocita) {
      // Speeds are stored in steps of 5 km/h and must fit their byte.
      const int64_t steps = CellSpeed(profile.value);
      if (steps < 0 || steps > std::numeric_limits<Byte>::max()) {
        Fault(ErrorSite::Fault::kBeyondField, profile.line,
              FieldOf(LineKind::kSpeed, &LineValues::value), profile.value);
        return false;
      }
      cell->velocita = static_cast<Byte>(steps);
    } else {
      cell->*profile.field = LowByte(profile.value);
    }
  }
  ++profile.cursor;
  return true;
}

Flow TrainParser::ProfileLine(const SourceLine& line, LineValues& v,
                              Profile& profile) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long p = v.progressiva;
  const Long value = v.value;
  const Item value_item = last_;
  if (!InCells(p, kRangeMargin)) return Beyond(p, kRangeMargin);
  // The previous value holds up to the cell before this line's cell.
  const int64_t target = ProfileCell(p);
  WarnBehind(target, profile.cursor, p, profile.line);
  if (target > 0) {
    do {
      if (profile.cursor >= s_.n_celle) break;
      if (!WriteProfile(profile)) return Flow::kFault;
    } while (profile.cursor < target);
  }
  profile.value = value;
  profile.line = value_item;
  return Flow::kContinue;
}

Flow TrainParser::Clock(const SourceLine& line, LineValues& v) {
  // Each value is stored as soon as it is read: a fault in a later field
  // leaves the earlier ones.
  Voce& extra = s_.voci[kExtraSlot];
  const std::pair<Long LineValues::*, Integer Voce::*> kept[] = {
      {&LineValues::hours, general_record::kClockHours},
      {&LineValues::minutes, general_record::kClockMinutes},
      {&LineValues::seconds, general_record::kClockSeconds}};
  for (const SourceField& field : line.fields) {
    if (!ReadFields({&field, 1}, &v)) return Flow::kFault;
    for (const auto& [value, member] : kept) {
      if (field.number == value) extra.*member = static_cast<Integer>(v.*value);
    }
  }
  return Flow::kContinue;
}

Flow TrainParser::Signal(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long posizione = v.progressiva;
  Segnale signal = SignalOf(v);
  if (!InCells(posizione, kRangeMargin)) return Beyond(posizione, kRangeMargin);
  NoteOffCell(posizione);
  return Placed(memo_segnale(s_, posizione, signal), posizione);
}

Flow TrainParser::SlowDown(const SourceLine& line, LineValues& v) {
  Item length;
  for (const SourceField& field : line.fields) {
    if (!ReadFields({&field, 1}, &v)) return Flow::kFault;
    if (field.number == &LineValues::length) length = last_;
  }
  const Long x = v.progressiva;
  const Rallentamento slow_down = SlowDownOf(v);
  if (!InCells(x, kRangeMargin)) return Beyond(x, kRangeMargin);
  s_.slow_down_lines.push_back({x, slow_down.v, slow_down.l, slow_down.f_ta});
  if (slow_down.l < 0) {
    // Its end falls before its start, and the spacing points that follow
    // the slow-down run on from there.
    Diagnostic d = Warning(kNegativeLength, length);
    d.site.field = RefOf(*FieldOf(LineKind::kSlowDown, &LineValues::length));
    d.site.value = slow_down.l;
    d.position = x;
    Report(s_, std::move(d));
  }
  return Placed(memo_rallentamento(s_, x, slow_down), x);
}

Flow TrainParser::Point(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long p = v.progressiva;
  const Long w = v.value;
  if (!InCells(p, kRangeMargin)) return Beyond(p, kRangeMargin);
  const int64_t k = ProfileCell(p);
  Cella* cell = s_.celle.at(k);
  if (cell == nullptr) return Stop(kCellOutsideRoute, p);
  if (!cell->free()) return StopTaken(kPointCellTaken, p, k);
  s_.placed_cells.push_back(k);
  if (w > 0) {
    cell->tipo = kSpeedPoint;
    cell->valore1 = LowInteger(w);
  } else {
    cell->tipo = kPlainPoint;
  }
  return Flow::kContinue;
}

Flow TrainParser::Station(const SourceLine& line, LineValues& v) {
  // Records above the signboard slot hold signboard texts: a station there
  // would overwrite one.
  if (station_ > signboard_slot_) return Stop(kTooManyStations);
  Voce& station = s_.voci[station_];

  // Checked as they come: the progressive first, then type and zone.
  if (!ReadFields(FieldsThrough(line, &LineValues::progressiva), &v)) {
    return Flow::kFault;
  }
  const Long p = station.progressiva = v.progressiva;
  if (!InCells(p, kStationRangeMargin)) return Beyond(p, kStationRangeMargin);
  if (p % kCellLength != 0) return Stop(kStationNotOnCell, p);

  const auto zone =
      FieldsThrough(line, &LineValues::length)
          .subspan(FieldsThrough(line, &LineValues::progressiva).size());
  for (const SourceField& field : zone) {
    if (!ReadFields({&field, 1}, &v)) return Flow::kFault;
    StoreStationValue(station, v, field);
  }
  const Long length = v.length;
  if (length % kStationLengthUnit != 0) {
    // The progressive goes with the code; the caret goes under the length.
    RaiseCode(s_, kStationLengthNotMultipleOf100, p, Site(last_));
    return Flow::kStopped;
  }

  // The record keeps each value as soon as it is read: a fault in a later
  // field leaves the earlier ones stored.
  for (const SourceField& field : FieldsAfter(line, &LineValues::length)) {
    if (!ReadFields({&field, 1}, &v)) return Flow::kFault;
    if (field.number == &LineValues::seconds &&
        !FitsLong(TimeOfDay(v.hours, v.minutes, v.seconds), &station.orario)) {
      return Flow::kFault;
    }
    StoreStationValue(station, v, field);
  }
  if (station_ > kFirstStationSlot &&
      station.orario <= s_.voci[station_ - 1].orario) {
    Diagnostic d = Warning(kTimesNotIncreasing, first_field_);
    d.detail = s_.voci[station_ - 1].nome;
    d.position = p;
    d.values = {station.orario, s_.voci[station_ - 1].orario};
    Report(s_, std::move(d));
  }
  return StationZone(station, p, length);
}

Flow TrainParser::StationZone(Voce& station, Long p, Long length) {
  const auto [inizio, fine] =
      StopZoneOf(station.tipo, p, length, station.byte4 != 0);
  if (!EndFlagCounts(station.tipo)) station.byte4 = 0;
  if (!FitsLong(inizio, &station.inizio) || !FitsLong(fine, &station.fine)) {
    return Flow::kFault;
  }
  const bool first = station_ == kFirstStationSlot;
  if (!KeepsByte5(length, first)) station.byte5 = 0;
  if (first) station.byte4 = 0;

  // The zone end is a multiple of 50: its cell, less one, is the stop cell.
  const int64_t end_cell = fine / kCellLength;
  const bool marked = station.tipo < kStoppingTypesBelow;
  if (ZoneHasMarkers(station.tipo)) {
    for (int i = 1; i <= kApproachMarkers; ++i) {
      const int64_t q = StationMarkerCell(end_cell, i);
      if (!StationMarkerFits(q)) continue;
      if (Cella* cell = s_.celle.at(q)) {
        cell->preavviso = static_cast<Byte>(kStationMarkerBase + i);
      }
    }
  }
  if (marked) {
    if (StopCellOf(station) <= 1) return Stop(kStopZoneTooEarly);
    Cella* stop = s_.celle.at(StopCellOf(station));
    if (stop == nullptr) return Stop(kCellOutsideRoute, p);
    // The stop point is written whatever the cell held.
    stop->tipo = kStopPoint;
    s_.placed_cells.push_back(StopCellOf(station));
    stop->valore1 = static_cast<Integer>(station_);
  }
  if (station_ > kFirstStationSlot &&
      inizio - kStationSpacing < s_.voci[station_ - 1].fine) {
    const Voce& previous = s_.voci[station_ - 1];
    Stop(kStationsTooClose, p, previous.nome);
    Diagnostic& told = s_.diagnostics.back();
    if (p < previous.progressiva) told.cause = Diagnostic::Cause::kOutOfOrder;
    // The previous station's line, where the sites go with the stations.
    const auto previous_site =
        static_cast<size_t>(station_ - 1 - kFirstStationSlot);
    if (previous_site < s_.station_sites.size()) {
      told.related = s_.station_sites[previous_site];
    }
    return Flow::kStopped;
  }
  s_.station_sites.push_back(LineSite());
  ++station_;
  if (station_ >= signboard_slot_) return Stop(kTooManyStations);
  return Flow::kContinue;
}

Flow TrainParser::WriteTails() {
  for (Profile* profile : {&speed_, &adhesion_}) {
    do {
      if (!WriteProfile(*profile)) return Flow::kFault;
    } while (profile->cursor < int64_t{s_.n_celle} - 2);
  }
  return Flow::kEnded;
}

}  // namespace scenario
