#ifndef TOOL_IMPORT_RAIL_NETWORK_H_
#define TOOL_IMPORT_RAIL_NETWORK_H_

#include <string>
#include <vector>

#include "tool/import/osm_data.h"
#include "tool/import/rail_path.h"

namespace scenario {

// The path a train takes between stations named, through each of the
// middle ones in order: the shortest over the rail ways as a train can
// run them (never turning back at a switch), where sidings, yards, spurs
// and crossovers count a thousand times their length, so that they are
// taken only where nothing else joins, and a double line is followed on
// one track. A station is found by its name on a station, halt, stop or
// stop-position node, and joined to the track at its nodes on the track,
// else at the nodes within 150 m of it (else the nearest within 1 km).
struct NetworkFault {
  enum class Kind { kNone, kNoStation, kNoPath, kOnePlace } kind = Kind::kNone;
  std::string from, to;  // the station not found in `from`; or the two
                         // the path does not join, or that share a node
};
// The path runs on along its track up to a kilometre past either end,
// for the line before the first station and after the last; `first` and
// `last` are its progressives where the named stations' track begins and
// ends.
struct StationsPath {
  RailPath path;
  double first = 0, last = 0;
};
StationsPath PathBetween(const RailwayData& data,
                         const std::vector<std::string>& stations,
                         NetworkFault* fault);

// Where a train between the named stations stops: at every station from
// the first to the last (one within 300 m of their track counts).
std::vector<double> StopsBetween(const StationsPath& between,
                                 const RailwayData& data);

// The names a station can be found by: those of the stations, halts,
// stops and stop positions the file maps, each once, in order.
std::vector<std::string> StationNames(const RailwayData& data);

}  // namespace scenario

#endif  // TOOL_IMPORT_RAIL_NETWORK_H_
