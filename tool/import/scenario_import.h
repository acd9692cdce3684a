#ifndef TOOL_IMPORT_SCENARIO_IMPORT_H_
#define TOOL_IMPORT_SCENARIO_IMPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "messages/messages.h"
#include "model/train_run.h"
#include "tool/import/elevation.h"
#include "tool/import/osm_data.h"
#include "tool/import/rail_path.h"

namespace scenario {

// What a line read from OpenStreetMap is made into, and from where.
struct ImportRequest {
  Identity identity;
  std::string source;  // the file, named in the attribution
  std::string origin;  // the relation or the stations, as the user chose
  // Where trains stop, as progressives along the path; a station within
  // 300 m of one stops, the others are passed. Empty: every station stops.
  std::vector<double> stops;
  bool every_station_stops = false;
  // The stops are the stations the user named: where they fall on fewer
  // than two stations, nothing is guessed.
  bool stops_named = false;
  ElevationTiles* elevation = nullptr;  // none: a level line
  // The train the times are run with, beside the train text's own; none:
  // the train text's alone.
  const Stock* stock = nullptr;
  int64_t start = 8 * 3600;  // the clock, seconds since midnight
  Language language = Language::kItalian;
};

// Something of the data the texts do not hold, or hold other than mapped:
// what, where along the route, and why, in the language asked.
struct ImportNote {
  std::string what;
  double progressive = 0;
  std::string why;
};

struct ImportedStation {
  std::string name;  // as written, in UTF-8 of what Windows-1252 holds
  int64_t progressive = 0;
  int64_t type = 0;
  int64_t zone = 0;
  bool stops = false;
};

struct ImportResult {
  std::vector<std::string> route_lines;  // UTF-8, each a line of the text
  std::vector<std::string> train_lines;
  int64_t length = 0;
  std::vector<ImportedStation> stations;
  size_t curves = 0, gradients = 0, signals = 0, speed_boards = 0,
         signboards = 0, mountains = 0, references = 0;
  std::vector<ImportNote> dropped;  // left out, each with its reason
  std::vector<ImportNote> guessed;  // written, but not as mapped
  bool timed = false;               // station times from the runs
};

// The two texts of a line along `path`: stations, speeds and their
// boards, curves, gradients, kilometric references, signals, level
// crossings, tunnels and bridges from what the data maps along it, each
// object in a cell of its own, and times a train keeps. False with
// `fault` where the path holds fewer than two stations.
bool ImportScenario(const RailPath& path, const RailwayData& data,
                    const ImportRequest& request, ImportResult* result,
                    std::string* fault);

// The bytes of a text's lines as the files hold them.
std::string TextOf(const std::vector<std::string>& lines);

}  // namespace scenario

#endif  // TOOL_IMPORT_SCENARIO_IMPORT_H_
