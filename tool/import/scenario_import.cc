#include "tool/import/scenario_import.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "base/text_document.h"
#include "base/windows_1252.h"
#include "compiler/author_compile.h"
#include "compiler/source_lines.h"
#include "model/rolling_stock.h"
#include "model/timetable.h"
#include "tool/common/new_texts.h"
#include "tool/common/station_times.h"
#include "tool/import/curve_fit.h"
#include "tool/import/kilometres.h"
#include "tool/import/names.h"

namespace scenario {
namespace {

constexpr int64_t kCell = 50;
// The route begins this far before its first station, so that the
// station's zone and approach markers lie on it, and ends this far past
// the last.
constexpr int64_t kLead = 500;
constexpr int64_t kTail = 500;
// Zones begin at least this far after the one before ends.
constexpr int64_t kZoneSpacing = 350;
// A station placed by a stop within this many metres of it stops there.
constexpr double kStopReach = 300;
// Degrees north or south past which no line is taken.
constexpr double kMostLatitude = 85;
// How far an object may move, in cells, to find a free one.
constexpr int64_t kShift = 2;
constexpr int64_t kMostMountains = 80;
constexpr int64_t kStationAndBoardRecords = 80;
// Tunnels closer than this are one stretch: a stretch 150 m or less after
// the one before would take another scenery kind.
constexpr double kTunnelJoin = 200;
constexpr int64_t kTunnelKind = 1;
constexpr int64_t kMountainGap = 150;
// The longest route the texts hold, and how far past its station the
// arrival's zone reaches.
constexpr int64_t kLongestRoute = 1000000;
constexpr int64_t kLastReach = 250;
// Where no way of the line says its speed.
constexpr int64_t kDefaultSpeed = 100;
// The fastest a cell holds: 255 steps of 5 km/h.
constexpr double kFastest = 1275;
// The train text's own train, as `new` writes it.
constexpr int64_t kCoaches = 4;
constexpr int64_t kBrakedMass = 100;

int64_t Floor50(double x) {
  return static_cast<int64_t>(std::floor(x / kCell)) * kCell;
}
int64_t Round50(double x) {
  return static_cast<int64_t>(std::nearbyint(x / kCell)) * kCell;
}
int64_t Ceil50(double x) {
  return static_cast<int64_t>(std::ceil(x / kCell)) * kCell;
}
// The cell a signal or board at `p` goes to, as the reading places it.
int64_t ObjectCell(int64_t p) {
  return static_cast<int64_t>(
      std::nearbyint(static_cast<double>(p) / kCell + 1));
}

// A station as it is being fitted: where, of what type, how long its zone.
struct Fitted {
  StationOnPath mapped;
  std::string name;  // UTF-8 of what Windows-1252 holds
  int64_t p = 0;
  bool stops = false;
  int64_t type = 0;
  int64_t zone = 0;
  // The zone on each side of p per metre of length: whole for the first
  // station's type, half for the centred ones.
  double Reach() const { return type == 8 ? 1.0 : 0.5; }
  int64_t Start() const {
    return p - static_cast<int64_t>(Reach() * static_cast<double>(zone));
  }
  int64_t End() const {
    return p + static_cast<int64_t>(Reach() * static_cast<double>(zone));
  }
};

// The station types and zones the texts give: the first station a
// departure (type 8, 400 m), the last an arrival (type 2, 500 m), the
// stops between type 24 and the stations passed type 28 (300 m).
struct StationKind {
  int64_t type, zone;
  Long byte1, byte2, byte3, intero1, intero2, intero3, intero4, intero5;
};
constexpr StationKind kFirst{8, 400, 1, 0, 1, 4, 1, 2, 1, 1};
constexpr StationKind kLast{2, 500, 0, 0, 0, 1, 1, 2, 1, 1};
constexpr StationKind kStop{24, 300, 0, 0, 60, 0, 0, 4, 1, 1};
constexpr StationKind kPassed{28, 300, 0, 0, 35, 0, 0, 0, 0, 0};

const StationKind& KindOf(const Fitted& f) {
  switch (f.type) {
    case 8:
      return kFirst;
    case 2:
      return kLast;
    case 24:
      return kStop;
    default:
      return kPassed;
  }
}

// Which cells hold an object, the stop cells first.
class Cells {
 public:
  Cells(int64_t first, int64_t last)
      : first_(first),
        taken_(static_cast<size_t>(last + 1), false),
        marked_(taken_.size(), false) {}
  bool Free(int64_t cell) const {
    return cell >= first_ && cell < static_cast<int64_t>(taken_.size()) &&
           !taken_[static_cast<size_t>(cell)];
  }
  void Take(int64_t cell) {
    if (cell >= 0 && cell < static_cast<int64_t>(taken_.size())) {
      taken_[static_cast<size_t>(cell)] = true;
    }
  }
  // Approach markers, which one object writes over another's.
  bool Unmarked(const std::vector<int64_t>& cells) const {
    return std::none_of(cells.begin(), cells.end(), [&](int64_t cell) {
      return cell >= 0 && cell < static_cast<int64_t>(marked_.size()) &&
             marked_[static_cast<size_t>(cell)];
    });
  }
  void Mark(const std::vector<int64_t>& cells) {
    for (int64_t cell : cells) {
      if (cell >= 0 && cell < static_cast<int64_t>(marked_.size())) {
        marked_[static_cast<size_t>(cell)] = true;
      }
    }
  }
  // The free cell nearest `wanted` within kShift, the earlier first where
  // `earlier`, whose markers (at `markers` cells before it) fall on no
  // other's; none.
  std::optional<int64_t> Near(int64_t wanted, bool earlier = true,
                              std::span<const int64_t> markers = {}) {
    for (int64_t d = 0; d <= kShift; ++d) {
      for (const int64_t cell : {earlier ? wanted - d : wanted + d,
                                 earlier ? wanted + d : wanted - d}) {
        std::vector<int64_t> marks;
        for (int64_t before : markers) marks.push_back(cell - before);
        if (Free(cell) && Unmarked(marks)) {
          Take(cell);
          Mark(marks);
          return cell;
        }
      }
    }
    return std::nullopt;
  }

 private:
  int64_t first_;
  std::vector<bool> taken_;
  std::vector<bool> marked_;
};

// Where a signal's and a stop's approach markers go, in cells before it.
constexpr int64_t kSignalMarkers[] = {2, 4, 6, 8};
constexpr int64_t kStopMarkers[] = {1, 2, 3, 4};

// A name for a comment: one key item, no comma.
std::string InComment(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  return text;
}

std::string Tag(const OsmTags& tags, const char* key) {
  const auto it = tags.find(key);
  return it == tags.end() ? std::string() : it->second;
}
bool Says(const OsmTags& tags, const char* key) {
  const std::string v = Tag(tags, key);
  return !v.empty() && v != "no";
}

// What a feature is called in the summary: its name or ref, else its id.
std::string Called(const OsmFeature& f) {
  for (const char* key : {"name", "ref", "railway:position"}) {
    if (const std::string v = Tag(f.tags, key); !v.empty()) return v;
  }
  return "n" + std::to_string(f.id);
}

// The kilometre shown at `p` by the references, in metres; the
// progressive itself where none holds.
int64_t KmAt(const std::vector<KmReference>& refs, int64_t p) {
  const KmReference* at = nullptr;
  for (const KmReference& r : refs) {
    if (r.start <= p) at = &r;
  }
  if (at == nullptr) return p;
  return at->falling ? at->km - (p - at->start) : at->km + (p - at->start);
}

// The kilometre a reference line writes: the compile adds 100 m to a
// falling reference's.
int64_t WrittenKm(const KmReference& ref) {
  return ref.km - (ref.falling ? 100 : 0);
}

// "(P.L.Km)(12+345)", as the embedded route's crossings read.
std::string CrossingBoard(int64_t km) {
  const int64_t whole = km / 1000, metres = std::abs(km % 1000);
  char text[48];
  std::snprintf(text, sizeof text, "(P.L.Km)(%s%lld+%03lld)",
                km < 0 && whole == 0 ? "-" : "", static_cast<long long>(whole),
                static_cast<long long>(metres));
  return text;
}

// Stretches along the path whose ways carry `key` (a tunnel, a bridge),
// in route progressives, those less than `join` apart made one.
struct Stretch {
  double from, to;
  std::string name;
};
std::vector<Stretch> StretchesOf(const RailPath& path, const RailwayData& data,
                                 const char* key, double shift, double join) {
  std::vector<Stretch> found;
  for (size_t i = 0; i < path.segments.size(); ++i) {
    const auto way = data.ways.find(path.segments[i].way);
    if (way == data.ways.end() || !Says(way->second.tags, key)) continue;
    const double from = path.progressive[i] + shift;
    const double to = path.progressive[i + 1] + shift;
    std::string name =
        Tag(way->second.tags, (std::string(key) + ":name").c_str());
    if (name.empty()) name = Tag(way->second.tags, "name");
    if (!found.empty() && from - found.back().to <= join) {
      found.back().to = to;
      if (found.back().name.empty()) found.back().name = name;
    } else {
      found.push_back({from, to, name});
    }
  }
  return found;
}

// The speed limit over each cell of the route: the lowest of the limits
// mapped along it, rounded down to 5 km/h.
std::vector<int64_t> SpeedPerCell(const std::vector<SpeedChange>& changes,
                                  double shift, int64_t cells) {
  std::vector<int64_t> speeds(static_cast<size_t>(cells), kDefaultSpeed);
  if (changes.empty()) return speeds;
  for (int64_t c = 0; c < cells; ++c) {
    const double from = static_cast<double>(c * kCell) - shift;
    const double to = from + kCell;
    double lowest = INFINITY;
    for (size_t k = 0; k < changes.size(); ++k) {
      const double begins = k == 0 ? -INFINITY : changes[k].at;
      const double ends = k + 1 < changes.size() ? changes[k + 1].at : INFINITY;
      if (begins < to && ends > from) lowest = std::min(lowest, changes[k].kmh);
    }
    speeds[static_cast<size_t>(c)] =
        static_cast<int64_t>(std::floor(std::min(lowest, kFastest) / 5)) * 5;
  }
  return speeds;
}

// The lines of a section: `new`'s comment, the header, the lines.
void Section(std::vector<std::string>& text, std::string_view header,
             bool route, Language language,
             const std::vector<std::string>& lines) {
  if (std::string comment = SectionComment(header, route, language);
      !comment.empty()) {
    text.push_back(std::move(comment));
  }
  text.emplace_back(header);
  text.insert(text.end(), lines.begin(), lines.end());
}

// The making of the two texts, step by step, each step's findings in the
// result: the stations first, which fix the route and its stop cells,
// then what takes cells (signals, boards, signboards), then the lines
// that take none, the texts, and the times run over them.
class LineImport {
 public:
  LineImport(const RailPath& path, const RailwayData& data,
             const ImportRequest& request, ImportResult& result)
      : path_(path),
        data_(data),
        request_(request),
        r_(result),
        lang_(request.language) {}

  bool Run(std::string* fault) {
    // Near a pole a degree of longitude shrinks to nothing and headings
    // lose their meaning; no railway runs there.
    for (const OsmLocation& at : path_.points) {
      if (!(std::abs(at.lat) <= kMostLatitude)) {
        *fault = Text(ToolMessage::kImportNearPole,
                      {std::to_string(std::lround(at.lat))});
        return false;
      }
    }
    if (!FitStations(fault)) return false;
    PlaceSignalsAndPosts();
    SpeedLines();
    ReferencesAndCrossings();
    Curves();
    Gradients();
    Mountains();
    Gaps();
    RouteText();
    StationLines();
    r_.train_lines = TrainLines({});
    Times();
    return true;
  }

 private:
  std::string Text(ToolMessage m,
                   std::initializer_list<std::string> values = {}) const {
    return ToolText(m, lang_, values);
  }

  // The stations, the stops among them, and the route from the first
  // stop to the last; false with `fault` where fewer than two.
  bool FitStations(std::string* fault) {
    for (const StationOnPath& s : StationsAlong(path_, data_)) {
      Fitted f;
      f.mapped = s;
      std::string changed;
      f.name = FromWindows1252(NameInWindows1252(s.name, &changed));
      if (!changed.empty()) {
        r_.guessed.push_back(
            {Text(ToolMessage::kImportWhatStation, {s.name}), s.progressive,
             Text(ToolMessage::kImportTransliterated, {f.name, changed})});
      }
      f.stops =
          request_.every_station_stops ||
          std::any_of(request_.stops.begin(), request_.stops.end(),
                      [&](double stop) {
                        return std::abs(stop - s.progressive) <= kStopReach;
                      });
      stations_.push_back(std::move(f));
    }
    // Fewer than two stops along the path (a relation cut by the file's
    // edge, or mapped without them): the train stops at every station.
    if (std::count_if(stations_.begin(), stations_.end(),
                      [](const Fitted& f) { return f.stops; }) < 2) {
      if (request_.stops_named) {
        *fault = Text(ToolMessage::kImportOnePlace);
        return false;
      }
      for (Fitted& f : stations_) f.stops = true;
      if (!request_.every_station_stops && stations_.size() >= 2) {
        r_.guessed.push_back({Text(ToolMessage::kImportWhatStops), 0,
                              Text(ToolMessage::kImportEveryStop)});
      }
    }
    const auto first_stop =
        std::find_if(stations_.begin(), stations_.end(),
                     [](const Fitted& f) { return f.stops; });
    const auto last_stop =
        std::find_if(stations_.rbegin(), stations_.rend(),
                     [](const Fitted& f) { return f.stops; });
    if (first_stop == stations_.end() || first_stop >= last_stop.base() - 1) {
      *fault = Text(ToolMessage::kImportFewStations);
      return false;
    }
    for (auto it = stations_.begin(); it != stations_.end(); ++it) {
      if (it < first_stop || it >= last_stop.base()) {
        r_.dropped.push_back(
            {Text(ToolMessage::kImportWhatStation, {it->mapped.name}),
             it->mapped.progressive, Text(ToolMessage::kImportOutside)});
      }
    }
    stations_ = std::vector<Fitted>(first_stop, last_stop.base());
    shift_ = static_cast<double>(kLead) -
             std::nearbyint(stations_.front().mapped.progressive);
    for (Fitted& f : stations_) f.p = Round50(f.mapped.progressive + shift_);
    // A route holds a million metres: the stations past them are left out,
    // the last before them the arrival.
    while (stations_.back().p + kLastReach + kTail > kLongestRoute) {
      if (stations_.size() == 2) {
        *fault = Text(ToolMessage::kImportTooLong);
        return false;
      }
      r_.dropped.push_back({Text(ToolMessage::kImportWhatStation,
                                 {stations_.back().mapped.name}),
                            static_cast<double>(stations_.back().p),
                            Text(ToolMessage::kImportTooFar)});
      stations_.pop_back();
    }

    FitZones();
    return true;
  }

  // Each station's type and zone, the route's length, the stop cells
  // taken.
  void FitZones() {
    // Zones 350 m apart: a station too close to the one before is left out,
    // one passed before one stopped at, else the later (never the last).
    for (size_t k = 1; k < stations_.size();) {
      if (stations_[k].p - stations_[k - 1].p >= kZoneSpacing) {
        ++k;
        continue;
      }
      size_t drop = k;
      if (k + 1 == stations_.size() ||
          (!stations_[k - 1].stops && stations_[k].stops)) {
        drop = k - 1;
      }
      if (drop == 0) drop = k;  // the first station stays
      const size_t kept = drop == k ? k - 1 : k;
      r_.dropped.push_back(
          {Text(ToolMessage::kImportWhatStation, {stations_[drop].mapped.name}),
           static_cast<double>(stations_[drop].p),
           Text(ToolMessage::kImportTooClose, {stations_[kept].name})});
      stations_.erase(stations_.begin() + static_cast<std::ptrdiff_t>(drop));
      k = std::max<size_t>(k - 1, 1);
    }
    // The record bank holds stations from its first record and signboards
    // from its last: two records stay between them.
    while (static_cast<int64_t>(stations_.size()) >
           kStationAndBoardRecords - 2) {
      const auto passed =
          std::find_if(stations_.begin() + 1, stations_.end() - 1,
                       [](const Fitted& f) { return !f.stops; });
      const auto drop =
          passed != stations_.end() - 1 ? passed : stations_.end() - 2;
      r_.dropped.push_back(
          {Text(ToolMessage::kImportWhatStation, {drop->mapped.name}),
           static_cast<double>(drop->p), Text(ToolMessage::kImportBankFull)});
      stations_.erase(drop);
    }
    for (size_t k = 0; k < stations_.size(); ++k) {
      Fitted& f = stations_[k];
      f.stops = f.stops || k == 0 || k + 1 == stations_.size();
      const StationKind& kind = k == 0                      ? kFirst
                                : k + 1 == stations_.size() ? kLast
                                : f.stops                   ? kStop
                                                            : kPassed;
      f.type = kind.type;
      // As long a zone as the neighbours leave room for, half the room
      // between two stations each.
      double room = INFINITY;
      if (k > 0) {
        room = std::min(
            room,
            static_cast<double>(f.p - stations_[k - 1].p - kZoneSpacing) / 2);
      }
      if (k + 1 < stations_.size()) {
        room = std::min(
            room,
            static_cast<double>(stations_[k + 1].p - f.p - kZoneSpacing) / 2);
      }
      const double fits = std::floor(room / f.Reach() / 100) * 100;
      f.zone = std::max<int64_t>(
          0, std::min<int64_t>(kind.zone,
                               static_cast<int64_t>(std::min(fits, 1e6))));
    }
    r_.length = Ceil50(static_cast<double>(stations_.back().End() + kTail));
    last_cell_ = r_.length / kCell;
    taken_ = Cells(2, last_cell_);
    for (const Fitted& f : stations_) {
      const int64_t stop = f.End() / kCell - 1;
      taken_.Take(stop);
      if (f.type < 25) {
        for (int64_t before : kStopMarkers) taken_.Mark({stop - before});
      }
    }
  }

  // Signals, crossings and posts on the line's own track.
  void PlaceSignalsAndPosts() {
    std::vector<TrackObject> objects = ObjectsAlong(path_, data_);
    for (const TrackObject& post : PostsBeside(path_, data_)) {
      objects.push_back(post);
    }
    for (const TrackObject& o : objects) {
      const OsmFeature& f = *o.feature;
      const std::string kind = Tag(f.tags, "railway");
      const double p = o.progressive + shift_;
      if (kind == "milestone") {
        std::optional<double> km;
        for (const char* key : {"railway:position:exact", "railway:position"}) {
          if (!km) {
            if (const std::string v = Tag(f.tags, key); !v.empty())
              km = PositionOf(v);
          }
        }
        if (km) {
          posts_.push_back({p, *km});
        } else {
          r_.dropped.push_back({Text(ToolMessage::kImportWhatPost, {Called(f)}),
                                p, Text(ToolMessage::kImportNoKilometre)});
        }
        continue;
      }
      const ToolMessage what = kind == "signal"
                                   ? ToolMessage::kImportWhatSignal
                                   : ToolMessage::kImportWhatCrossing;
      if (p < 0 || p > static_cast<double>(r_.length)) {
        r_.dropped.push_back(
            {Text(what, {Called(f)}), p, Text(ToolMessage::kImportOutside)});
        continue;
      }
      if (kind == "level_crossing") {
        crossings_.emplace_back(static_cast<int64_t>(std::nearbyint(p)), &f);
        continue;
      }
      // Main and combined signals keep the time; distant signals announce.
      const bool main = Says(f.tags, "railway:signal:main") ||
                        Says(f.tags, "railway:signal:combined");
      const bool distant = Says(f.tags, "railway:signal:distant");
      if (!main && !distant) {
        r_.dropped.push_back({Text(what, {Called(f)}), p,
                              Text(ToolMessage::kImportNotMainSignal)});
        continue;
      }
      const int64_t wanted = ObjectCell(Round50(p));
      // Its approach markers go up to eight cells before it.
      if (wanted < 10) {
        r_.dropped.push_back(
            {Text(what, {Called(f)}), p, Text(ToolMessage::kImportNearStart)});
        continue;
      }
      const std::optional<int64_t> cell =
          taken_.Near(wanted, true, kSignalMarkers);
      if (!cell) {
        r_.dropped.push_back({Text(what, {Called(f)}), p,
                              Text(ToolMessage::kImportNoSignalCell)});
        continue;
      }
      LineValues v;
      v.progressiva = static_cast<Long>((*cell - 1) * kCell);
      v.sx = main ? 2 : 1;
      v.s1 = main ? 3 : 4;
      v.s2 = 1;
      signals_.push_back(v);
    }
    std::sort(signals_.begin(), signals_.end(),
              [](const LineValues& a, const LineValues& b) {
                return a.progressiva < b.progressiva;
              });
  }

  // Speeds: a line where the limit changes, and a board there.
  void SpeedLines() {
    const std::vector<SpeedChange> changes = SpeedsAlong(path_, data_);
    if (changes.empty()) {
      r_.guessed.push_back(
          {Text(ToolMessage::kImportWhatSpeeds), 0,
           Text(ToolMessage::kImportNoSpeed, {std::to_string(kDefaultSpeed)})});
    }
    const std::vector<int64_t> speeds =
        SpeedPerCell(changes, shift_, last_cell_ + 1);
    for (int64_t c = 0; c <= last_cell_; ++c) {
      const int64_t kmh = speeds[static_cast<size_t>(c)];
      if (c > 0 && kmh == speeds[static_cast<size_t>(c - 1)]) continue;
      LineValues v;
      v.progressiva = static_cast<Long>(c * kCell);
      v.value = static_cast<Long>(kmh);
      speed_lines_.push_back(LineText(LineKind::kSpeed, v));
      // The first board past the departure's stop; the others where the
      // limit changes, a lower one before it rather than after.
      const bool lower = c > 0 && kmh < speeds[static_cast<size_t>(c - 1)];
      const int64_t wanted =
          c == 0 ? stations_.front().End() / kCell + 1 : c + 1;
      const std::optional<int64_t> cell = taken_.Near(wanted, lower || c == 0);
      if (!cell) {
        r_.dropped.push_back(
            {Text(ToolMessage::kImportWhatBoard, {std::to_string(kmh)}),
             static_cast<double>(c * kCell), Text(ToolMessage::kImportNoCell)});
        continue;
      }
      LineValues b;
      b.progressiva = static_cast<Long>((*cell - 1) * kCell);
      b.vas = b.vbs = b.vcs = static_cast<Long>(kmh);
      board_lines_.push_back(LineText(LineKind::kSpeedBoard, b));
      ++r_.speed_boards;
    }
  }

  // Kilometric references from the posts, and the crossings' boards by
  // them, as many as the records left over from the stations hold.
  void ReferencesAndCrossings() {
    refs_ = FitReferences(posts_);
    for (KmReference& ref : refs_) {
      if (ref.start < 0) {
        ref.km = ref.falling ? ref.km + ref.start : ref.km - ref.start;
        ref.start = 0;
      }
    }
    refs_.erase(std::remove_if(refs_.begin(), refs_.end(),
                               [&](const KmReference& ref) {
                                 return ref.start > r_.length;
                               }),
                refs_.end());
    // The compile orders the references by their starts and leaves them all
    // empty where two share the greatest, or where every start is 0 and no
    // kilometre written is above 0: one reference from each start, and a
    // lone one from the route's start that reads 0 or less begins a cell on.
    for (size_t k = 1; k < refs_.size();) {
      if (refs_[k].start == refs_[k - 1].start) {
        refs_.erase(refs_.begin() + static_cast<std::ptrdiff_t>(k - 1));
      } else {
        ++k;
      }
    }
    if (refs_.size() == 1 && refs_[0].start == 0 && WrittenKm(refs_[0]) <= 0) {
      refs_[0].start = kCell;
      refs_[0].km += refs_[0].falling ? -kCell : kCell;
    }
    std::vector<std::pair<int64_t, std::string>> signboards_;
    const int64_t board_records =
        kStationAndBoardRecords - 2 - static_cast<int64_t>(stations_.size());
    for (const auto& [p, feature] : crossings_) {
      const std::string what =
          Text(ToolMessage::kImportWhatCrossing, {Called(*feature)});
      if (static_cast<int64_t>(signboards_.size()) >= board_records) {
        r_.dropped.push_back(
            {what, static_cast<double>(p), Text(ToolMessage::kImportBankFull)});
        continue;
      }
      const std::optional<int64_t> cell = taken_.Near(ObjectCell(Round50(p)));
      if (!cell) {
        r_.dropped.push_back(
            {what, static_cast<double>(p), Text(ToolMessage::kImportNoCell)});
        continue;
      }
      signboards_.emplace_back((*cell - 1) * kCell,
                               CrossingBoard(KmAt(refs_, p)));
    }
    std::sort(signboards_.begin(), signboards_.end());
    for (const auto& [p, text] : signboards_) {
      LineValues v;
      v.progressiva = static_cast<Long>(p);
      v.text = text;
      signboard_lines_.push_back(LineText(LineKind::kSignboard, v));
    }
    r_.signboards = signboards_.size();
  }

  // Curves from the track's headings, on the route from its start.
  void Curves() {
    for (const FittedCurve& c : FitCurves(path_)) {
      const int64_t from =
          std::max<int64_t>(2, c.start + static_cast<int64_t>(shift_));
      const int64_t to = std::min<int64_t>(
          c.start + c.length + static_cast<int64_t>(shift_), r_.length);
      if (to <= from) continue;
      LineValues v;
      v.progressiva = static_cast<Long>(from);
      v.length = static_cast<Long>(to - from);
      curve_lines_.push_back(
          LineText(LineKind::kCurve, v,
                   std::string(c.right ? "curvad" : "curvas") +
                       std::to_string(c.klass)));
    }
    r_.curves = curve_lines_.size();
  }

  // Gradients from the heights, or a level line.
  void Gradients() {
    std::vector<double> per_cell;
    if (request_.elevation != nullptr) {
      per_cell = GradientsAlong(path_, *request_.elevation);
      // The tiles the line needs that the folder lacks, each once.
      std::vector<std::string> missing;
      for (size_t k = 0; k < path_.points.size(); ++k) {
        const std::string tile = ElevationTiles::TileName(path_.points[k]);
        if (std::find(missing.begin(), missing.end(), tile) == missing.end() &&
            !request_.elevation->HeightAt(path_.points[k])) {
          missing.push_back(tile);
          r_.guessed.push_back({Text(ToolMessage::kImportWhatGradients),
                                path_.progressive[k] + shift_,
                                Text(ToolMessage::kImportNoHeight, {tile})});
        }
      }
    } else {
      gradient_note_.push_back(Text(ToolMessage::kImportLevelComment));
      r_.guessed.push_back({Text(ToolMessage::kImportWhatGradients), 0,
                            Text(ToolMessage::kImportLevel)});
    }
    for (int64_t c = 0, previous = INT64_MIN; c <= last_cell_; ++c) {
      int64_t g = 0;
      const double metre =
          static_cast<double>(c * kCell) + kCell / 2.0 - shift_;
      const auto at = static_cast<int64_t>(std::floor(metre / kCell));
      if (at >= 0 && at < static_cast<int64_t>(per_cell.size())) {
        g = std::clamp<int64_t>(static_cast<int64_t>(std::nearbyint(
                                    per_cell[static_cast<size_t>(at)])),
                                -100, 155);
      }
      if (g == previous) continue;
      previous = g;
      LineValues v;
      v.progressiva = static_cast<Long>(c * kCell);
      v.value = static_cast<Long>(g);
      gradient_lines_.push_back(LineText(LineKind::kGradient, v));
    }
    r_.gradients = gradient_lines_.size();
  }

  // Tunnels as mountain stretches; bridges, which no scenery kind draws,
  // in a comment.
  void Mountains() {
    struct Mountain {
      int64_t from, to;
      Stretch tunnel;
    };
    std::vector<Mountain> mountains;
    for (const Stretch& t :
         StretchesOf(path_, data_, "tunnel", shift_, kTunnelJoin)) {
      const int64_t from = std::max<int64_t>(0, Floor50(t.from));
      const int64_t to = std::min<int64_t>(r_.length, Ceil50(t.to));
      if (to <= from) continue;
      // On the grid two tunnels may come within 150 m: one stretch.
      if (!mountains.empty() && from - mountains.back().to <= kMountainGap) {
        mountains.back().to = std::max(mountains.back().to, to);
      } else {
        mountains.push_back({from, to, t});
      }
    }
    for (const Mountain& m : mountains) {
      if (static_cast<int64_t>(mountain_lines_.size()) >= kMostMountains) {
        r_.dropped.push_back(
            {Text(ToolMessage::kImportWhatTunnel,
                  {m.tunnel.name.empty() ? "-" : m.tunnel.name}),
             m.tunnel.from, Text(ToolMessage::kImportMountainsFull)});
        continue;
      }
      LineValues v;
      v.progressiva = static_cast<Long>(m.from);
      v.fine = static_cast<Long>(m.to);
      v.tipo = kTunnelKind;
      mountain_lines_.push_back(LineText(LineKind::kMountain, v));
    }
    r_.mountains = mountain_lines_.size();
    std::string bridges;
    for (const Stretch& b : StretchesOf(path_, data_, "bridge", shift_, 0)) {
      if (b.to < 0 || b.from > static_cast<double>(r_.length)) continue;
      bridges += bridges.empty() ? "" : "; ";
      bridges += std::to_string(std::lround(b.from)) + "-" +
                 std::to_string(std::lround(b.to)) + " m";
      if (!b.name.empty()) {
        bridges += " " + InComment(FromWindows1252(NameInWindows1252(b.name)));
      }
    }
    if (!bridges.empty()) {
      mountain_lines_.push_back(
          Text(ToolMessage::kImportBridgesComment, {bridges}));
    }
  }

  // Breaks in the track on the route, bridged straight; the ways missing
  // at one place told together.
  void Gaps() {
    for (size_t k = 0; k < path_.gaps.size();) {
      const RailPath::Gap& gap = path_.gaps[k];
      size_t same = k + 1;
      double length = gap.length;
      while (same < path_.gaps.size() && path_.gaps[same].at == gap.at) {
        length += path_.gaps[same++].length;
      }
      // Ways missing at either end are where the file was cut, not breaks.
      const double at = gap.at + shift_;
      if (gap.at > 0 && gap.at < path_.length() && at >= 0 &&
          at <= static_cast<double>(r_.length)) {
        std::string ways = std::to_string(gap.way);
        if (same - k > 1) ways += " +" + std::to_string(same - k - 1);
        r_.guessed.push_back({Text(ToolMessage::kImportWhatGap, {ways}), at,
                              Text(gap.missing ? ToolMessage::kImportGapMissing
                                               : ToolMessage::kImportGapApart,
                                   {std::to_string(std::lround(length))})});
      }
      k = same;
    }
  }

  void RouteText() {
    attribution_ = {InComment(Text(ToolMessage::kImportAttribution)),
                    InComment(Text(ToolMessage::kImportSource,
                                   {request_.source, request_.origin}))};
    std::vector<std::string>& route = r_.route_lines;
    route = attribution_;
    {
      std::vector<std::string> general;
      LineValues v;
      v.value = static_cast<Long>(r_.length);
      general.push_back(LineText(LineKind::kRouteLength, v));
      const LineKind ref_lines[] = {LineKind::kReferenceOne,
                                    LineKind::kReferenceTwo,
                                    LineKind::kReferenceThree};
      for (size_t k = 0; k < 3; ++k) {
        LineValues ref;
        if (k < refs_.size()) {
          ref.progressiva = static_cast<Long>(refs_[k].start);
          ref.km = static_cast<Long>(WrittenKm(refs_[k]));
          ref.flag = refs_[k].falling ? 1 : 0;
        }
        general.push_back(LineText(ref_lines[k], ref));
      }
      r_.references = std::min<size_t>(refs_.size(), 3);
      const LineKind backgrounds[] = {LineKind::kBackgroundOne,
                                      LineKind::kBackgroundTwo,
                                      LineKind::kBackgroundThree};
      for (size_t k = 0; k < 3; ++k) {
        LineValues b;
        b.value = k == 0 ? 1 : 0;
        general.push_back(LineText(backgrounds[k], b));
      }
      general.push_back(LineText(LineKind::kCabSignals, LineValues{}));
      Section(route, "[generale]", true, lang_, general);
    }
    Section(route, "[curve]", true, lang_, curve_lines_);
    route.insert(route.end(), gradient_note_.begin(), gradient_note_.end());
    Section(route, "[pendenze]", true, lang_, gradient_lines_);
    Section(route, "[montagne]", true, lang_, mountain_lines_);
    Section(route, "[cartelli]", true, lang_, board_lines_);
    Section(route, "[indicazioni]", true, lang_, signboard_lines_);
    route.emplace_back("[fine]");
  }

  void StationLines() {
    for (size_t k = 0; k < stations_.size(); ++k) {
      const Fitted& f = stations_[k];
      const StationKind& kind = KindOf(f);
      LineValues v;
      v.progressiva = static_cast<Long>(f.p);
      v.tipo = static_cast<Long>(f.type);
      v.length = static_cast<Long>(f.zone);
      v.byte1 = kind.byte1;
      v.byte2 = kind.byte2;
      v.byte3 = kind.byte3;
      v.intero1 = kind.intero1;
      v.intero2 = kind.intero2;
      v.intero3 = kind.intero3;
      v.intero4 = kind.intero4;
      v.intero5 = kind.intero5;
      v.text = f.name;
      station_values_.push_back(v);
      r_.stations.push_back({f.name, f.p, f.type, f.zone, f.stops});
    }
    r_.signals = signals_.size();
  }

  // The train text, with a comment on its times where they are the runs'.
  std::vector<std::string> TrainLines(
      const std::vector<std::string>& times_note) const {
    std::vector<std::string> train = attribution_;
    std::vector<std::string> general;
    LineValues v;
    v.value = kCoaches;
    general.push_back(LineText(LineKind::kCoaches, v));
    v.value = kBrakedMass;
    general.push_back(LineText(LineKind::kBrakedMass, v));
    v.value = 100;
    general.push_back(LineText(LineKind::kSand, v));
    LineValues clock;
    SetTimeOfDay(clock, request_.start);
    general.push_back(LineText(LineKind::kClock, clock));
    Section(train, "[generale]", false, lang_, general);
    LineValues adhesion;
    adhesion.value = 90;
    Section(train, "[aderenze]", false, lang_,
            {LineText(LineKind::kAdhesion, adhesion)});
    Section(train, "[vel_limite]", false, lang_, speed_lines_);
    std::vector<std::string> lines = times_note;
    for (const LineValues& s : station_values_) {
      lines.push_back(LineText(LineKind::kStation, s));
    }
    Section(train, "[stazioni]", false, lang_, lines);
    Section(train, "[rallentamenti]", false, lang_, {});
    lines.clear();
    for (const LineValues& s : signals_)
      lines.push_back(LineText(LineKind::kSignal, s));
    Section(train, "[segnali]", false, lang_, lines);
    Section(train, "[codici]", false, lang_, {});
    train.emplace_back("[fine]");
    return train;
  }

  // Times: each stretch run by the train text's own train and by the one
  // asked for, the slower taken, with the usual allowance and dwell.
  void Times() {
    const std::string route_bytes = TextOf(r_.route_lines);
    const std::string train_bytes = TextOf(r_.train_lines);
    AuthorTexts texts{route_bytes, train_bytes, "route", "train",
                      request_.identity};
    const AuthorCompile compiled =
        CompileAuthorTexts(texts, {.scrivi_linea = false, .diagnose = false});
    if (compiled.outcome.end == CompileOutcome::End::kComplete) {
      const Timetable timetable = TimetableOf(compiled.scenario);
      std::vector<LeastTime> least =
          LeastTimes(compiled.scenario, timetable,
                     DefaultStock(kCoaches, kBrakedMass), MassModel::kStrip);
      if (request_.stock != nullptr) {
        const std::vector<LeastTime> other = LeastTimes(
            compiled.scenario, timetable, *request_.stock, MassModel::kStrip);
        for (LeastTime& l : least) {
          if (const LeastTime* o = LeastTo(other, l.to)) {
            if (!(o->seconds <= l.seconds)) l = *o;
          }
        }
      }
      const std::vector<int64_t> times =
          TimesFromRuns(timetable, least, request_.start, kDefaultDwellSeconds,
                        kDefaultAllowance);
      if (times.size() == station_values_.size()) {
        for (size_t k = 1; k < times.size(); ++k) {
          SetTimeOfDay(station_values_[k], times[k]);
        }
        r_.timed = true;
        r_.train_lines = TrainLines(
            {Text(ToolMessage::kImportTimesComment,
                  {std::to_string(std::lround(kDefaultAllowance * 100)),
                   std::to_string(kDefaultDwellSeconds)})});
      }
    }
    if (!r_.timed) {
      r_.guessed.push_back({Text(ToolMessage::kImportWhatTimes), 0,
                            Text(ToolMessage::kImportUntimed)});
    }
  }

  const RailPath& path_;
  const RailwayData& data_;
  const ImportRequest& request_;
  ImportResult& r_;
  const Language lang_;
  // Route progressives are the path's and this.
  double shift_ = 0;
  std::vector<Fitted> stations_;
  int64_t last_cell_ = 0;
  Cells taken_{0, 0};
  std::vector<LineValues> signals_;
  std::vector<Post> posts_;
  std::vector<std::pair<int64_t, const OsmFeature*>> crossings_;
  std::vector<KmReference> refs_;
  std::vector<std::string> speed_lines_, board_lines_, signboard_lines_,
      curve_lines_, gradient_lines_, gradient_note_, mountain_lines_;
  std::vector<std::string> attribution_;
  std::vector<LineValues> station_values_;
};

}  // namespace

std::string TextOf(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return EncodeTextLines(views);
}

bool ImportScenario(const RailPath& path, const RailwayData& data,
                    const ImportRequest& request, ImportResult* result,
                    std::string* fault) {
  *result = {};
  return LineImport(path, data, request, *result).Run(fault);
}

}  // namespace scenario
