#ifndef TOOL_IMPORT_ELEVATION_H_
#define TOOL_IMPORT_ELEVATION_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "tool/import/rail_path.h"

namespace scenario {

// Heights from SRTM tiles, the `.hgt` files every elevation download
// offers: one a degree square, named for its south-west corner
// ("N47E009.hgt"), rows from north to south of big-endian 16-bit metres,
// 3601 a side at one arc-second or 1201 at three; -32768 where the survey
// has no height. Each tile is read where it is asked, never held whole.
class ElevationTiles {
 public:
  ElevationTiles(FileSystem& files, std::string folder)
      : files_(files), folder_(std::move(folder)) {}

  // The height at a place, interpolated between the four samples around
  // it; none without its tile or where a sample is missing.
  std::optional<double> HeightAt(const OsmLocation& at);

  // The name of the tile that holds a place.
  static std::string TileName(const OsmLocation& at);

 private:
  struct Tile {
    std::unique_ptr<RandomAccessFile> file;
    int side = 0;  // samples a side
  };
  Tile* TileFor(int lat, int lon);

  FileSystem& files_;
  std::string folder_;
  std::map<std::pair<int, int>, Tile> tiles_;  // a tile not found: no file
};

// The gradient along a path in per mille, one value a 50 m cell from its
// start: the heights every 50 m, averaged over `smoothing` metres around
// each, rising over each cell. Cells whose heights are missing take 0.
std::vector<double> GradientsAlong(const RailPath& path, ElevationTiles& tiles,
                                   double smoothing = 300);

}  // namespace scenario

#endif  // TOOL_IMPORT_ELEVATION_H_
