#include "tool/import/elevation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/memory_file_system.h"
#include "tool/import/geodesy.h"

namespace scenario {
namespace {

// A tile whose heights rise eastward by a metre a sample: `side` samples a
// side, big-endian, one sample left without a height.
std::string RisingEast(int side) {
  std::string row(static_cast<size_t>(side) * 2, '\0');
  for (int c = 0; c < side; ++c) {
    row[2 * static_cast<size_t>(c)] = static_cast<char>((400 + c) >> 8);
    row[2 * static_cast<size_t>(c) + 1] = static_cast<char>((400 + c) & 0xFF);
  }
  std::string tile;
  tile.reserve(row.size() * static_cast<size_t>(side));
  for (int r = 0; r < side; ++r) tile += row;
  tile[(7 * static_cast<size_t>(side) + 7) * 2] = '\x80';  // -32768
  tile[(7 * static_cast<size_t>(side) + 7) * 2 + 1] = '\0';
  return tile;
}

// A path due east at 47.5° N, its points 10 m apart.
RailPath East(double from_lon, double metres) {
  RailPath path;
  const double per_degree = 111320 * std::cos(47.5 * std::numbers::pi / 180);
  for (double m = 0; m <= metres; m += 10) {
    path.points.push_back({from_lon + m / per_degree, 47.5});
    path.progressive.push_back(
        path.points.size() == 1
            ? 0
            : path.progressive.back() +
                  EllipsoidalDistance(path.points[path.points.size() - 2],
                                      path.points.back()));
  }
  return path;
}

// One arc-second tiles and three: a known slope comes back as its per
// mille along the line; no tile, no height; a void sample, none there.
TEST(ElevationTest, AKnownSlopeGivesItsGradient) {
  for (const int side : {1201, 3601}) {
    MemoryFileSystem files;
    files.files["tiles/N47E009.hgt"] = RisingEast(side);
    ElevationTiles tiles(files, "tiles");
    EXPECT_EQ(ElevationTiles::TileName({9.2, 47.5}), "N47E009.hgt");
    EXPECT_EQ(ElevationTiles::TileName({-0.5, -33.2}), "S34W001.hgt");
    // A sample's step east, in metres, along the path's own ellipsoid.
    const RailPath path = East(9.2, 3000);
    const double sample =
        EllipsoidalDistance({9.2, 47.5}, {9.2 + 1.0 / (side - 1), 47.5});
    const std::vector<double> g = GradientsAlong(path, tiles);
    ASSERT_GE(g.size(), 60u);
    for (size_t k = 10; k < 50; ++k) {
      EXPECT_NEAR(g[k], 1000 / sample, 0.01 * 1000 / sample)
          << side << " " << k;
    }
    EXPECT_FALSE(tiles.HeightAt({10.5, 47.5}));  // no tile there
    EXPECT_FALSE(tiles.HeightAt({9 + 7.0 / (side - 1), 48 - 7.0 / (side - 1)}));
    EXPECT_NEAR(*tiles.HeightAt({9.0, 48 - 100.0 / (side - 1)}), 400, 1e-9);
  }
}

}  // namespace
}  // namespace scenario
