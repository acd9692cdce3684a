#include "tool/import/geodesy.h"

#include <cmath>
#include <numbers>

namespace scenario {
namespace {

constexpr double kMajor = 6378137.0;               // m, WGS 84
constexpr double kFlattening = 1 / 298.257223563;  // WGS 84
constexpr double kMinor = kMajor * (1 - kFlattening);
constexpr double kRadians = std::numbers::pi / 180;

double SphericalDistance(const OsmLocation& a, const OsmLocation& b) {
  constexpr double kMeanRadius = (2 * kMajor + kMinor) / 3;
  const double p1 = a.lat * kRadians, p2 = b.lat * kRadians;
  const double dp = p2 - p1, dl = DegreesEast(a.lon, b.lon) * kRadians;
  const double h =
      std::sin(dp / 2) * std::sin(dp / 2) +
      std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * kMeanRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace

double WrappedLongitude(double lon) {
  const double wrapped = std::remainder(lon, 360.0);
  return wrapped == 180 ? -180 : wrapped;
}

double DegreesEast(double from_lon, double to_lon) {
  return WrappedLongitude(to_lon - from_lon);
}

double EllipsoidalDistance(const OsmLocation& a, const OsmLocation& b) {
  const double f = kFlattening;
  const double L = DegreesEast(a.lon, b.lon) * kRadians;
  // Reduced latitudes.
  const double u1 = std::atan((1 - f) * std::tan(a.lat * kRadians));
  const double u2 = std::atan((1 - f) * std::tan(b.lat * kRadians));
  const double sin_u1 = std::sin(u1), cos_u1 = std::cos(u1);
  const double sin_u2 = std::sin(u2), cos_u2 = std::cos(u2);
  double lambda = L;
  for (int i = 0; i < 200; ++i) {
    const double sin_l = std::sin(lambda), cos_l = std::cos(lambda);
    const double sin_sigma =
        std::sqrt((cos_u2 * sin_l) * (cos_u2 * sin_l) +
                  (cos_u1 * sin_u2 - sin_u1 * cos_u2 * cos_l) *
                      (cos_u1 * sin_u2 - sin_u1 * cos_u2 * cos_l));
    if (sin_sigma == 0) return 0;  // the same place
    const double cos_sigma = sin_u1 * sin_u2 + cos_u1 * cos_u2 * cos_l;
    const double sigma = std::atan2(sin_sigma, cos_sigma);
    const double sin_alpha = cos_u1 * cos_u2 * sin_l / sin_sigma;
    const double cos2_alpha = 1 - sin_alpha * sin_alpha;
    // On the equator the middle term has no meaning and is 0.
    const double cos_2sm =
        cos2_alpha != 0 ? cos_sigma - 2 * sin_u1 * sin_u2 / cos2_alpha : 0;
    const double C = f / 16 * cos2_alpha * (4 + f * (4 - 3 * cos2_alpha));
    const double previous = lambda;
    lambda = L + (1 - C) * f * sin_alpha *
                     (sigma + C * sin_sigma *
                                  (cos_2sm + C * cos_sigma *
                                                 (-1 + 2 * cos_2sm * cos_2sm)));
    if (std::abs(lambda - previous) < 1e-12) {
      const double u_sq =
          cos2_alpha * (kMajor * kMajor - kMinor * kMinor) / (kMinor * kMinor);
      const double A =
          1 + u_sq / 16384 * (4096 + u_sq * (-768 + u_sq * (320 - 175 * u_sq)));
      const double B =
          u_sq / 1024 * (256 + u_sq * (-128 + u_sq * (74 - 47 * u_sq)));
      const double delta_sigma =
          B * sin_sigma *
          (cos_2sm + B / 4 *
                         (cos_sigma * (-1 + 2 * cos_2sm * cos_2sm) -
                          B / 6 * cos_2sm * (-3 + 4 * sin_sigma * sin_sigma) *
                              (-3 + 4 * cos_2sm * cos_2sm)));
      return kMinor * A * (sigma - delta_sigma);
    }
  }
  return SphericalDistance(a, b);
}

}  // namespace scenario
