#include "model/rolling_stock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scenario {
namespace {

// The conversion model: below the speed a percentage gives, 0.0075 l +
// 0.076; above it, the bands' lower decelerations; the percentage held
// between 30 and 135.
TEST(RollingStockTest, ServiceBrakingFollowsTheBrakedMassPercentage) {
  for (const double percent : {10.0, 30.0, 64.0, 100.0, 135.0, 250.0}) {
    SCOPED_TRACE(percent);
    const double l = std::clamp(percent, 30.0, 135.0);
    const auto steps = ServiceBraking(percent);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0].first, 0);
    EXPECT_NEAR(steps[0].second, 0.0075 * l + 0.076, 1e-12);
    EXPECT_NEAR(steps[1].first, 16.85 * std::pow(l, 0.428), 1e-9);
    for (size_t k = 1; k < steps.size(); ++k) {
      EXPECT_GT(steps[k].first, steps[k - 1].first);
      EXPECT_GT(steps[k].second, 0.2);
      EXPECT_LT(steps[k].second, steps[0].second);
    }
  }
  Stock s;
  s.braking = ServiceBraking(100);
  EXPECT_NEAR(BrakingAt(s, 100), 0.826, 1e-12);
  EXPECT_NEAR(BrakingAt(s, 130), 0.0479 + 0.581 - 0.0676 + 0.0558, 1e-12);
}

TEST(RollingStockTest, TheDefaultTrainIsALocomotiveAndItsCoaches) {
  const Stock s = DefaultStock(5, 100);
  EXPECT_EQ(s.name, "E.464 + 5 Vivalto");
  EXPECT_NEAR(s.mass, (72 + 5 * 50) * 1e3, 1e-6);
  EXPECT_NEAR(s.traction_mass, 72e3, 1e-6);
  EXPECT_NEAR(s.length, 15.75 + 5 * 26.06, 1e-9);
  EXPECT_EQ(s.max_speed, 160);
  EXPECT_EQ(s.effort.front().second, 200e3);
  EXPECT_NEAR(s.effort.back().second, 3.5e6 / (160 / 3.6), 1e-6);
  EXPECT_EQ(s.braking, ServiceBraking(100));
  // A text with no coaches, or a count past reason, still gives a train.
  EXPECT_EQ(DefaultStock(-3, 0).name, "E.464 + 0 Vivalto");
  EXPECT_EQ(DefaultStock(1 << 30, 0).name, "E.464 + 1000 Vivalto");
}

}  // namespace
}  // namespace scenario
