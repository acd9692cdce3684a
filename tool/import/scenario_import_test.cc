#include "tool/import/scenario_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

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
    std::string fault;
    EXPECT_TRUE(ReadRailways(
        std::string(SCENARIO_SOURCE_DIR) + "/tool/import/testdata/" + name,
        &it->second, &fault))
        << fault;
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

Imported Import(const RailwayData& data, RailPath path,
                ImportRequest request = {}) {
  Imported i{std::move(path), {}, {}, {}, {}};
  request.identity = {"Linea", "1"};
  request.source = "test.osm.pbf";
  request.language = Language::kEnglish;
  std::string fault;
  EXPECT_TRUE(ImportScenario(i.path, data, request, &i.result, &fault))
      << fault;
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

}  // namespace
}  // namespace scenario
