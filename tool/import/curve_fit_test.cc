#include "tool/import/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace scenario {
namespace {

constexpr double kMetresPerDegree = 111320;

// A path drawn on a flat map near 47° N: straights and arcs, each arc of a
// radius (positive turning right) through an angle, its points a metre
// apart.
struct Piece {
  double length;  // metres
  double radius;  // 0: straight
};
RailPath Drawn(const std::vector<Piece>& pieces) {
  RailPath path;
  const double cos_lat = std::cos(47 * std::numbers::pi / 180);
  double east = 0, north = 0, heading = 0;  // clockwise from north
  const auto add = [&] {
    path.points.push_back({9 + east / (kMetresPerDegree * cos_lat),
                           47 + north / kMetresPerDegree});
    path.progressive.push_back(
        path.progressive.empty() ? 0 : path.progressive.back() + 1);
  };
  add();
  for (const Piece& p : pieces) {
    for (int m = 0; m < p.length; ++m) {
      if (p.radius != 0) heading += 1 / p.radius / 2;
      east += std::sin(heading);
      north += std::cos(heading);
      if (p.radius != 0) heading += 1 / p.radius / 2;
      add();
    }
  }
  return path;
}

// A quarter circle of 1000 m between straights: class 4 to the right, the
// plan's heading at the end within a metre's turn of the line's; an
// S-bend of 500 m radii: class 5 right, then left, back to the heading it
// started with.
TEST(CurveFitTest, ArcsBecomeTheirClassesAndTheHeadingIsKept) {
  const double quarter = std::numbers::pi / 2;
  const RailPath circle = Drawn({{500, 0}, {1000 * quarter, 1000}, {500, 0}});
  const std::vector<FittedCurve> arc = FitCurves(circle);
  ASSERT_FALSE(arc.empty());
  for (const FittedCurve& c : arc) {
    EXPECT_TRUE(c.right);
    EXPECT_EQ(c.klass, 4);
  }
  EXPECT_NEAR(TurnOf(arc, circle.length()), quarter, 0.001 + 1e-3);
  EXPECT_NEAR(arc.front().start, 500, 20);

  const double eighth = std::numbers::pi / 4;
  const RailPath s_bend =
      Drawn({{300, 0}, {500 * eighth, 500}, {500 * eighth, -500}, {300, 0}});
  const std::vector<FittedCurve> s = FitCurves(s_bend);
  ASSERT_GE(s.size(), 2u);
  EXPECT_TRUE(s.front().right);
  EXPECT_FALSE(s.back().right);
  EXPECT_EQ(s.front().klass, 5);
  EXPECT_EQ(s.back().klass, 5);
  // Halfway, at the bend's turning point, and at the end.
  EXPECT_NEAR(TurnOf(s, 300 + 500 * eighth), eighth, 0.03);
  EXPECT_NEAR(TurnOf(s, s_bend.length()), 0, 0.002 + 1e-3);
  // The curves follow one another.
  for (size_t k = 1; k < s.size(); ++k) {
    EXPECT_GT(s[k].start, s[k - 1].start + s[k - 1].length);
  }
}

// A straight line, however it is drawn, makes no curve.
TEST(CurveFitTest, AStraightMakesNoCurve) {
  EXPECT_TRUE(FitCurves(Drawn({{5000, 0}})).empty());
}

}  // namespace
}  // namespace scenario
