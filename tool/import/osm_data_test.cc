#include "tool/import/osm_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenario {
namespace {

const std::string kFolder =
    std::string(SCENARIO_SOURCE_DIR) + "/tool/import/testdata/";

// The railways of a real extract (the Feldkirch-Buchs line through
// Liechtenstein), the same from PBF and from XML: its train routes, the
// rails with every node placed, and its stations.
TEST(OsmDataTest, TheRailwaysOfAnExtractInEitherFormat) {
  RailwayData pbf, xml;
  std::string fault;
  std::vector<int> passes;
  ASSERT_TRUE(ReadRailways(kFolder + "liechtenstein-rail.osm.pbf", &pbf, &fault,
                           [&](int pass, double share) {
                             EXPECT_GE(share, 0);
                             EXPECT_LE(share, 1);
                             if (passes.empty() || passes.back() != pass) {
                               passes.push_back(pass);
                             }
                           }))
      << fault;
  ASSERT_TRUE(ReadRailways(kFolder + "liechtenstein-rail.osm", &xml, &fault))
      << fault;
  EXPECT_EQ(passes, (std::vector<int>{1, 2, 3}));
  for (const RailwayData* data : {&pbf, &xml}) {
    const auto route =
        std::find_if(data->routes.begin(), data->routes.end(),
                     [](const OsmRelation& r) { return r.id == 3949667; });
    ASSERT_NE(route, data->routes.end());
    EXPECT_EQ(route->tags.at("route"), "train");
    EXPECT_EQ(route->members.size(), 75u);
    size_t rails = 0;
    size_t placed = 0, named = 0;
    for (const auto& [id, way] : data->ways) {
      rails += IsRail(way.tags);
      named += way.nodes.size();
      for (int64_t node : way.nodes) placed += data->locations.count(node);
    }
    // A way cut at the border keeps nodes of no place; most have one.
    EXPECT_GT(placed, named / 2);
    EXPECT_GE(rails, 31u);
    std::vector<std::string> stations;
    for (const OsmFeature& f : data->features) {
      const auto railway = f.tags.find("railway");
      if (railway != f.tags.end() &&
          (railway->second == "station" || railway->second == "halt")) {
        stations.push_back(f.tags.at("name"));
      }
    }
    std::sort(stations.begin(), stations.end());
    EXPECT_NE(std::find(stations.begin(), stations.end(), "Nendeln"),
              stations.end());
    EXPECT_NE(std::find(stations.begin(), stations.end(), "Schaan-Vaduz"),
              stations.end());
  }
  EXPECT_EQ(pbf.routes.size(), xml.routes.size());
  EXPECT_EQ(pbf.ways.size(), xml.ways.size());
  EXPECT_EQ(pbf.locations.size(), xml.locations.size());
  EXPECT_EQ(pbf.features.size(), xml.features.size());
}

TEST(OsmDataTest, AFileThatIsNoOpenStreetMapDataIsToldSo) {
  RailwayData data;
  std::string fault;
  EXPECT_FALSE(ReadRailways(kFolder + "README.md.osm.pbf", &data, &fault));
  EXPECT_FALSE(fault.empty());
  EXPECT_FALSE(ReadRailways(kFolder + "README.md", &data, &fault));
  EXPECT_FALSE(fault.empty());
}

}  // namespace
}  // namespace scenario
