#include "tool/import/rail_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tool/import/geodesy.h"

namespace scenario {
namespace {

bool IsStopRole(std::string_view role) {
  return role == "stop" || role.starts_with("stop_");
}

bool IsPlatformRole(std::string_view role) {
  return role == "platform" || role.starts_with("platform_");
}

// A node's place: on a way, or a feature of its own.
std::optional<OsmLocation> PlaceOf(const RailwayData& data, int64_t node) {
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
Flat FlatOf(const OsmLocation& origin, const OsmLocation& at) {
  constexpr double kMetresPerDegree = 111320;
  const double lat = origin.lat * std::numbers::pi / 180;
  return {(at.lon - origin.lon) * kMetresPerDegree * std::cos(lat),
          (at.lat - origin.lat) * kMetresPerDegree};
}

}  // namespace

RailPath PathOfRoute(const RailwayData& data, const OsmRelation& route) {
  RailPath path;
  std::vector<int64_t> nodes;  // as joined; the places follow
  bool alone = false;          // one way joined so far
  for (const OsmMember& m : route.members) {
    if (m.type != 'w' || IsPlatformRole(m.role) || IsStopRole(m.role)) continue;
    const auto way = data.ways.find(m.ref);
    if (way == data.ways.end() || !IsRail(way->second.tags)) {
      if (way == data.ways.end()) {
        path.gaps.push_back({0, 0, m.ref, true});
      }
      continue;
    }
    std::vector<int64_t> run;
    for (int64_t n : way->second.nodes) {
      if (data.locations.count(n)) run.push_back(n);
    }
    if (run.empty()) {
      path.gaps.push_back({0, 0, m.ref, true});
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
      if ((front_joins && !back_joins) ||
          (!front_joins && !back_joins &&
           nearest(nodes.front()) < nearest(nodes.back()))) {
        std::reverse(nodes.begin(), nodes.end());
      }
    }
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
    path.gaps.push_back({static_cast<double>(nodes.size()), 0, m.ref, false});
    nodes.insert(nodes.end(), run.begin(), run.end());
  }
  // The places and their progressives; a gap's place is the index of the
  // node it begins after until here.
  for (size_t i = 0; i < nodes.size(); ++i) {
    path.points.push_back(data.locations.at(nodes[i]));
    path.progressive.push_back(
        i == 0 ? 0
               : path.progressive.back() +
                     EllipsoidalDistance(path.points[i - 1], path.points[i]));
  }
  for (RailPath::Gap& gap : path.gaps) {
    if (gap.missing || path.points.empty()) continue;
    const auto i = static_cast<size_t>(gap.at);
    gap.at = path.progressive[i - 1];
    gap.length = path.progressive[i] - path.progressive[i - 1];
  }
  // Turned where the stops run the other way along it.
  std::vector<double> stops;
  for (const OsmMember& m : route.members) {
    if (m.type != 'n' || !IsStopRole(m.role)) continue;
    if (const auto at = PlaceOf(data, m.ref)) {
      if (const auto on = Project(path, *at)) stops.push_back(on->progressive);
    }
  }
  if (stops.size() >= 2 && stops.front() > stops.back()) {
    std::reverse(path.points.begin(), path.points.end());
    const double total = path.length();
    std::reverse(path.progressive.begin(), path.progressive.end());
    for (double& p : path.progressive) p = total - p;
    for (RailPath::Gap& gap : path.gaps) {
      if (!gap.missing) gap.at = total - gap.at - gap.length;
    }
  }
  return path;
}

std::optional<OnPath> Project(const RailPath& path, const OsmLocation& at) {
  if (path.points.size() < 2) return std::nullopt;
  std::optional<OnPath> best;
  for (size_t i = 1; i < path.points.size(); ++i) {
    const OsmLocation& a = path.points[i - 1];
    const Flat b = FlatOf(a, path.points[i]);
    const Flat p = FlatOf(a, at);
    const double length2 = b.x * b.x + b.y * b.y;
    const double t =
        length2 > 0 ? std::clamp((p.x * b.x + p.y * b.y) / length2, 0.0, 1.0)
                    : 0;
    const double dx = p.x - t * b.x, dy = p.y - t * b.y;
    const double off = std::sqrt(dx * dx + dy * dy);
    if (!best || off < best->off) {
      best = OnPath{path.progressive[i - 1] +
                        t * (path.progressive[i] - path.progressive[i - 1]),
                    off};
    }
  }
  return best;
}

}  // namespace scenario
