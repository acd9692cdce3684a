#ifndef TOOL_IMPORT_RAIL_PATH_H_
#define TOOL_IMPORT_RAIL_PATH_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tool/import/osm_data.h"

namespace scenario {

// A line along the track, its places in order with their progressives
// (metres from the first, along the ellipsoid), and where it breaks.
struct RailPath {
  std::vector<int64_t> nodes;
  std::vector<OsmLocation> points;
  std::vector<double> progressive;
  // The way each segment, from point i to i + 1, runs along, and whether
  // in the way's own direction; 0 across a gap.
  struct Segment {
    int64_t way = 0;
    bool forward = true;
  };
  std::vector<Segment> segments;
  struct Gap {
    double at = 0;         // progressive where the track breaks off
    double length = 0;     // straight across to where it goes on
    int64_t way = 0;       // the way missing, or the one not joining on
    bool missing = false;  // not in the file at all
  };
  std::vector<Gap> gaps;
  double length() const { return progressive.empty() ? 0 : progressive.back(); }
};

// The path of a route relation: its ways joined in their order, each
// turned to go on from the one before (its platforms passed over), the
// whole turned where the relation lists its ways against its stops. A
// way the file lacks, or one that does not join on, is a gap, bridged
// straight.
RailPath PathOfRoute(const RailwayData& data, const OsmRelation& route);

// The speed limits along a path from its ways' `maxspeed` (its
// `:forward` or `:backward` for the way's direction as travelled), in
// km/h, each from the progressive where it begins; "none" and values
// that are no speed are passed over, mph taken as such.
struct SpeedChange {
  double at = 0;
  double kmh = 0;
};
std::vector<SpeedChange> SpeedsAlong(const RailPath& path,
                                     const RailwayData& data);

// A `maxspeed` value in km/h; none for what is no number of a speed.
std::optional<double> SpeedOf(std::string_view maxspeed);

// The stations along a path, in its order, each named once: from its stop
// positions where one stands on the path's own track, else from the
// nearest of its station, halt, stop or stop-position nodes, its area or a
// platform of its name within `reach` metres of the track (a station's
// stop on the other track of a double line is still the station).
struct StationOnPath {
  std::string name;
  double progressive = 0;
  double off = 0;  // metres from the track of the node it was placed by
  int64_t node = 0;
};
std::vector<StationOnPath> StationsAlong(const RailPath& path,
                                         const RailwayData& data,
                                         double reach = 300);

// What stands on the path's own track: its signals that face the
// direction travelled (`railway:signal:direction` forward or backward of
// the way as travelled; one without it faces both), its level crossings
// and its milestones, each at its progressive, in order.
struct TrackObject {
  double progressive = 0;
  const OsmFeature* feature = nullptr;
};
std::vector<TrackObject> ObjectsAlong(const RailPath& path,
                                      const RailwayData& data);

// The kilometre posts of the path's line that stand on another of its
// tracks, the other of a double line: milestones within `reach` metres of
// the path on a rail way of the same `ref` as the path's way beside them.
// A post of a parallel line, of another `ref`, is not one of them.
std::vector<TrackObject> PostsBeside(const RailPath& path,
                                     const RailwayData& data,
                                     double reach = 30);

// Where a route relation's trains stop along its path: its stop members
// (a stop position, or a platform node), each projected onto the path.
std::vector<double> StopsOfRoute(const OsmRelation& route, const RailPath& path,
                                 const RailwayData& data);

// Where a place falls along the path: the progressive of the nearest point
// on it, and how far off it lies (metres), if the path has a segment.
struct OnPath {
  double progressive = 0;
  double off = 0;
};
std::optional<OnPath> Project(const RailPath& path, const OsmLocation& at);

}  // namespace scenario

#endif  // TOOL_IMPORT_RAIL_PATH_H_
