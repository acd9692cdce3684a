#include "tool/import/rail_path.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenario {
namespace {

const RailwayData& Liechtenstein() {
  static const RailwayData data = [] {
    RailwayData d;
    std::string fault;
    EXPECT_TRUE(
        ReadRailways(std::string(SCENARIO_SOURCE_DIR) +
                         "/tool/import/testdata/liechtenstein-rail.osm.pbf",
                     &d, &fault))
        << fault;
    return d;
  }();
  return data;
}

const OsmRelation& Route(int64_t id) {
  const auto& routes = Liechtenstein().routes;
  return *std::find_if(routes.begin(), routes.end(),
                       [&](const OsmRelation& r) { return r.id == id; });
}

// The stations along a path, in its order.
std::vector<std::string> StationsAlong(const RailPath& path) {
  std::vector<std::pair<double, std::string>> on;
  for (const OsmFeature& f : Liechtenstein().features) {
    const auto railway = f.tags.find("railway");
    if (railway == f.tags.end() ||
        (railway->second != "station" && railway->second != "halt")) {
      continue;
    }
    const auto at = Project(path, f.at);
    if (at && at->off < 100)
      on.emplace_back(at->progressive, f.tags.at("name"));
  }
  std::sort(on.begin(), on.end());
  std::vector<std::string> names;
  for (const auto& [p, name] : on) names.push_back(name);
  return names;
}

// The two directions of one line (one relation lists its ways against its
// stops): the same stations in opposite order, over the same length; the
// ways cut at the borders told as missing.
TEST(RailPathTest, BothDirectionsOfALineGiveItsStationsInTurn) {
  const RailPath to_feldkirch = PathOfRoute(Liechtenstein(), Route(3949668));
  const RailPath to_buchs = PathOfRoute(Liechtenstein(), Route(3949667));
  const std::vector<std::string> one = StationsAlong(to_feldkirch);
  std::vector<std::string> other = StationsAlong(to_buchs);
  ASSERT_GE(one.size(), 4u);
  std::reverse(other.begin(), other.end());
  EXPECT_EQ(one, other);
  EXPECT_NEAR(to_feldkirch.length(), to_buchs.length(), 1);
  EXPECT_GT(to_feldkirch.length(), 8000);
  EXPECT_LT(to_feldkirch.length(), 14000);
  const auto missing =
      std::count_if(to_buchs.gaps.begin(), to_buchs.gaps.end(),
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
  EXPECT_LT(cut.length(), whole.length() + 1);
}

}  // namespace
}  // namespace scenario
