#include "tool/import/geodesy.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

OsmLocation Dms(int lat_d, int lat_m, double lat_s, int lon_d, int lon_m,
                double lon_s) {
  const double sign_lat = lat_d < 0 ? -1 : 1, sign_lon = lon_d < 0 ? -1 : 1;
  return {sign_lon * (std::abs(lon_d) + lon_m / 60.0 + lon_s / 3600),
          sign_lat * (std::abs(lat_d) + lat_m / 60.0 + lat_s / 3600)};
}

// Vincenty's own example (Survey Review, 1975) as geodesists quote it,
// Flinders Peak to Buninyong: 54,972.271 m; a metre of a meridian and of
// the equator; the same place; and a pair nearly opposite on the globe,
// where the iteration does not settle, within a sphere's error.
TEST(GeodesyTest, DistancesOnTheEllipsoid) {
  EXPECT_NEAR(EllipsoidalDistance(Dms(-37, 57, 3.72030, 144, 25, 29.52440),
                                  Dms(-37, 39, 10.15610, 143, 55, 35.38390)),
              54972.271, 0.001);
  // One second of latitude at 47° N is about 30.89 m; of longitude there
  // about 21.1 m.
  EXPECT_NEAR(EllipsoidalDistance({9.5, 47}, {9.5, 47 + 1 / 3600.0}), 30.89,
              0.01);
  EXPECT_NEAR(EllipsoidalDistance({9.5, 47}, {9.5 + 1 / 3600.0, 47}), 21.1,
              0.05);
  EXPECT_EQ(EllipsoidalDistance({9.5, 47}, {9.5, 47}), 0);
  EXPECT_NEAR(EllipsoidalDistance({0, 0.5}, {179.7, -0.5}), 2.0e7, 2e5);
}

// A line across the 180th meridian goes the short way, as the ellipsoid
// has it: a few metres east, not round the globe west.
TEST(GeodesyTest, AcrossTheHundredAndEightiethMeridian) {
  const double one_way = EllipsoidalDistance({179.9995, 65}, {-179.9995, 65});
  EXPECT_NEAR(one_way, EllipsoidalDistance({-0.0005, 65}, {0.0005, 65}), 1e-6);
  EXPECT_LT(one_way, 50);
  EXPECT_DOUBLE_EQ(DegreesEast(179.5, -179.5), 1);
  EXPECT_DOUBLE_EQ(DegreesEast(-179.5, 179.5), -1);
  EXPECT_DOUBLE_EQ(WrappedLongitude(180.25), -179.75);
  EXPECT_DOUBLE_EQ(WrappedLongitude(-180), -180);
}

}  // namespace
}  // namespace scenario
