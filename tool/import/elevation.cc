#include "tool/import/elevation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tool/import/geodesy.h"

namespace scenario {
namespace {

constexpr int16_t kVoid = -32768;
constexpr double kCell = 50;  // metres

// The place at `metres` along the path.
OsmLocation PlaceAlong(const RailPath& path, double metres, size_t* segment) {
  while (*segment + 2 < path.points.size() &&
         path.progressive[*segment + 1] < metres) {
    ++*segment;
  }
  const size_t i = *segment;
  const double span = path.progressive[i + 1] - path.progressive[i];
  const double t =
      span > 0 ? std::clamp((metres - path.progressive[i]) / span, 0.0, 1.0)
               : 0;
  return {
      WrappedLongitude(
          path.points[i].lon +
          t * DegreesEast(path.points[i].lon, path.points[i + 1].lon)),
      path.points[i].lat + t * (path.points[i + 1].lat - path.points[i].lat)};
}

}  // namespace

std::string ElevationTiles::TileName(const OsmLocation& at) {
  const int lat = static_cast<int>(std::floor(at.lat));
  const int lon = static_cast<int>(std::floor(at.lon));
  char name[32];
  std::snprintf(name, sizeof name, "%c%02d%c%03d.hgt", lat < 0 ? 'S' : 'N',
                std::abs(lat), lon < 0 ? 'W' : 'E', std::abs(lon));
  return name;
}

ElevationTiles::Tile* ElevationTiles::TileFor(int lat, int lon) {
  const auto key = std::pair{lat, lon};
  if (const auto it = tiles_.find(key); it != tiles_.end()) {
    return it->second.file ? &it->second : nullptr;
  }
  Tile& tile = tiles_[key];
  const std::string name = TileName(
      {static_cast<double>(lon) + 0.5, static_cast<double>(lat) + 0.5});
  for (const std::string& candidate : {name, name.substr(0, 7) + ".HGT"}) {
    std::unique_ptr<RandomAccessFile> file;
    if (!files_.Open(folder_ + "/" + candidate, &file).ok()) continue;
    for (const int side : {3601, 1201}) {
      if (file->size() == static_cast<uint64_t>(side) * side * 2) {
        tile.file = std::move(file);
        tile.side = side;
        return &tile;
      }
    }
  }
  return nullptr;
}

std::optional<double> ElevationTiles::HeightAt(const OsmLocation& at) {
  const int lat = static_cast<int>(std::floor(at.lat));
  const int lon = static_cast<int>(std::floor(at.lon));
  Tile* tile = TileFor(lat, lon);
  if (tile == nullptr) return std::nullopt;
  const int last = tile->side - 1;
  // Row 0 is the tile's north edge, column 0 its west edge.
  const double row = (static_cast<double>(lat + 1) - at.lat) * last;
  const double column = (at.lon - static_cast<double>(lon)) * last;
  const int r = std::clamp(static_cast<int>(std::floor(row)), 0, last - 1);
  const int c = std::clamp(static_cast<int>(std::floor(column)), 0, last - 1);
  double h[2][2];
  for (int dr = 0; dr < 2; ++dr) {
    for (int dc = 0; dc < 2; ++dc) {
      const uint64_t offset =
          (static_cast<uint64_t>(r + dr) * tile->side + (c + dc)) * 2;
      unsigned char bytes[2];
      size_t got = 0;
      if (!tile->file->ReadAt(offset, reinterpret_cast<char*>(bytes), 2, &got)
               .ok() ||
          got != 2) {
        return std::nullopt;
      }
      const auto sample = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
      if (sample == kVoid) return std::nullopt;
      h[dr][dc] = sample;
    }
  }
  const double fr = std::clamp(row - r, 0.0, 1.0);
  const double fc = std::clamp(column - c, 0.0, 1.0);
  return (h[0][0] * (1 - fc) + h[0][1] * fc) * (1 - fr) +
         (h[1][0] * (1 - fc) + h[1][1] * fc) * fr;
}

std::vector<double> GradientsAlong(const RailPath& path, ElevationTiles& tiles,
                                   double smoothing) {
  if (path.points.size() < 2) return {};
  const auto cells = static_cast<size_t>(std::ceil(path.length() / kCell));
  // Heights at every cell boundary, then a moving average over the
  // smoothing distance.
  std::vector<std::optional<double>> raw(cells + 1);
  size_t segment = 0;
  for (size_t k = 0; k <= cells; ++k) {
    raw[k] = tiles.HeightAt(
        PlaceAlong(path, std::min(path.length(), k * kCell), &segment));
  }
  const auto half = static_cast<size_t>(std::max(0.0, smoothing / kCell / 2));
  std::vector<std::optional<double>> smooth(cells + 1);
  for (size_t k = 0; k <= cells; ++k) {
    double sum = 0;
    int count = 0;
    for (size_t j = k > half ? k - half : 0; j <= std::min(cells, k + half);
         ++j) {
      if (raw[j]) {
        sum += *raw[j];
        ++count;
      }
    }
    if (count > 0) smooth[k] = sum / count;
  }
  std::vector<double> gradients(cells, 0);
  for (size_t k = 0; k < cells; ++k) {
    if (smooth[k] && smooth[k + 1]) {
      gradients[k] = (*smooth[k + 1] - *smooth[k]) / kCell * 1000;
    }
  }
  return gradients;
}

}  // namespace scenario
