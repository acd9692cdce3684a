#include "tool/import/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/curve_classes.h"
#include "tool/import/geodesy.h"

namespace scenario {
namespace {

// The heading of the path's segment at progressive `at`, clockwise from
// north, in radians, from the segment's ends as a flat map sees them.
double HeadingAt(const RailPath& path, double at, size_t* segment) {
  while (*segment + 2 < path.points.size() &&
         path.progressive[*segment + 1] <= at) {
    ++*segment;
  }
  const OsmLocation& a = path.points[*segment];
  const OsmLocation& b = path.points[*segment + 1];
  const double lat = a.lat * std::numbers::pi / 180;
  const double east = DegreesEast(a.lon, b.lon) * std::cos(lat);
  const double north = b.lat - a.lat;
  return std::atan2(east, north);
}

}  // namespace

std::vector<FittedCurve> FitCurves(const RailPath& path, double step) {
  std::vector<FittedCurve> curves;
  if (path.points.size() < 2 || path.length() <= step) return curves;
  // Headings every `step` metres, unwrapped.
  std::vector<double> heading;
  size_t segment = 0;
  for (double at = step / 2; at < path.length(); at += step) {
    double h = HeadingAt(path, at, &segment);
    if (!heading.empty()) {
      while (h - heading.back() > std::numbers::pi) h -= 2 * std::numbers::pi;
      while (h - heading.back() < -std::numbers::pi) h += 2 * std::numbers::pi;
    }
    heading.push_back(h);
  }
  const double gentlest = kCurveClassTurns[0];
  double owed = 0;     // radians the plan still has to turn
  int64_t cursor = 0;  // the first metre a curve may start at
  size_t i = 0;
  while (i + 1 < heading.size()) {
    // A bend: the heading turning one way faster than half the gentlest
    // class; else a straight, whose small turns are owed all the same.
    const double rate = (heading[i + 1] - heading[i]) / step;
    const int sign = std::abs(rate) < gentlest / 2 ? 0 : rate > 0 ? 1 : -1;
    size_t j = i + 1;
    while (j + 1 < heading.size()) {
      const double r = (heading[j + 1] - heading[j]) / step;
      const int s = std::abs(r) < gentlest / 2 ? 0 : r > 0 ? 1 : -1;
      if (s != sign) break;
      ++j;
    }
    const double turned = heading[j] - heading[i];
    owed += turned;
    if (sign != 0) {
      const double mean =
          std::abs(turned) / (static_cast<double>(j - i) * step);
      const int klass = CurveClassOf(std::max(mean, gentlest));
      const double rate_of_class = kCurveClassTurns[std::abs(klass) - 1];
      const auto length =
          static_cast<int64_t>(std::llround(std::abs(owed) / rate_of_class));
      if (length > 0) {
        const int64_t start =
            std::max(cursor, static_cast<int64_t>(std::llround(
                                 step / 2 + static_cast<double>(i) * step)));
        const bool right = owed > 0;
        curves.push_back({start, length, std::abs(klass), right});
        owed -= (right ? 1 : -1) * rate_of_class * static_cast<double>(length);
        cursor = start + length + 1;
      }
    }
    i = j;
  }
  return curves;
}

double TurnOf(const std::vector<FittedCurve>& curves, double metres) {
  double turn = 0;
  for (const FittedCurve& c : curves) {
    const double along = std::clamp(metres - static_cast<double>(c.start), 0.0,
                                    static_cast<double>(c.length));
    turn += (c.right ? 1 : -1) * kCurveClassTurns[c.klass - 1] * along;
  }
  return turn;
}

}  // namespace scenario
