/*
 * Builds a RailPath from a route relation and finds what lies along it, each placed by its
 * progressive, the metres from the path's start. PathOfRoute joins the route's rail ways end to
 * end into one node list, records gaps where a way is missing or does not join on, turns the path
 * to run the way its stops do, and then names each segment's way. The other functions read a
 * finished path: SpeedsAlong reads the segments' ways, ObjectsAlong finds features standing on its
 * nodes through PointsOf, and StationsAlong, PostsBeside and StopsOfRoute place features beside it
 * through Project, the nearest point on any segment.
 */
#include "tool/import/rail_path.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

#include "tool/import/geodesy.h"

namespace scenario {
namespace {

bool IsStopRole(std::string_view role) {
  // Matches "stop" and any role with a "stop_" suffix, but not a bare prefix such as "stopx".
  return role == "stop" || role.starts_with("stop_");
}

bool IsPlatformRole(std::string_view role) {
  return role == "platform" || role.starts_with("platform_");
}

// A node's place: on a way, or a feature of its own.
std::optional<OsmLocation> PlaceOf(const RailwayData& data, int64_t node) {
  // Locations come first; the scan over every feature runs only for nodes no way carries.
  if (const auto at = data.locations.find(node); at != data.locations.end()) {
    return at->second;
  }
  for (const OsmFeature& f : data.features) {
    if (f.id == node) return f.at;
  }
  return std::nullopt;
}

// Metres east and north of `origin`, near enough flat for a segment.
struct Flat {
  double x, y;
};
// An equirectangular offset from `origin`: east is scaled by the cosine of the origin's latitude,
// so at 47 degrees 0.001 degrees east is about 111320 × 0.682 × 0.001 ≈ 76 m.
Flat FlatOf(const OsmLocation& origin, const OsmLocation& at) {
  constexpr double kMetresPerDegree = 111320;
  const double lat = origin.lat * std::numbers::pi / 180;
  return {DegreesEast(origin.lon, at.lon) * kMetresPerDegree * std::cos(lat),
          (at.lat - origin.lat) * kMetresPerDegree};
}

// Each node of the path's own track, with its point.
std::unordered_map<int64_t, size_t> PointsOf(const RailPath& path) {
  std::unordered_map<int64_t, size_t> points;
  // A node the path passes twice keeps the index of its last pass.
  for (size_t i = 0; i < path.nodes.size(); ++i) points[path.nodes[i]] = i;
  return points;
}

}  // namespace

RailPath PathOfRoute(const RailwayData& data, const OsmRelation& route) {
  RailPath path;
  std::vector<int64_t> nodes;  // as joined; the places follow
  bool alone = false;          // one way joined so far
  // Each gap's place as the nodes joined before it, to be made metres.
  std::vector<size_t> joined_before;
  // The gap's position and length are filled in once progressives exist; `joined_before` keeps the
  // node count at this moment, which is the index of the run's first node when it is bridged.
  const auto gap = [&](int64_t way, bool missing) {
    path.gaps.push_back({0, 0, way, missing});
    joined_before.push_back(nodes.size());
  };
  for (const OsmMember& m : route.members) {
    if (m.type != 'w' || IsPlatformRole(m.role) || IsStopRole(m.role)) continue;
    const auto way = data.ways.find(m.ref);
    // A way that exists but is not rail is skipped without a gap; only an absent one is marked
    // missing.
    if (way == data.ways.end() || !IsRail(way->second.tags)) {
      if (way == data.ways.end()) gap(m.ref, true);
      continue;
    }
    std::vector<int64_t> run;
    // Nodes without a location are dropped, so a way whose nodes are all unplaced counts as
    // missing.
    for (int64_t n : way->second.nodes) {
      if (data.locations.count(n)) run.push_back(n);
    }
    if (run.empty()) {
      gap(m.ref, true);
      continue;
    }
    if (nodes.empty()) {
      nodes = run;
      alone = true;
      continue;
    }
    const auto place = [&](int64_t n) { return data.locations.at(n); };
    const auto nearest = [&](int64_t from) {
      return std::min(EllipsoidalDistance(place(from), place(run.front())),
                      EllipsoidalDistance(place(from), place(run.back())));
    };
    // The first way is turned to meet the second.
    if (alone) {
      alone = false;
      const bool front_joins =
          nodes.front() == run.front() || nodes.front() == run.back();
      const bool back_joins =
          nodes.back() == run.front() || nodes.back() == run.back();
      // Reversed when only its front touches the second way, or when neither end touches and its
      // front lies nearer to either end of the second way, so that the joining end comes last.
      if ((front_joins && !back_joins) ||
          (!front_joins && !back_joins &&
           nearest(nodes.front()) < nearest(nodes.back()))) {
        std::reverse(nodes.begin(), nodes.end());
      }
    }
    // After this, a run that shares the path's last node starts with it, and that node is not
    // inserted twice.
    if (run.back() == nodes.back()) std::reverse(run.begin(), run.end());
    if (run.front() == nodes.back()) {
      nodes.insert(nodes.end(), run.begin() + 1, run.end());
      continue;
    }
    // Not joined on: turned to start nearer the end so far, and bridged.
    const OsmLocation end = place(nodes.back());
    if (EllipsoidalDistance(end, place(run.back())) <
        EllipsoidalDistance(end, place(run.front()))) {
      std::reverse(run.begin(), run.end());
    }
    gap(m.ref, false);
    nodes.insert(nodes.end(), run.begin(), run.end());
  }
  // The places and their progressives; a gap's place is the index of the
  // node it begins after until here.
  path.nodes = nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    path.points.push_back(data.locations.at(nodes[i]));
    path.progressive.push_back(
        i == 0 ? 0
               : path.progressive.back() +
                     EllipsoidalDistance(path.points[i - 1], path.points[i]));
  }
  // A way not joined on is bridged from the last node before it to its
  // first; a missing one stands where the path had come to.
  for (size_t k = 0; k < path.gaps.size() && !path.points.empty(); ++k) {
    // Clamping to at least 1 handles a missing way met before any node: its gap then stands at
    // progressive 0. For a bridge, i − 1 is the last node before the way and i its first, so the
    // length is the straight distance across.
    const size_t i = std::clamp<size_t>(joined_before[k], 1, nodes.size());
    path.gaps[k].at = path.progressive[i - 1];
    // A bridge placed after the last node has no following point and keeps length 0.
    if (!path.gaps[k].missing && i < nodes.size()) {
      path.gaps[k].length = path.progressive[i] - path.progressive[i - 1];
    }
  }
  // Turned where the stops run the other way along it.
  std::vector<double> stops;
  for (const OsmMember& m : route.members) {
    if (m.type != 'n' || !IsStopRole(m.role)) continue;
    // Stops come from node members with a stop role; one with no known place, or a path of fewer
    // than two points, contributes nothing.
    if (const auto at = PlaceOf(data, m.ref)) {
      if (const auto on = Project(path, *at)) stops.push_back(on->progressive);
    }
  }
  // Only the first and last stop are compared: with stops projecting at 900 m and then 100 m, the
  // path is turned.
  if (stops.size() >= 2 && stops.front() > stops.back()) {
    std::reverse(path.nodes.begin(), path.nodes.end());
    std::reverse(path.points.begin(), path.points.end());
    const double total = path.length();
    std::reverse(path.progressive.begin(), path.progressive.end());
    for (double& p : path.progressive) p = total - p;
    // Mirroring a gap must keep its start at its lower end: a gap at 300 m with length 50 on a
    // 1000 m path spans 300–350 and becomes 650–700, so at = 650.
    for (RailPath::Gap& g : path.gaps) g.at = total - g.at - g.length;
  }
  // Each segment's way, found by its two nodes in a row on a way of the
  // route.
  std::map<std::pair<int64_t, int64_t>, RailPath::Segment> along;
  // This runs after the turn so that each segment's direction matches the final node order; any
  // way member counts here, whatever its role or tags.
  for (const OsmMember& m : route.members) {
    const auto way = data.ways.find(m.ref);
    if (m.type != 'w' || way == data.ways.end()) continue;
    const std::vector<int64_t>& n = way->second.nodes;
    for (size_t i = 1; i < n.size(); ++i) {
      // emplace keeps the first entry, so where two member ways share a node pair the earlier
      // member names the segment.
      along.emplace(std::pair{n[i - 1], n[i]}, RailPath::Segment{m.ref, true});
      along.emplace(std::pair{n[i], n[i - 1]}, RailPath::Segment{m.ref, false});
    }
  }
  for (size_t i = 1; i < path.nodes.size(); ++i) {
    const auto s = along.find({path.nodes[i - 1], path.nodes[i]});
    // A segment across a bridged gap joins nodes of two ways and so gets way 0.
    path.segments.push_back(s == along.end() ? RailPath::Segment{0, true}
                                             : s->second);
  }
  return path;
}

// Reads leading digits and an optional unit: "80" and "80 km/h" give 80, "50 mph" gives 80.4672,
// while "none", "80.5" or more than four digits give no speed.
std::optional<double> SpeedOf(std::string_view maxspeed) {
  double value = 0;
  size_t digits = 0;
  while (digits < maxspeed.size() &&
         std::isdigit(static_cast<unsigned char>(maxspeed[digits]))) {
    value = value * 10 + (maxspeed[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits > 4) return std::nullopt;
  std::string_view unit = maxspeed.substr(digits);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  if (unit.empty() || unit == "km/h" || unit == "kmh") return value;
  if (unit == "mph") return value * 1.609344;
  return std::nullopt;
}

std::vector<SpeedChange> SpeedsAlong(const RailPath& path,
                                     const RailwayData& data) {
  std::vector<SpeedChange> changes;
  for (size_t i = 0; i < path.segments.size(); ++i) {
    const auto way = data.ways.find(path.segments[i].way);
    if (way == data.ways.end()) continue;
    const OsmTags& tags = way->second.tags;
    std::optional<double> kmh;
    const char* directed =
        path.segments[i].forward ? "maxspeed:forward" : "maxspeed:backward";
    // The directed tag is tried first; if it is absent or unreadable, kmh is still empty and the
    // plain maxspeed is read.
    for (const char* key : {directed, "maxspeed"}) {
      if (const auto v = tags.find(key); v != tags.end() && !kmh) {
        kmh = SpeedOf(v->second);
      }
    }
    // A segment without a usable speed adds nothing, so the last speed stays in force across it.
    if (!kmh || *kmh <= 0) continue;
    // A change is recorded at the progressive of the segment's first node, and only when the speed
    // differs from the previous change.
    if (changes.empty() || changes.back().kmh != *kmh) {
      changes.push_back({path.progressive[i], *kmh});
    }
  }
  return changes;
}

std::vector<StationOnPath> StationsAlong(const RailPath& path,
                                         const RailwayData& data,
                                         double reach) {
  const std::unordered_map<int64_t, size_t> on_track = PointsOf(path);
  // By name, the best placing: a stop on the track first, then the nearest.
  std::map<std::string, StationOnPath> best;
  const auto place = [&](const OsmFeature& f, const std::string& name,
                         bool stop) {
    StationOnPath candidate{name, 0, 0, f.id};
    const auto point = on_track.find(f.id);
    // A stop on one of the path's own nodes takes that node's progressive exactly with off 0; any
    // other feature is projected and dropped beyond `reach`.
    if (stop && point != on_track.end()) {
      candidate.progressive = path.progressive[point->second];
    } else {
      const std::optional<OnPath> at = Project(path, f.at);
      if (!at || at->off > reach) return;
      candidate.progressive = at->progressive;
      candidate.off = at->off;
    }
    const auto [it, added] = best.emplace(candidate.name, candidate);
    // Only a strictly nearer placing replaces one, so a stop on the track (off 0) is kept against
    // every later candidate.
    if (!added && candidate.off < it->second.off) it->second = candidate;
  };
  // A platform places a station named otherwise too, never one alone: a
  // platform's name may be its track's.
  std::vector<const OsmFeature*> platforms;
  for (const OsmFeature& f : data.features) {
    const auto name = f.tags.find("name");
    if (name == f.tags.end() || name->second.empty()) continue;
    const auto is = [&](const char* key, const char* value) {
      const auto v = f.tags.find(key);
      return v != f.tags.end() && v->second == value;
    };
    const bool stop =
        is("railway", "stop") || is("public_transport", "stop_position");
    if (is("railway", "platform") || is("public_transport", "platform")) {
      platforms.push_back(&f);
    } else if (stop || is("railway", "station") || is("railway", "halt")) {
      place(f, name->second, stop);
    }
  }
  // Platforms are placed after all stations so that `best` already holds every name a station
  // gave.
  for (const OsmFeature* f : platforms) {
    const std::string& name = f->tags.find("name")->second;
    if (best.count(name)) place(*f, name, false);
  }
  std::vector<StationOnPath> stations;
  for (auto& [name, station] : best) stations.push_back(std::move(station));
  std::sort(stations.begin(), stations.end(),
            [](const StationOnPath& a, const StationOnPath& b) {
              return a.progressive < b.progressive;
            });
  return stations;
}

std::vector<TrackObject> ObjectsAlong(const RailPath& path,
                                      const RailwayData& data) {
  const std::unordered_map<int64_t, size_t> on_track = PointsOf(path);
  std::vector<TrackObject> objects;
  for (const OsmFeature& f : data.features) {
    const auto point = on_track.find(f.id);
    const auto railway = f.tags.find("railway");
    if (point == on_track.end() || railway == f.tags.end()) continue;
    const std::string& kind = railway->second;
    if (kind != "signal" && kind != "level_crossing" && kind != "milestone") {
      continue;
    }
    if (kind == "signal") {
      const auto facing = f.tags.find("railway:signal:direction");
      // The way's direction as travelled where the signal stands: the
      // segment the train arrives along (at the first node, the one it
      // leaves along).
      const size_t i = point->second;
      // At node i the arriving segment is i − 1; e.g. a signal at node 5 reads segment 4, which
      // runs from node 4 to node 5.
      const RailPath::Segment segment =
          path.segments.empty()
              ? RailPath::Segment{}
              : path.segments[std::min(i > 0 ? i - 1 : 0,
                                       path.segments.size() - 1)];
      // A signal is dropped only when its direction tag opposes travel; with no tag, or any other
      // value, it is kept.
      if (facing != f.tags.end() &&
          ((facing->second == "forward" && !segment.forward) ||
           (facing->second == "backward" && segment.forward))) {
        continue;
      }
    }
    objects.push_back({path.progressive[point->second], &f});
  }
  std::sort(objects.begin(), objects.end(),
            [](const TrackObject& a, const TrackObject& b) {
              return a.progressive < b.progressive;
            });
  return objects;
}

std::optional<OnPath> Project(const RailPath& path, const OsmLocation& at) {
  if (path.points.size() < 2) return std::nullopt;
  std::optional<OnPath> best;
  for (size_t i = 1; i < path.points.size(); ++i) {
    const OsmLocation& a = path.points[i - 1];
    const Flat b = FlatOf(a, path.points[i]);
    const Flat p = FlatOf(a, at);
    const double length2 = b.x * b.x + b.y * b.y;
    // t is the fraction along the segment of the foot of the perpendicular, clamped to its ends; a
    // zero-length segment uses its start.
    const double t =
        length2 > 0 ? std::clamp((p.x * b.x + p.y * b.y) / length2, 0.0, 1.0)
                    : 0;
    const double dx = p.x - t * b.x, dy = p.y - t * b.y;
    const double off = std::sqrt(dx * dx + dy * dy);
    // E.g. a point 30 m east and 5 m north of a 100 m segment running east gives t = 0.3 and off =
    // 5; on a tie the earlier segment is kept.
    if (!best || off < best->off) {
      best = OnPath{path.progressive[i - 1] +
                        t * (path.progressive[i] - path.progressive[i - 1]),
                    off};
    }
  }
  return best;
}

std::vector<TrackObject> PostsBeside(const RailPath& path,
                                     const RailwayData& data, double reach) {
  const std::unordered_map<int64_t, size_t> on_track = PointsOf(path);
  std::unordered_map<int64_t, const OsmFeature*> posts;
  for (const OsmFeature& f : data.features) {
    const auto railway = f.tags.find("railway");
    // Milestones on the path's own nodes are left out here; ObjectsAlong places those.
    if (railway != f.tags.end() && railway->second == "milestone" &&
        !on_track.count(f.id)) {
      posts.emplace(f.id, &f);
    }
  }
  const auto ref_of = [&](int64_t way) -> std::string {
    const auto w = data.ways.find(way);
    if (w == data.ways.end()) return {};
    const auto ref = w->second.tags.find("ref");
    return ref == w->second.tags.end() ? std::string() : ref->second;
  };
  std::vector<TrackObject> beside;
  if (posts.empty() || path.segments.empty()) return beside;
  for (const auto& [id, way] : data.ways) {
    const std::string ref = ref_of(id);
    if (ref.empty() || !IsRail(way.tags)) continue;
    for (int64_t node : way.nodes) {
      const auto post = posts.find(node);
      if (post == posts.end()) continue;
      const std::optional<OnPath> at = Project(path, post->second->at);
      if (!at || at->off > reach) continue;
      // The path's way where the post falls.
      const auto after = std::upper_bound(
          path.progressive.begin(), path.progressive.end(), at->progressive);
      // The segment whose start is the last progressive not above the post: with progressives {0,
      // 100, 250}, 120 falls in segment 1, and 250 gives 2, clamped back to segment 1.
      const size_t segment =
          std::min<size_t>(static_cast<size_t>(std::max<std::ptrdiff_t>(
                               after - path.progressive.begin() - 1, 0)),
                           path.segments.size() - 1);
      if (ref_of(path.segments[segment].way) != ref) continue;
      beside.push_back({at->progressive, post->second});
      // Erasing the post places it once, even when several ways with a ref carry it.
      posts.erase(post);
    }
  }
  std::sort(beside.begin(), beside.end(),
            [](const TrackObject& a, const TrackObject& b) {
              return a.progressive < b.progressive;
            });
  return beside;
}

std::vector<double> StopsOfRoute(const OsmRelation& route, const RailPath& path,
                                 const RailwayData& data) {
  std::unordered_map<int64_t, const OsmFeature*> features;
  for (const OsmFeature& f : data.features) features.emplace(f.id, &f);
  std::vector<double> stops;
  for (const OsmMember& m : route.members) {
    // Any role beginning "stop" counts, and stops are kept in member order, unsorted and with no
    // distance limit.
    if (m.type != 'n' || !m.role.starts_with("stop")) continue;
    std::optional<OsmLocation> at;
    // A feature's place is used before a way node's location, the reverse of PlaceOf's order.
    if (const auto f = features.find(m.ref); f != features.end()) {
      at = f->second->at;
    } else if (const auto l = data.locations.find(m.ref);
               l != data.locations.end()) {
      at = l->second;
    }
    if (!at) continue;
    if (const std::optional<OnPath> on = Project(path, *at)) {
      stops.push_back(on->progressive);
    }
  }
  return stops;
}

}  // namespace scenario
