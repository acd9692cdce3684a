#include "tool/import/rail_path.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenario {
namespace {

const RailwayData& Liechtenstein() {
  static const RailwayData data = [] {
    RailwayData d;
    OsmFault fault;
    EXPECT_TRUE(
        ReadRailways(std::string(SCENARIO_SOURCE_DIR) +
                         "/tool/import/testdata/liechtenstein-rail.osm.pbf",
                     &d, &fault))
        << fault.text;
    return d;
  }();
  return data;
}

const OsmRelation& Route(int64_t id) {
  const auto& routes = Liechtenstein().routes;
  return *std::find_if(routes.begin(), routes.end(),
                       [&](const OsmRelation& r) { return r.id == id; });
}

std::vector<std::string> NamesAlong(const RailPath& path) {
  std::vector<std::string> names;
  for (const StationOnPath& s : StationsAlong(path, Liechtenstein())) {
    names.push_back(s.name);
  }
  return names;
}

// The two directions of one line (one relation lists its ways against its
// stops): the same stations in opposite order, over the same length; the
// ways cut at the borders told as missing.
TEST(RailPathTest, BothDirectionsOfALineGiveItsStationsInTurn) {
  const RailPath from_feldkirch = PathOfRoute(Liechtenstein(), Route(3949668));
  const RailPath from_buchs = PathOfRoute(Liechtenstein(), Route(3949667));
  const std::vector<std::string> one = NamesAlong(from_feldkirch);
  std::vector<std::string> other = NamesAlong(from_buchs);
  // Each station once, placed on the track where its stop is.
  EXPECT_EQ(one, (std::vector<std::string>{"Schaanwald", "Nendeln",
                                           "Forst Hilti", "Schaan-Vaduz"}));
  std::reverse(other.begin(), other.end());
  EXPECT_EQ(one, other);
  EXPECT_NEAR(from_feldkirch.length(), from_buchs.length(), 1);
  EXPECT_GT(from_feldkirch.length(), 8000);
  EXPECT_LT(from_feldkirch.length(), 14000);
  const auto missing =
      std::count_if(from_buchs.gaps.begin(), from_buchs.gaps.end(),
                    [](const RailPath::Gap& g) { return g.missing; });
  EXPECT_GT(missing, 0);
}

// A way taken out of the middle: the path bridges it, saying where and how
// long.
TEST(RailPathTest, APathAcrossAGap) {
  RailwayData data = Liechtenstein();
  const OsmRelation& route = Route(3949668);
  const RailPath whole = PathOfRoute(data, route);
  // The rail way in the middle of those the file holds goes.
  std::vector<int64_t> held;
  for (const OsmMember& m : route.members) {
    const auto way = data.ways.find(m.ref);
    if (m.type == 'w' && way != data.ways.end() && IsRail(way->second.tags)) {
      held.push_back(m.ref);
    }
  }
  ASSERT_GE(held.size(), 3u);
  const int64_t middle = held[held.size() / 2];
  data.ways.erase(middle);
  const RailPath cut = PathOfRoute(data, route);
  const auto gap = std::find_if(
      cut.gaps.begin(), cut.gaps.end(),
      [&](const RailPath::Gap& g) { return g.way == middle && g.missing; });
  EXPECT_NE(gap, cut.gaps.end());
  const auto bridged = std::find_if(
      cut.gaps.begin(), cut.gaps.end(),
      [](const RailPath::Gap& g) { return !g.missing && g.length > 0; });
  ASSERT_NE(bridged, cut.gaps.end());
  EXPECT_GT(bridged->at, 0);
  // The missing way is told where the bridge over it begins.
  EXPECT_NEAR(gap->at, bridged->at, 1);
  EXPECT_LT(cut.length(), whole.length() + 1);
}

TEST(RailPathTest, MaxspeedValues) {
  const struct {
    const char* text;
    std::optional<double> kmh;
  } cases[] = {
      {"80", 80},          {"120 km/h", 120},       {"100kmh", 100},
      {"50 mph", 80.4672}, {"none", std::nullopt},  {"signals", std::nullopt},
      {"", std::nullopt},  {"80;60", std::nullopt}, {"99999", std::nullopt}};
  for (const auto& c : cases) {
    const std::optional<double> kmh = SpeedOf(c.text);
    ASSERT_EQ(kmh.has_value(), c.kmh.has_value()) << c.text;
    if (kmh) {
      EXPECT_NEAR(*kmh, *c.kmh, 1e-9) << c.text;
    }
  }
}

// The speeds of a real line from its ways, the same both ways along it.
TEST(RailPathTest, SpeedsAlongALine) {
  const RailPath there = PathOfRoute(Liechtenstein(), Route(3949668));
  const RailPath back = PathOfRoute(Liechtenstein(), Route(3949667));
  const std::vector<SpeedChange> a = SpeedsAlong(there, Liechtenstein());
  const std::vector<SpeedChange> b = SpeedsAlong(back, Liechtenstein());
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_GT(a[i].kmh, 0);
    EXPECT_LE(a[i].kmh, 200);
    EXPECT_EQ(a[i].kmh, b[b.size() - 1 - i].kmh);
  }
  EXPECT_EQ(there.segments.size() + 1, there.points.size());
}

// A signal facing each way on a drawn track of three ways: only the one
// facing the direction travelled stands along the path; a level crossing
// and a milestone stand whatever the direction.
TEST(RailPathTest, ObjectsFacingTheDirectionTravelled) {
  RailwayData data;
  for (int64_t n = 1; n <= 5; ++n) {
    data.locations[n] = {9 + 0.001 * static_cast<double>(n), 47};
  }
  data.ways[10] = {10, {{"railway", "rail"}}, {1, 2, 3}};
  data.ways[11] = {11, {{"railway", "rail"}}, {5, 4, 3}};  // drawn backwards
  data.features = {
      {2,
       data.locations[2],
       {{"railway", "signal"}, {"railway:signal:direction", "forward"}}},
      {3,
       data.locations[3],
       {{"railway", "signal"}, {"railway:signal:direction", "backward"}}},
      {4,
       data.locations[4],
       {{"railway", "signal"}, {"railway:signal:direction", "backward"}}},
      {5, data.locations[5], {{"railway", "level_crossing"}}},
  };
  OsmRelation route{1,
                    {{"type", "route"}, {"route", "train"}},
                    {{'w', 10, ""}, {'w', 11, ""}}};
  const RailPath path = PathOfRoute(data, route);
  ASSERT_EQ(path.nodes, (std::vector<int64_t>{1, 2, 3, 4, 5}));
  std::vector<int64_t> along;
  for (const TrackObject& o : ObjectsAlong(path, data)) {
    along.push_back(o.feature->id);
  }
  // Node 2 faces the way's own direction, travelled forward; node 4 faces
  // way 11's backward, which is the direction travelled; node 3 stands on
  // way 10's end, travelled forward, facing backward.
  EXPECT_EQ(along, (std::vector<int64_t>{2, 4, 5}));
}

// A double line and a parallel one: the posts on the line's other track
// (same `ref`, 10 m off) are the line's; those of the parallel line
// (another `ref`, 20 m off) are not, nor what stands farther than 30 m.
TEST(RailPathTest, PostsOfTheLineOnItsOtherTrack) {
  RailwayData data;
  // Three tracks eastwards at 47 N, 10 and 20 m apart (9e-5 degrees of
  // latitude is 10 m); a fourth of the line's, 50 m off.
  const double offsets[] = {0, 9e-5, 18e-5, 45e-5};
  const char* refs[] = {"4000", "4000", "5000", "4000"};
  for (int64_t t = 0; t < 4; ++t) {
    OsmWay way{100 + t, {{"railway", "rail"}, {"ref", refs[t]}}, {}};
    for (int64_t n = 0; n <= 10; ++n) {
      const int64_t id = t * 100 + n + 1;
      data.locations[id] = {9 + 0.001 * static_cast<double>(n),
                            47 + offsets[t]};
      way.nodes.push_back(id);
    }
    data.ways[100 + t] = way;
  }
  for (const int64_t post : {105, 205, 305}) {
    data.features.push_back(
        {post,
         data.locations[post],
         {{"railway", "milestone"}, {"railway:position", "1.0"}}});
  }
  const OsmRelation route{1, {}, {{'w', 100, ""}}};
  const RailPath path = PathOfRoute(data, route);
  const std::vector<TrackObject> beside = PostsBeside(path, data);
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(beside[0].feature->id, 105);
  EXPECT_NEAR(beside[0].progressive, path.progressive[4], 1);
}

}  // namespace
}  // namespace scenario
