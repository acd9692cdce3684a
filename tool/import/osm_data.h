#ifndef TOOL_IMPORT_OSM_DATA_H_
#define TOOL_IMPORT_OSM_DATA_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace scenario {

// What an OpenStreetMap file holds of its railways, and no more: a country
// file's memory grows with its railway data, not with the file.
using OsmTags = std::map<std::string, std::string, std::less<>>;

struct OsmMember {
  char type;  // 'n', 'w' or 'r'
  int64_t ref;
  std::string role;
};

struct OsmRelation {
  int64_t id = 0;
  OsmTags tags;
  std::vector<OsmMember> members;
};

struct OsmWay {
  int64_t id = 0;
  OsmTags tags;
  std::vector<int64_t> nodes;
};

struct OsmLocation {
  double lon = 0, lat = 0;  // degrees, WGS 84
};

// A node whose tags say what stands on the line: a station, halt or stop,
// a stop position, a signal, a level crossing, a milestone; or a station
// mapped as an area, or a platform of a name, at the middle of its
// outline, under its way's id negated.
struct OsmFeature {
  int64_t id = 0;
  OsmLocation at;
  OsmTags tags;
};

struct RailwayData {
  // Route relations of trains and of railway lines.
  std::vector<OsmRelation> routes;
  // Rail ways, and every way a route relation names.
  std::unordered_map<int64_t, OsmWay> ways;
  // The locations of those ways' nodes alone.
  std::unordered_map<int64_t, OsmLocation> locations;
  std::vector<OsmFeature> features;
};

// Why a file was not read: the reader's own fault, quoted as it words it,
// or a bound an honest file keeps and this one passes (at the object
// `id`, the bound `most`).
struct OsmFault {
  enum class Kind {
    kNone,
    kUnreadable,   // `text`: the reader's words
    kNotAFile,     // a pipe, a device or a folder
    kWayNodes,     // a way of more than `most` nodes
    kMembers,      // a route relation of more than `most` members
    kLongElement,  // more than `most` bytes of XML in one element
    kBlockParts,   // a PBF block of more than `most` nodes, tags, node
                   // references and members
  };
  Kind kind = Kind::kNone;
  std::string text;
  int64_t id = 0;
  size_t most = 0;
};

// The bounds of one object, well past what OpenStreetMap's own database
// lets a mapper save (2,000 nodes a way, 32,000 members a relation, 255
// characters a value): a file past them was made to hurt, and is refused
// before it takes the memory it claims.
inline constexpr size_t kMostWayNodes = 100000;
inline constexpr size_t kMostRouteMembers = 100000;
inline constexpr size_t kLongestXmlElement = size_t{64} << 10;

// Reads the railways of an .osm.pbf, .osm or .osm.gz file in three passes,
// the relations, the ways they and the rails need, then only the nodes
// those ways name. `progress` is told the share of the file read, 0 to 1,
// in each pass. False with `fault` where the file is not a regular file,
// cannot be read as OpenStreetMap data, or passes a bound.
bool ReadRailways(
    const std::string& path, RailwayData* data, OsmFault* fault,
    const std::function<void(int pass, double share)>& progress = {});

// Whether a way is one the trains run on: `railway=rail`, of any service.
bool IsRail(const OsmTags& tags);

}  // namespace scenario

#endif  // TOOL_IMPORT_OSM_DATA_H_
