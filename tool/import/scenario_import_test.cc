#include "tool/import/scenario_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>

#include "compiler/author_compile.h"
#include "model/timetable.h"
#include "tool/import/kilometres.h"
#include "tool/import/rail_network.h"

namespace scenario {
namespace {

const RailwayData& Extract(const std::string& name) {
  static std::map<std::string, RailwayData> read;
  auto [it, added] = read.try_emplace(name);
  if (added) {
    OsmFault fault;
    EXPECT_TRUE(ReadRailways(
        std::string(SCENARIO_SOURCE_DIR) + "/tool/import/testdata/" + name,
        &it->second, &fault))
        << fault.text;
  }
  return it->second;
}

const OsmRelation& Route(const RailwayData& data, int64_t id) {
  return *std::find_if(data.routes.begin(), data.routes.end(),
                       [&](const OsmRelation& r) { return r.id == id; });
}

struct Imported {
  RailPath path;
  ImportResult result;
  std::string route, train;
  AuthorCompile compiled;
};

// The texts of `path`, compiled. Where the import refuses the line: a
// failure, or with `refused` the reason there and nothing compiled.
Imported Import(const RailwayData& data, RailPath path,
                ImportRequest request = {}, std::string* refused = nullptr) {
  Imported i{std::move(path), {}, {}, {}, {}};
  request.identity = {"Linea", "1"};
  request.source = "test.osm.pbf";
  request.language = Language::kEnglish;
  std::string fault;
  const bool made = ImportScenario(i.path, data, request, &i.result, &fault);
  if (!made && refused != nullptr) {
    EXPECT_NE(fault, "") << "a line refused without its reason";
    *refused = fault.empty() ? "?" : fault;
    return i;
  }
  EXPECT_TRUE(made) << fault;
  i.route = TextOf(i.result.route_lines);
  i.train = TextOf(i.result.train_lines);
  i.compiled = CompileAuthorTexts(
      {i.route, i.train, "Linea_linea.txt", "Linea_1-.txt", {"Linea", "1"}});
  return i;
}

Imported ImportRelation(const std::string& file, int64_t id) {
  const RailwayData& data = Extract(file);
  const OsmRelation& route = Route(data, id);
  RailPath path = PathOfRoute(data, route);
  ImportRequest request;
  request.stops = StopsOfRoute(route, path, data);
  return Import(data, std::move(path), request);
}

// What `check` would say of the texts, one line each.
std::vector<std::string> Findings(const Imported& i) {
  std::vector<std::string> told;
  for (const Diagnostic& d : i.compiled.diagnostics) {
    if (d.severity != Diagnostic::Severity::kNote) {
      told.push_back(d.site.file + ":" + std::to_string(d.site.line) + " " +
                     std::to_string(d.code));
    }
  }
  return told;
}

// Draws for the lines made or damaged at random, the same on every run.
struct Dice {
  std::mt19937 rng;
  size_t Pick(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
  }
  double Uniform(double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  }
};

std::vector<std::string> StationNamesOf(const ImportResult& r) {
  std::vector<std::string> names;
  for (const ImportedStation& s : r.stations) names.push_back(s.name);
  return names;
}

// Real lines of the three extracts, each direction: texts the compile
// takes without an error or a warning (timetable kept, by the speeds and
// by the train's physics; no object over another), the stations mapped
// along them in order, each at its mapped place.
TEST(ScenarioImportTest, RealLinesCompileWithoutAFinding) {
  const struct {
    const char* file;
    int64_t relation;
    size_t stations;
  } lines[] = {
      {"liechtenstein-rail.osm.pbf", 3949668, 4},
      {"liechtenstein-rail.osm.pbf", 3949667, 4},
      {"lauf-rail.osm.pbf", 539311, 2},
      {"lauf-rail.osm.pbf", 10452379, 2},
      {"lauf-rail.osm.pbf", 966697, 2},
      {"herrenberg-rail.osm.pbf", 5987991, 2},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(std::string(line.file) + " " + std::to_string(line.relation));
    const Imported i = ImportRelation(line.file, line.relation);
    EXPECT_EQ(i.compiled.outcome.end, CompileOutcome::End::kComplete);
    EXPECT_EQ(Findings(i), std::vector<std::string>{});
    ASSERT_EQ(i.result.stations.size(), line.stations);
    EXPECT_TRUE(i.result.timed);
    const std::vector<StationOnPath> mapped =
        StationsAlong(i.path, Extract(line.file));
    for (const ImportedStation& s : i.result.stations) {
      const auto m = std::find_if(
          mapped.begin(), mapped.end(),
          [&](const StationOnPath& o) { return o.name == s.name; });
      ASSERT_NE(m, mapped.end()) << s.name;
      // Placed on the 50 m grid, as far on from the first as mapped.
      const auto first = std::find_if(
          mapped.begin(), mapped.end(), [&](const StationOnPath& o) {
            return o.name == i.result.stations[0].name;
          });
      EXPECT_NEAR(
          static_cast<double>(s.progressive - i.result.stations[0].progressive),
          m->progressive - first->progressive, 50)
          << s.name;
    }
    // Every station read, in order, with its time after the one before.
    const Timetable timetable = TimetableOf(i.compiled.scenario);
    ASSERT_EQ(timetable.stations.size(), line.stations);
    EXPECT_EQ(timetable.stretches.size(), line.stations - 1);
  }
}

TEST(ScenarioImportTest, BothDirectionsGiveTheStationsInOppositeOrder) {
  const Imported one = ImportRelation("liechtenstein-rail.osm.pbf", 3949668);
  const Imported other = ImportRelation("liechtenstein-rail.osm.pbf", 3949667);
  std::vector<std::string> back = StationNamesOf(other.result);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(StationNamesOf(one.result), back);
  EXPECT_EQ(StationNamesOf(one.result),
            (std::vector<std::string>{"Schaanwald", "Nendeln", "Forst Hilti",
                                      "Schaan-Vaduz"}));
  EXPECT_NEAR(static_cast<double>(one.result.length),
              static_cast<double>(other.result.length), 100);
}

TEST(ScenarioImportTest, PbfAndXmlGiveTheSameTexts) {
  const Imported pbf = ImportRelation("liechtenstein-rail.osm.pbf", 3949668);
  const Imported xml = ImportRelation("liechtenstein-rail.osm", 3949668);
  EXPECT_EQ(pbf.route, xml.route);
  EXPECT_EQ(pbf.train, xml.train);
}

// From the stations' names, the same line as the relation's.
TEST(ScenarioImportTest, StationsByNameFollowTheLine) {
  const RailwayData& data = Extract("liechtenstein-rail.osm.pbf");
  NetworkFault fault;
  StationsPath between =
      PathBetween(data, {"Schaanwald", "Schaan-Vaduz"}, &fault);
  ASSERT_EQ(fault.kind, NetworkFault::Kind::kNone);
  ImportRequest request;
  request.stops = StopsBetween(between, data);
  const Imported by_name = Import(data, std::move(between.path), request);
  const Imported by_relation =
      ImportRelation("liechtenstein-rail.osm.pbf", 3949668);
  EXPECT_EQ(StationNamesOf(by_name.result), StationNamesOf(by_relation.result));
  EXPECT_NEAR(static_cast<double>(by_name.result.length),
              static_cast<double>(by_relation.result.length), 100);
  EXPECT_EQ(Findings(by_name), std::vector<std::string>{});

  PathBetween(data, {"Schaanwald", "Nowhere"}, &fault);
  EXPECT_EQ(fault.kind, NetworkFault::Kind::kNoStation);
  EXPECT_EQ(fault.from, "Nowhere");
}

// The kilometres the compiled route shows at each post passed agree with
// the post's own, within what a line's posts stray from its length (the
// 50 m grid the references stand on, and the mapped chainage).
TEST(ScenarioImportTest, KilometresMatchThePostsPassed) {
  for (const auto& [file, relation] :
       {std::pair{"lauf-rail.osm.pbf", int64_t{966697}},
        std::pair{"herrenberg-rail.osm.pbf", int64_t{5987991}}}) {
    SCOPED_TRACE(file);
    const Imported i = ImportRelation(file, relation);
    ASSERT_GE(i.result.references, 1u);
    const KilometrePosts posts(i.compiled.scenario);
    double shift = 0;
    for (const StationOnPath& s : StationsAlong(i.path, Extract(file))) {
      if (s.name == i.result.stations[0].name) {
        shift = static_cast<double>(i.result.stations[0].progressive) -
                s.progressive;
      }
    }
    size_t compared = 0;
    for (const TrackObject& o : ObjectsAlong(i.path, Extract(file))) {
      const auto position = o.feature->tags.find("railway:position");
      const double p = o.progressive + shift;
      if (position == o.feature->tags.end() || p < 0 ||
          p > static_cast<double>(i.result.length)) {
        continue;
      }
      const double km = *PositionOf(position->second);
      EXPECT_NEAR(static_cast<double>(posts.At(static_cast<Long>(p))), km, 100)
          << position->second << " at " << p;
      ++compared;
    }
    EXPECT_GT(compared, 0u);
  }
}

// A straight line of 12 km northwards, a node every 10 m, on three ways:
// 80 km/h, then 120 forward and 60 backward, then 97 in a tunnel;
// stations at 1, 5,
// 5.2 and 11 km; 51 main signals 20 m apart from 2 km; 121 level
// crossings 40 m apart from 6 km.
RailwayData CrowdedLine() {
  RailwayData data;
  constexpr double kDegreesPerMetre = 1 / 111200.0;
  const auto at = [&](double metres) {
    return OsmLocation{9.5, 47.0 + metres * kDegreesPerMetre};
  };
  const OsmTags speeds[] = {
      {{"railway", "rail"}, {"maxspeed", "80"}},
      {{"railway", "rail"},
       {"maxspeed:forward", "120"},
       {"maxspeed:backward", "60"}},
      {{"railway", "rail"}, {"maxspeed", "97"}, {"tunnel", "yes"}}};
  OsmRelation route{1, {{"type", "route"}, {"route", "train"}}, {}};
  for (int64_t w = 0; w < 3; ++w) {
    OsmWay way{w + 1, speeds[w], {}};
    for (int64_t n = w * 400; n <= (w + 1) * 400; ++n) {
      way.nodes.push_back(n + 1);
      data.locations[n + 1] = at(static_cast<double>(n) * 10);
    }
    data.ways[w + 1] = way;
    route.members.push_back({'w', w + 1, ""});
  }
  data.routes.push_back(route);
  int64_t id = 1;
  const auto feature = [&](double metres, OsmTags tags) {
    // On the track: the node of the way at that place.
    const int64_t node = static_cast<int64_t>(std::lround(metres / 10)) + 1;
    data.features.push_back({node, at(metres), std::move(tags)});
    ++id;
  };
  for (const auto& [metres, name] :
       {std::pair{1000.0, "Alfa"}, std::pair{5000.0, "Łódź Kaliska"},
        std::pair{5200.0, "Gamma"}, std::pair{11000.0, "Delta"}}) {
    feature(metres, {{"public_transport", "stop_position"}, {"name", name}});
  }
  for (int k = 0; k <= 50; ++k) {
    feature(2000 + 20.0 * k,
            {{"railway", "signal"}, {"railway:signal:main", "DE-ESO:hp"}});
  }
  for (int k = 0; k <= 120; ++k) {
    feature(6000 + 40.0 * k, {{"railway", "level_crossing"}});
  }
  return data;
}

size_t Counted(const std::vector<ImportNote>& notes, const std::string& what) {
  return static_cast<size_t>(
      std::count_if(notes.begin(), notes.end(), [&](const ImportNote& n) {
        return n.what.starts_with(what) && !n.why.empty();
      }));
}

// Objects crowded past what the cells and the record bank hold: each in a
// cell of its own, its approach markers over no other's, or left out with
// its reason; stations too close left out; names made Windows-1252.
TEST(ScenarioImportTest, CrowdedObjectsEachGetACellOrAReason) {
  const RailwayData data = CrowdedLine();
  ImportRequest request;
  request.every_station_stops = true;
  const Imported i = Import(data, PathOfRoute(data, data.routes[0]), request);
  EXPECT_EQ(i.compiled.outcome.end, CompileOutcome::End::kComplete);
  EXPECT_EQ(Findings(i), std::vector<std::string>{});
  EXPECT_EQ(StationNamesOf(i.result),
            (std::vector<std::string>{"Alfa", "Lódz Kaliska", "Delta"}));
  EXPECT_EQ(Counted(i.result.dropped, "station Gamma"), 1u);
  EXPECT_EQ(Counted(i.result.guessed, "station Łódź Kaliska"), 1u);
  EXPECT_GT(i.result.signals, 5u);
  EXPECT_EQ(i.result.signals + Counted(i.result.dropped, "signal"), 51u);
  EXPECT_GT(i.result.signboards, 30u);
  EXPECT_LE(i.result.signboards, 78u - i.result.stations.size());
  EXPECT_EQ(i.result.signboards + Counted(i.result.dropped, "level crossing"),
            121u);
  // The tunnel a mountain stretch, from where its way begins to the
  // route's end.
  const double shift = 500 - 1000;
  ASSERT_EQ(i.result.mountains, 1u);
  long from = 0, to = 0, kind = 0;
  ASSERT_EQ(std::sscanf(i.route.c_str() + i.route.find("montagna, "),
                        "montagna, %ld, %ld, %ld", &from, &to, &kind),
            3);
  const double begins = i.path.progressive[800] + shift;
  EXPECT_LE(static_cast<double>(from), begins);
  EXPECT_GT(static_cast<double>(from) + 50, begins);
  EXPECT_EQ(to, i.result.length);
  EXPECT_EQ(kind, 1);

  // The speed of each cell: the lowest mapped over it, rounded down to
  // 5 km/h, for the direction travelled.
  const auto& cells = i.compiled.scenario.celle.all();
  for (size_t c = 0; c + 3 < cells.size(); ++c) {
    const double from = static_cast<double>(c) * 50 - shift;
    // Where the ways meet, as measured along the ellipsoid.
    const double second = i.path.progressive[400];
    const double third = i.path.progressive[800];
    double lowest = from < second ? 80 : from < third ? 120 : 97;
    if (from + 50 > second && from < second) lowest = 80;
    if (from + 50 > third && from < third) lowest = 97;
    const int expected = static_cast<int>(lowest) / 5;
    ASSERT_EQ(cells[c].velocita, expected) << "cell " << c;
  }
}

// The compiled track plan follows the real line: laid over the mapped
// track (turned and moved to fit best), no point of the route strays far
// from where the line runs (Liechtenstein: 23 m in 7.7 km; Lauf: 5 m in
// 3.1 km).
TEST(ScenarioImportTest, ThePlanFollowsTheLine) {
  for (const auto& [file, relation] :
       {std::pair{"liechtenstein-rail.osm.pbf", int64_t{3949668}},
        std::pair{"lauf-rail.osm.pbf", int64_t{966697}},
        std::pair{"herrenberg-rail.osm.pbf", int64_t{5987991}}}) {
    SCOPED_TRACE(file);
    const Imported i = ImportRelation(file, relation);
    double shift = 0;
    for (const StationOnPath& s : StationsAlong(i.path, Extract(file))) {
      if (s.name == i.result.stations[0].name) {
        shift = static_cast<double>(i.result.stations[0].progressive) -
                s.progressive;
      }
    }
    // The mapped line, flat, in metres east and north of its start.
    const OsmLocation origin = i.path.points.front();
    const auto flat = [&](double along) {
      size_t k = 1;
      while (k + 1 < i.path.progressive.size() &&
             i.path.progressive[k] < along) {
        ++k;
      }
      const double t =
          std::clamp((along - i.path.progressive[k - 1]) /
                         (i.path.progressive[k] - i.path.progressive[k - 1]),
                     0.0, 1.0);
      const OsmLocation& a = i.path.points[k - 1];
      const OsmLocation& b = i.path.points[k];
      const double lat = a.lat + t * (b.lat - a.lat);
      const double lon = a.lon + t * (b.lon - a.lon);
      constexpr double kMetresPerDegree = 111195;
      return std::pair{(lon - origin.lon) * kMetresPerDegree *
                           std::cos(origin.lat * std::numbers::pi / 180),
                       (lat - origin.lat) * kMetresPerDegree};
    };
    std::vector<std::pair<double, double>> plan, real;
    i.compiled.scenario.tracciato.Walk(
        [&](size_t metre, PlanValue x, PlanValue y) {
          const double along = static_cast<double>(metre) - shift;
          if (metre % 50 == 0 && along >= 0 && along <= i.path.length() &&
              metre <= static_cast<size_t>(i.result.length)) {
            plan.emplace_back(x.value, y.value);
            real.push_back(flat(along));
          }
        });
    ASSERT_GT(plan.size(), 20u);
    // The rotation and shift that lay one over the other best.
    double px = 0, py = 0, rx = 0, ry = 0;
    for (size_t k = 0; k < plan.size(); ++k) {
      px += plan[k].first, py += plan[k].second;
      rx += real[k].first, ry += real[k].second;
    }
    const auto n = static_cast<double>(plan.size());
    px /= n, py /= n, rx /= n, ry /= n;
    double dot = 0, cross = 0;
    for (size_t k = 0; k < plan.size(); ++k) {
      const double ax = plan[k].first - px, ay = plan[k].second - py;
      const double bx = real[k].first - rx, by = real[k].second - ry;
      dot += ax * bx + ay * by;
      cross += ax * by - ay * bx;
    }
    const double angle = std::atan2(cross, dot);
    double worst = 0;
    for (size_t k = 0; k < plan.size(); ++k) {
      const double ax = plan[k].first - px, ay = plan[k].second - py;
      const double x = ax * std::cos(angle) - ay * std::sin(angle) + rx;
      const double y = ax * std::sin(angle) + ay * std::cos(angle) + ry;
      worst =
          std::max(worst, std::hypot(x - real[k].first, y - real[k].second));
    }
    // Herrenberg's curves of under 333 m, sharper than the sharpest class,
    // leave the plan up to 16 degrees behind until the line straightens:
    // 66 m over its 2.3 km.
    EXPECT_LT(worst, 0.03 * n * 50 + 10);
  }
}

// A line longer than a route can be: the stations past a million metres
// left out with their reason, the last before them the arrival; two
// stations farther apart than that give no texts.
TEST(ScenarioImportTest, ALineLongerThanARouteEndsWithinIt) {
  RailwayData data;
  OsmRelation route{1, {{"type", "route"}, {"route", "train"}}, {}};
  OsmWay way{1, {{"railway", "rail"}, {"maxspeed", "160"}}, {}};
  for (int64_t n = 0; n <= 1010; ++n) {
    data.locations[n + 1] = {9.5, 40.0 + static_cast<double>(n) / 111.0};
    way.nodes.push_back(n + 1);
  }
  data.ways[1] = way;
  route.members.push_back({'w', 1, ""});
  for (const auto& [km, name] :
       {std::pair{1, "Uno"}, std::pair{500, "Due"}, std::pair{990, "Tre"},
        std::pair{1005, "Quattro"}}) {
    data.features.push_back(
        {km + 1,
         data.locations[km + 1],
         {{"public_transport", "stop_position"}, {"name", name}}});
  }
  ImportRequest request;
  request.every_station_stops = true;
  const Imported i = Import(data, PathOfRoute(data, route), request);
  EXPECT_EQ(StationNamesOf(i.result),
            (std::vector<std::string>{"Uno", "Due", "Tre"}));
  EXPECT_EQ(Counted(i.result.dropped, "station Quattro"), 1u);
  EXPECT_LE(i.result.length, 1000000);
  EXPECT_EQ(i.compiled.outcome.end, CompileOutcome::End::kComplete);
  EXPECT_EQ(Findings(i), std::vector<std::string>{});

  // Uno and Quattro alone: no route holds them both.
  data.features.erase(data.features.begin() + 1, data.features.begin() + 3);
  request.language = Language::kEnglish;
  ImportResult result;
  std::string fault;
  EXPECT_FALSE(
      ImportScenario(PathOfRoute(data, route), data, request, &result, &fault));
  EXPECT_NE(fault.find("million metres"), std::string::npos) << fault;
}

// Lines made at random, as mappers leave them: bends of any radius, ways
// of any speed tag, tunnels and bridges, stations of any name (marks the
// code page lacks, commas, quotes, one name twice), signals of every kind
// facing either way, crossings and posts anywhere, ways missing, listed
// twice or from the far end. Each import compiles
// without an error or a warning, and every signal and crossing along the
// line is written or left out with its reason.
TEST(ScenarioImportTest, RandomLinesCompileAndAccountForEveryObject) {
  Dice dice{std::mt19937(4242)};
  const char* names[] = {
      "Alfa",       "Łódź Fabryczna", "Θήβα",    "Sankt Gallen, Bf",
      "\"Quoted\"", " Blank",         "Brügge",  "Alfa",
      "-Dash",      "A[1]",           "Ørestad", "Čierna nad Tisou"};
  const char* speeds[] = {"",        "40",   "80 mph", "120", "160",
                          "signals", "none", "300",    "95"};
  const char* signals[] = {"railway:signal:main", "railway:signal:distant",
                           "railway:signal:combined", "railway:signal:minor"};
  const char* facing[] = {"forward", "backward", ""};
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    RailwayData data;
    OsmRelation route{1, {{"type", "route"}, {"route", "train"}}, {}};
    const auto nodes = static_cast<int64_t>(200 + dice.Pick(1500));
    double lat = 45, lon = 9, heading = dice.Uniform(0, 6.28), turn = 0;
    for (int64_t n = 1; n <= nodes; ++n) {
      data.locations[n] = {lon, lat};
      if (dice.Pick(40) == 0)
        turn = dice.Pick(3) == 0 ? 0 : 1 / dice.Uniform(-5000, 5000);
      turn = std::clamp(turn, -1 / 150.0, 1 / 150.0);
      const double step = dice.Uniform(5, 30);
      heading += turn * step;
      lat += step * std::cos(heading) / 111195;
      lon += step * std::sin(heading) /
             (111195 * std::cos(lat * std::numbers::pi / 180));
    }
    for (int64_t first = 1, id = 1; first < nodes; ++id) {
      const int64_t last = std::min<int64_t>(
          nodes, first + 2 + static_cast<int64_t>(dice.Pick(200)));
      OsmWay way{id, {{"railway", "rail"}}, {}};
      if (const char* v = speeds[dice.Pick(std::size(speeds))]; *v != 0) {
        way.tags[dice.Pick(4) == 0 ? "maxspeed:forward" : "maxspeed"] = v;
      }
      if (dice.Pick(8) == 0) way.tags["tunnel"] = "yes";
      if (dice.Pick(8) == 0) way.tags["bridge"] = "yes";
      for (int64_t n = first; n <= last; ++n) way.nodes.push_back(n);
      // Some ways drawn against the line.
      if (dice.Pick(3) == 0) std::reverse(way.nodes.begin(), way.nodes.end());
      data.ways[id] = way;
      route.members.push_back({'w', id, ""});
      // A way the file lacks, and one listed twice.
      if (dice.Pick(12) == 0) route.members.push_back({'w', 900000 + id, ""});
      if (dice.Pick(25) == 0) route.members.push_back({'w', id, ""});
      first = last;
    }
    // Some relations list their ways from the far end.
    if (dice.Pick(4) == 0) {
      std::reverse(route.members.begin(), route.members.end());
    }
    std::set<int64_t> taken;
    const auto free_node = [&] {
      int64_t n =
          1 + static_cast<int64_t>(dice.Pick(static_cast<size_t>(nodes)));
      while (taken.count(n)) n = n % nodes + 1;
      taken.insert(n);
      return n;
    };
    for (size_t k = 2 + dice.Pick(14); k > 0; --k) {
      const int64_t n = free_node();
      data.features.push_back({n,
                               data.locations[n],
                               {{"public_transport", "stop_position"},
                                {"name", names[dice.Pick(std::size(names))]}}});
      if (dice.Pick(2) == 0) route.members.push_back({'n', n, "stop"});
    }
    for (size_t k = dice.Pick(60); k > 0; --k) {
      const int64_t n = free_node();
      OsmTags tags = {{"railway", "signal"},
                      {signals[dice.Pick(std::size(signals))], "DE-ESO:hp"}};
      if (const char* f = facing[dice.Pick(3)]; *f != 0) {
        tags["railway:signal:direction"] = f;
      }
      data.features.push_back({n, data.locations[n], tags});
    }
    for (size_t k = dice.Pick(40); k > 0; --k) {
      const int64_t n = free_node();
      data.features.push_back(
          {n, data.locations[n], {{"railway", "level_crossing"}}});
    }
    const double km0 = dice.Uniform(0, 100);
    const double sense = dice.Pick(2) == 0 ? 1 : -1;
    for (size_t k = dice.Pick(30); k > 0; --k) {
      const int64_t n = free_node();
      char position[32];
      std::snprintf(position, sizeof position, "%.1f",
                    km0 + sense * static_cast<double>(n) * 0.017);
      data.features.push_back(
          {n,
           data.locations[n],
           {{"railway", "milestone"},
            {"railway:position", dice.Pick(10) ? position : "x"}}});
    }
    data.routes.push_back(route);
    const RailPath path = PathOfRoute(data, data.routes[0]);
    ImportRequest request;
    request.stops = StopsOfRoute(data.routes[0], path, data);
    std::string refused;
    const Imported i = Import(data, path, request, &refused);
    if (!refused.empty()) {
      EXPECT_LT(StationsAlong(path, data).size(), 2u) << refused;
      continue;
    }
    ASSERT_EQ(i.compiled.outcome.end, CompileOutcome::End::kComplete);
    ASSERT_EQ(Findings(i), std::vector<std::string>{});
    size_t mapped_signals = 0, mapped_crossings = 0;
    for (const TrackObject& o : ObjectsAlong(path, data)) {
      const std::string& kind = o.feature->tags.at("railway");
      mapped_signals += kind == "signal";
      mapped_crossings += kind == "level_crossing";
    }
    EXPECT_EQ(i.result.signals + Counted(i.result.dropped, "signal"),
              mapped_signals);
    EXPECT_EQ(i.result.signboards + Counted(i.result.dropped, "level crossing"),
              mapped_crossings);
    EXPECT_TRUE(i.result.timed);
  }
}

// The real extracts damaged at random, as a file cut badly or mapped in
// haste leaves them: nodes moved a little or far, pulled onto one place or
// lost, way nodes lost or doubled, members lost or listed backwards, tags
// of any value. Each line imports into texts the compile takes without an
// error or a warning, or is refused with the reason.
TEST(ScenarioImportTest, DamagedExtractsImportCleanOrAreRefused) {
  Dice dice{std::mt19937(5151)};
  const char* files[] = {"liechtenstein-rail.osm.pbf", "lauf-rail.osm.pbf",
                         "herrenberg-rail.osm.pbf"};
  const char* keys[] = {"maxspeed",
                        "maxspeed:forward",
                        "name",
                        "railway:position",
                        "railway",
                        "service",
                        "tunnel",
                        "bridge",
                        "ref",
                        "railway:signal:direction",
                        "public_transport"};
  const char* values[] = {"",       "0",        "-5",        "abc",
                          "1e309",  "99999",    "30 mph",    "nan",
                          "120;80", "-0.5",     "1e20",      "12,3",
                          "rail",   "station",  "milestone", "signal",
                          "yes",    "backward", "siding",    "stop_position",
                          "Łódź 😀", "a\x01b"};
  int imported = 0;
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    RailwayData data = Extract(files[dice.Pick(std::size(files))]);
    std::vector<int64_t> ways, nodes;
    for (const auto& [id, way] : data.ways) ways.push_back(id);
    for (const auto& [id, at] : data.locations) nodes.push_back(id);
    std::sort(ways.begin(), ways.end());
    std::sort(nodes.begin(), nodes.end());
    for (size_t k = 1 + dice.Pick(6); k > 0; --k) {
      OsmWay& way = data.ways[ways[dice.Pick(ways.size())]];
      OsmRelation& route = data.routes[dice.Pick(data.routes.size())];
      // A node lost already stays lost.
      const auto place = data.locations.find(nodes[dice.Pick(nodes.size())]);
      OsmLocation* at =
          place == data.locations.end() ? nullptr : &place->second;
      switch (dice.Pick(8)) {
        case 0:  // moved, by metres or by degrees
          if (at == nullptr) break;
          at->lat = std::clamp(
              at->lat + dice.Uniform(-1, 1) * (dice.Pick(2) ? 1e-3 : 5), -89.9,
              89.9);
          at->lon += dice.Uniform(-1, 1) * (dice.Pick(2) ? 1e-3 : 5);
          break;
        case 1:  // pulled onto another node's place
          if (at == nullptr) break;
          for (size_t n = 1 + dice.Pick(20); n > 0; --n) {
            const auto other =
                data.locations.find(nodes[dice.Pick(nodes.size())]);
            if (other != data.locations.end()) other->second = *at;
          }
          break;
        case 2:
          data.locations.erase(nodes[dice.Pick(nodes.size())]);
          break;
        case 3:
          if (!way.nodes.empty()) {
            way.nodes.erase(
                way.nodes.begin() +
                static_cast<std::ptrdiff_t>(dice.Pick(way.nodes.size())));
          }
          break;
        case 4:
          if (!way.nodes.empty()) {
            const size_t n = dice.Pick(way.nodes.size());
            way.nodes.insert(way.nodes.begin() + static_cast<std::ptrdiff_t>(n),
                             way.nodes[n]);
          }
          break;
        case 5:
          if (!route.members.empty()) {
            route.members.erase(
                route.members.begin() +
                static_cast<std::ptrdiff_t>(dice.Pick(route.members.size())));
          }
          break;
        case 6:
          std::reverse(route.members.begin(), route.members.end());
          break;
        default: {
          OsmTags& tags =
              dice.Pick(2)
                  ? way.tags
                  : data.features[dice.Pick(data.features.size())].tags;
          tags[keys[dice.Pick(std::size(keys))]] =
              values[dice.Pick(std::size(values))];
        }
      }
    }
    RailPath path;
    ImportRequest request;
    if (dice.Pick(2) == 0) {
      const OsmRelation& route = data.routes[dice.Pick(data.routes.size())];
      path = PathOfRoute(data, route);
      request.stops = StopsOfRoute(route, path, data);
    } else {
      const std::vector<std::string> names = StationNames(data);
      NetworkFault fault;
      StationsPath between = PathBetween(
          data,
          {names[dice.Pick(names.size())], names[dice.Pick(names.size())]},
          &fault);
      if (fault.kind != NetworkFault::Kind::kNone) continue;
      request.stops = StopsBetween(between, data);
      request.stops_named = true;
      path = std::move(between.path);
    }
    std::string refused;
    const Imported i = Import(data, std::move(path), request, &refused);
    if (!refused.empty()) continue;
    ++imported;
    EXPECT_EQ(i.compiled.outcome.end, CompileOutcome::End::kComplete);
    EXPECT_EQ(Findings(i), std::vector<std::string>{});
  }
  // Most damage leaves a line to import: the test is no string of refusals.
  EXPECT_GT(imported, 50);
}

}  // namespace
}  // namespace scenario
