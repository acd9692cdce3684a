#include "tool/import/osm_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <osmium/builder/attr.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/writer.hpp>
#include <vector>

#include "base/temporary_folder_for_test.h"

namespace scenario {
namespace {

const std::string kFolder =
    std::string(SCENARIO_SOURCE_DIR) + "/tool/import/testdata/";

// The railways of a real extract (the Feldkirch-Buchs line through
// Liechtenstein), the same from PBF and from XML: its train routes, the
// rails with every node placed, and its stations.
TEST(OsmDataTest, TheRailwaysOfAnExtractInEitherFormat) {
  RailwayData pbf, xml;
  OsmFault fault;
  std::vector<int> passes;
  ASSERT_TRUE(ReadRailways(kFolder + "liechtenstein-rail.osm.pbf", &pbf, &fault,
                           [&](int pass, double share) {
                             EXPECT_GE(share, 0);
                             EXPECT_LE(share, 1);
                             if (passes.empty() || passes.back() != pass) {
                               passes.push_back(pass);
                             }
                           }))
      << fault.text;
  ASSERT_TRUE(ReadRailways(kFolder + "liechtenstein-rail.osm", &xml, &fault))
      << fault.text;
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
  OsmFault fault;
  EXPECT_FALSE(ReadRailways(kFolder + "README.md.osm.pbf", &data, &fault));
  EXPECT_EQ(fault.kind, OsmFault::Kind::kUnreadable);
  EXPECT_FALSE(ReadRailways(kFolder + "README.md", &data, &fault));
  EXPECT_EQ(fault.kind, OsmFault::Kind::kUnreadable);
}

// Files made to hurt are refused at each bound, their memory never taken:
// a way of more nodes, a route of more members, an XML element longer,
// plain or gzipped, than any honest file has; and a file written
// otherwise just within the bounds is read.
TEST(OsmDataTest, HostileFilesAreRefusedAtEachBound) {
  using namespace osmium::builder::attr;  // NOLINT: the builders' own idiom
  TemporaryFolder folder("osm_data_test");
  const auto pbf = [&](const std::string& name, size_t nodes, size_t members,
                       int ways = 1) {
    const std::string path = folder / name;
    osmium::memory::Buffer buffer{1 << 20,
                                  osmium::memory::Buffer::auto_grow::yes};
    std::vector<osmium::object_id_type> refs(nodes);
    std::iota(refs.begin(), refs.end(), 1);
    osmium::builder::add_node(buffer, _id(1), _location(9.5, 47.2));
    for (int way = 0; way < ways; ++way) {
      osmium::builder::add_way(buffer, _id(7 + way), _nodes(refs),
                               _tag("railway", "rail"));
    }
    std::vector<member_type> list(members, member_type('w', 7));
    osmium::builder::add_relation(buffer, _id(70), _members(list),
                                  _tag("type", "route"),
                                  _tag("route", "train"));
    osmium::io::Writer writer{path, osmium::io::overwrite::allow};
    writer(std::move(buffer));
    writer.close();
    return path;
  };
  const auto xml = [&](const std::string& name, size_t value_size) {
    const std::string text =
        "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6'>\n"
        " <node id='1' lat='47.2' lon='9.5'>\n  <tag k='name' v='" +
        std::string(value_size, 'x') + "'/>\n </node>\n</osm>\n";
    const std::string path = folder / name;
    if (name.ends_with(".gz")) {
      gzFile out = gzopen(path.c_str(), "wb");
      gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
      gzclose(out);
    } else {
      std::ofstream(path, std::ios::binary) << text;
    }
    return path;
  };
  struct Case {
    std::string path;
    OsmFault::Kind kind;
  } cases[] = {
      {pbf("long-way.osm.pbf", kMostWayNodes + 1, 1),
       OsmFault::Kind::kWayNodes},
      {pbf("many-members.osm.pbf", 2, kMostRouteMembers + 1),
       OsmFault::Kind::kMembers},
      {pbf("within.osm.pbf", kMostWayNodes, kMostRouteMembers),
       OsmFault::Kind::kNone},
      // Found before the reader inflates the block: a block of millions of
      // references in kilobytes, by one way or by many within their bound.
      {pbf("longest-way.osm.pbf", 3'000'000, 1), OsmFault::Kind::kWayNodes},
      {pbf("full-block.osm.pbf", kMostWayNodes, 1, 25),
       OsmFault::Kind::kBlockParts},
      {xml("long-value.osm", kLongestXmlElement), OsmFault::Kind::kLongElement},
      {xml("long-value.osm.gz", 16 << 20), OsmFault::Kind::kLongElement},
      {xml("within.osm.gz", 255), OsmFault::Kind::kNone},
  };
  for (const Case& c : cases) {
    RailwayData data;
    OsmFault fault;
    EXPECT_EQ(ReadRailways(c.path, &data, &fault),
              c.kind == OsmFault::Kind::kNone)
        << c.path << ": " << fault.text;
    EXPECT_EQ(fault.kind, c.kind) << c.path << ": " << fault.text;
    const bool names_an_object = c.kind == OsmFault::Kind::kWayNodes ||
                                 c.kind == OsmFault::Kind::kMembers;
    EXPECT_EQ(fault.id, names_an_object
                            ? (c.kind == OsmFault::Kind::kMembers ? 70 : 7)
                            : 0)
        << c.path;
  }
}

}  // namespace
}  // namespace scenario
