#include "tool/import/rail_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>

#include "tool/import/geodesy.h"

namespace scenario {
namespace {

constexpr double kSidingFactor = 1000;
constexpr double kNear = 150;  // metres from a station to its track
constexpr double kFarthest = 1000;
// A train goes on from one segment to the next only as far round as this,
// in radians: at a switch it keeps to the track, never turning back.
constexpr double kSharpest = 1.4;
// How far the path runs on past the stations at either end.
constexpr double kRunOn = 1000;
// A station this far from where its track is joined is still the one.
constexpr double kStationReach = 300;

struct Arc {
  size_t from, to;  // dense node indexes
  int64_t way;
  bool forward;
  double length, cost;
};

// The bearing from a to b, radians clockwise from north, near enough for
// comparing the turns of neighbouring segments.
double Bearing(const OsmLocation& a, const OsmLocation& b) {
  const double lat = (a.lat + b.lat) / 2 * std::numbers::pi / 180;
  return std::atan2((b.lon - a.lon) * std::cos(lat), b.lat - a.lat);
}
double Turn(double from, double to) {
  double d = std::fabs(to - from);
  return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

bool Named(const OsmFeature& f, const std::string& name) {
  const auto n = f.tags.find("name");
  if (n == f.tags.end() || n->second != name) return false;
  const auto r = f.tags.find("railway");
  const auto pt = f.tags.find("public_transport");
  return (r != f.tags.end() && (r->second == "station" || r->second == "halt" ||
                                r->second == "stop")) ||
         (pt != f.tags.end() && pt->second == "stop_position");
}

class Network {
 public:
  explicit Network(const RailwayData& data) : data_(data) {
    for (const auto& [id, way] : data.ways) {
      if (!IsRail(way.tags)) continue;
      const auto service = way.tags.find("service");
      const double factor = service == way.tags.end() ? 1 : kSidingFactor;
      for (size_t i = 1; i < way.nodes.size(); ++i) {
        const auto a = data.locations.find(way.nodes[i - 1]);
        const auto b = data.locations.find(way.nodes[i]);
        if (a == data.locations.end() || b == data.locations.end()) continue;
        const size_t na = Index(way.nodes[i - 1]), nb = Index(way.nodes[i]);
        const double length = EllipsoidalDistance(a->second, b->second);
        Add({na, nb, id, true, length, length * factor});
        Add({nb, na, id, false, length, length * factor});
      }
    }
    bearing_.reserve(arcs_.size());
    for (const Arc& arc : arcs_) {
      bearing_.push_back(Bearing(Location(arc.from), Location(arc.to)));
    }
  }

  // The track nodes a station joins: its stops on the track, else the
  // nodes near it.
  std::vector<size_t> NodesOf(const std::string& name) const {
    std::vector<OsmLocation> places;
    std::vector<size_t> stops;
    for (const OsmFeature& f : data_.features) {
      if (!Named(f, name)) continue;
      places.push_back(f.at);
      if (const auto on = index_.find(f.id); on != index_.end()) {
        stops.push_back(on->second);
      }
    }
    if (!stops.empty()) return stops;
    std::vector<size_t> near;
    size_t nearest = nodes_.size();
    double best = kFarthest;
    for (size_t n = 0; n < nodes_.size(); ++n) {
      for (const OsmLocation& place : places) {
        const OsmLocation at = Location(n);
        // A hundredth of a degree is more than a kilometre north-south.
        if (std::fabs(at.lat - place.lat) > 0.01) continue;
        const double d = EllipsoidalDistance(place, Location(n));
        if (d <= kNear) near.push_back(n);
        if (d < best) best = d, nearest = n;
      }
    }
    if (near.empty() && nearest < nodes_.size()) near.push_back(nearest);
    return near;
  }

  // The arcs from any of `starts` (arcs already run, or with `none` every
  // arc leaving `from`) to a node of `to`, in order; empty where none.
  std::vector<size_t> Shortest(const std::vector<size_t>& from,
                               std::optional<size_t> after,
                               const std::vector<size_t>& to) const {
    const std::set<size_t> goal(to.begin(), to.end());
    std::vector<double> cost(arcs_.size(),
                             std::numeric_limits<double>::infinity());
    std::vector<size_t> previous(arcs_.size(), kNone);
    using Entry = std::pair<double, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto reach = [&](size_t arc, double c, size_t before) {
      if (c < cost[arc]) {
        cost[arc] = c;
        previous[arc] = before;
        queue.push({c, arc});
      }
    };
    if (after) {
      for (size_t a : out_[arcs_[*after].to]) {
        if (Joins(*after, a)) reach(a, arcs_[a].cost, kNone);
      }
    } else {
      for (size_t n : from) {
        for (size_t a : out_[n]) reach(a, arcs_[a].cost, kNone);
      }
    }
    while (!queue.empty()) {
      const auto [c, arc] = queue.top();
      queue.pop();
      if (c > cost[arc]) continue;
      if (goal.count(arcs_[arc].to)) {
        std::vector<size_t> run;
        for (size_t a = arc; a != kNone; a = previous[a]) run.push_back(a);
        return {run.rbegin(), run.rend()};
      }
      for (size_t next : out_[arcs_[arc].to]) {
        if (Joins(arc, next)) reach(next, c + arcs_[next].cost, arc);
      }
    }
    return {};
  }

  // The arcs on from `arc` along its track for up to `metres`: at a switch
  // the same way, else the straightest, a siding only where nothing else
  // goes on.
  std::vector<size_t> RunOn(size_t arc, double metres) const {
    std::vector<size_t> run;
    std::set<size_t> passed = {arcs_[arc].to};
    for (double gone = 0; gone < metres;) {
      std::optional<size_t> best;
      double best_score = std::numeric_limits<double>::infinity();
      for (size_t next : out_[arcs_[arc].to]) {
        if (!Joins(arc, next) || passed.count(arcs_[next].to)) continue;
        const double score = (arcs_[next].way == arcs_[arc].way ? 0 : 10) +
                             (arcs_[next].cost > arcs_[next].length ? 100 : 0) +
                             Turn(bearing_[arc], bearing_[next]);
        if (score < best_score) best_score = score, best = next;
      }
      if (!best) break;
      run.push_back(*best);
      passed.insert(arcs_[*best].to);
      gone += arcs_[*best].length;
      arc = *best;
    }
    return run;
  }
  // The same segment the other way: arcs are added in pairs.
  static size_t Reverse(size_t arc) { return arc ^ 1; }

  const Arc& arc(size_t a) const { return arcs_[a]; }
  int64_t Id(size_t n) const { return nodes_[n]; }
  OsmLocation Location(size_t n) const { return data_.locations.at(nodes_[n]); }

 private:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

  bool Joins(size_t a, size_t b) const {
    return arcs_[b].to != arcs_[a].from &&
           Turn(bearing_[a], bearing_[b]) <= kSharpest;
  }
  size_t Index(int64_t node) {
    const auto [it, added] = index_.emplace(node, nodes_.size());
    if (added) {
      nodes_.push_back(node);
      out_.emplace_back();
    }
    return it->second;
  }
  void Add(const Arc& arc) {
    out_[arc.from].push_back(arcs_.size());
    arcs_.push_back(arc);
  }

  const RailwayData& data_;
  std::unordered_map<int64_t, size_t> index_;
  std::vector<int64_t> nodes_;
  std::vector<std::vector<size_t>> out_;
  std::vector<Arc> arcs_;
  std::vector<double> bearing_;
};

}  // namespace

StationsPath PathBetween(const RailwayData& data,
                         const std::vector<std::string>& stations,
                         NetworkFault* fault) {
  *fault = {};
  StationsPath found;
  RailPath& path = found.path;
  const Network network(data);
  std::vector<std::vector<size_t>> nodes;
  for (const std::string& name : stations) {
    nodes.push_back(network.NodesOf(name));
    if (nodes.back().empty()) {
      *fault = {NetworkFault::Kind::kNoStation, name, {}};
      return found;
    }
  }
  std::vector<size_t> arcs;
  for (size_t leg = 1; leg < stations.size(); ++leg) {
    if (std::find_first_of(nodes[leg - 1].begin(), nodes[leg - 1].end(),
                           nodes[leg].begin(),
                           nodes[leg].end()) != nodes[leg - 1].end()) {
      *fault = {NetworkFault::Kind::kOnePlace, stations[leg - 1],
                stations[leg]};
      return found;
    }
    std::optional<size_t> after;
    if (!arcs.empty()) after = arcs.back();
    std::vector<size_t> run =
        network.Shortest(nodes[leg - 1], after, nodes[leg]);
    if (run.empty()) {
      *fault = {NetworkFault::Kind::kNoPath, stations[leg - 1], stations[leg]};
      return found;
    }
    arcs.insert(arcs.end(), run.begin(), run.end());
  }
  if (arcs.empty()) {
    *fault = {NetworkFault::Kind::kNoPath, stations.front(), stations.back()};
    return found;
  }
  // On past either end, the line before the first station run the other
  // way.
  std::vector<size_t> all;
  for (size_t a : network.RunOn(Network::Reverse(arcs.front()), kRunOn)) {
    all.insert(all.begin(), Network::Reverse(a));
  }
  const size_t before = all.size();
  all.insert(all.end(), arcs.begin(), arcs.end());
  const size_t through = all.size();
  for (size_t a : network.RunOn(arcs.back(), kRunOn)) all.push_back(a);
  arcs = std::move(all);
  const auto add = [&](size_t n) {
    const OsmLocation at = network.Location(n);
    path.progressive.push_back(
        path.points.empty() ? 0
                            : path.progressive.back() +
                                  EllipsoidalDistance(path.points.back(), at));
    path.nodes.push_back(network.Id(n));
    path.points.push_back(at);
  };
  add(network.arc(arcs.front()).from);
  for (size_t k = 0; k < arcs.size(); ++k) {
    if (k == before) found.first = path.progressive.back();
    add(network.arc(arcs[k]).to);
    path.segments.push_back(
        {network.arc(arcs[k]).way, network.arc(arcs[k]).forward});
    if (k + 1 == through) found.last = path.progressive.back();
  }
  return found;
}

std::vector<double> StopsBetween(const StationsPath& between,
                                 const RailwayData& data) {
  std::vector<double> stops;
  for (const StationOnPath& s : StationsAlong(between.path, data)) {
    if (s.progressive >= between.first - kStationReach &&
        s.progressive <= between.last + kStationReach) {
      stops.push_back(s.progressive);
    }
  }
  return stops;
}

std::vector<std::string> StationNames(const RailwayData& data) {
  std::set<std::string> names;
  for (const OsmFeature& f : data.features) {
    const auto name = f.tags.find("name");
    if (name != f.tags.end() && Named(f, name->second)) {
      names.insert(name->second);
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace scenario
