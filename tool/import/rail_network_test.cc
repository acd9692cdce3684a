#include "tool/import/rail_network.h"

#include <gtest/gtest.h>

#include <set>

namespace scenario {
namespace {

// Metres east and north of 47 N 9 E, as a place.
OsmLocation At(double east, double north) {
  return {9 + east / 75900, 47 + north / 111195};
}

// A double line eastwards of 5 km, its tracks 4 m apart, nodes every
// 50 m, with a crossover each way every kilometre; `first` and `second`
// the node ids of each track's node at metre 50 k.
struct DoubleLine {
  RailwayData data;
  static int64_t First(int k) { return 1000 + k; }
  static int64_t Second(int k) { return 2000 + k; }
  DoubleLine() {
    OsmWay one{1, {{"railway", "rail"}}, {}};
    OsmWay two{2, {{"railway", "rail"}}, {}};
    for (int k = 0; k <= 100; ++k) {
      data.locations[First(k)] = At(50.0 * k, 0);
      data.locations[Second(k)] = At(50.0 * k, 4);
      one.nodes.push_back(First(k));
      two.nodes.push_back(Second(k));
    }
    data.ways[1] = one;
    data.ways[2] = two;
    for (int km = 1; km <= 4; ++km) {
      const int k = 20 * km;
      data.ways[10 + km] = {10 + km,
                            {{"railway", "rail"}, {"service", "crossover"}},
                            {First(k), Second(k + 1)}};
      data.ways[20 + km] = {20 + km,
                            {{"railway", "rail"}, {"service", "crossover"}},
                            {Second(k + 4), First(k + 5)}};
    }
  }
  void Station(int64_t node, const std::string& name) {
    data.features.push_back(
        {node,
         data.locations[node],
         {{"public_transport", "stop_position"}, {"name", name}}});
  }
};

std::set<int64_t> WaysOf(const RailPath& path) {
  std::set<int64_t> ways;
  for (const RailPath::Segment& s : path.segments) ways.insert(s.way);
  return ways;
}

// Between two stations on one track: that track alone, never a zigzag
// over the crossovers, and on past either end.
TEST(RailNetworkTest, ADoubleLineIsFollowedOnOneTrack) {
  DoubleLine line;
  line.Station(DoubleLine::First(10), "Ovest");
  line.Station(DoubleLine::First(90), "Est");
  NetworkFault fault;
  const StationsPath found = PathBetween(line.data, {"Ovest", "Est"}, &fault);
  ASSERT_EQ(fault.kind, NetworkFault::Kind::kNone);
  EXPECT_EQ(WaysOf(found.path), std::set<int64_t>{1});
  // Within the flat metres the test places its nodes by.
  EXPECT_NEAR(found.last - found.first, 4000, 20);
  EXPECT_NEAR(found.path.length(), 5000, 25);
}

// A station whose stop stands on the other track at the far end: one
// crossover, the one nearest that end, taken as nothing else joins.
TEST(RailNetworkTest, ACrossoverOnlyWhereNothingElseJoins) {
  DoubleLine line;
  line.Station(DoubleLine::First(10), "Ovest");
  line.Station(DoubleLine::Second(90), "Est");
  NetworkFault fault;
  const StationsPath found = PathBetween(line.data, {"Ovest", "Est"}, &fault);
  ASSERT_EQ(fault.kind, NetworkFault::Kind::kNone);
  const std::set<int64_t> ways = WaysOf(found.path);
  EXPECT_EQ(ways.count(1) + ways.count(2), 2u);
  EXPECT_EQ(ways.size(), 3u);  // both tracks and one crossover
}

// Two branches leaving a junction to the same side: a train cannot go
// from one to the other without turning back, so no path joins them.
TEST(RailNetworkTest, NoTurningBackAtASwitch) {
  RailwayData data;
  for (int k = 0; k <= 20; ++k) {
    data.locations[100 + k] = At(50.0 * k, 0);
    data.locations[200 + k] = At(50.0 * k, 20.0 * k);
  }
  OsmWay main{1, {{"railway", "rail"}}, {}};
  OsmWay branch{2, {{"railway", "rail"}}, {100}};
  for (int k = 0; k <= 20; ++k) main.nodes.push_back(100 + k);
  for (int k = 1; k <= 20; ++k) branch.nodes.push_back(200 + k);
  data.ways[1] = main;
  data.ways[2] = branch;
  for (const auto& [node, name] :
       {std::pair{int64_t{120}, "Uno"}, std::pair{int64_t{220}, "Due"}}) {
    data.features.push_back(
        {node,
         data.locations[node],
         {{"public_transport", "stop_position"}, {"name", name}}});
  }
  NetworkFault fault;
  PathBetween(data, {"Uno", "Due"}, &fault);
  EXPECT_EQ(fault.kind, NetworkFault::Kind::kNoPath);
  EXPECT_EQ(fault.from, "Uno");
  EXPECT_EQ(fault.to, "Due");
}

}  // namespace
}  // namespace scenario
