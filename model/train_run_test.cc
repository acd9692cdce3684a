#include "model/train_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scenario {
namespace {

// A train of one tonne per newton of effort: 1 m/s^2 at any speed, no
// resistance, adhesion never in the way.
Stock Uniform(double acceleration, double deceleration, double max_kmh) {
  Stock s;
  s.mass = 1000;
  s.traction_mass = s.mass;
  s.effort = {{0, acceleration * s.mass}};
  s.braking = {{0, deceleration}};
  s.max_speed = max_kmh;
  s.length = 200;
  return s;
}

RunRequest Sampled(double metres) {
  RunRequest r;
  r.sample = metres;
  return r;
}

RunRequest Stepped(double metres) {
  RunRequest r;
  r.step = metres;
  return r;
}

std::vector<TrackCell> Level(size_t cells, double limit) {
  return std::vector<TrackCell>(cells, {.limit = limit});
}

// Up to the limit, along it, braking to the stop: the closed forms of
// uniform motion, and where the limit is never reached, the peak where
// the two parabolas meet (braking distance v^2 / 2b).
TEST(TrainRunTest, UniformMotionMatchesItsClosedForms) {
  struct Case {
    double a, b, kmh, metres;
  };
  for (const Case c : {Case{1.0, 0.5, 72, 5000}, Case{0.4, 0.8, 144, 20000},
                       Case{0.5, 0.5, 180, 800}}) {
    const double v = c.kmh / 3.6;
    double expected;
    if (v * v / (2 * c.a) + v * v / (2 * c.b) <= c.metres) {
      const double cruise = c.metres - v * v / (2 * c.a) - v * v / (2 * c.b);
      expected = v / c.a + v / c.b + cruise / v;
    } else {
      const double peak = std::sqrt(2 * c.metres * c.a * c.b / (c.a + c.b));
      expected = peak / c.a + peak / c.b;
    }
    const StretchRun run =
        RunBetween(Level(1000, c.kmh), Uniform(c.a, c.b, 300),
                   MassModel::kPoint, 0, c.metres);
    EXPECT_NEAR(run.seconds, expected, 0.05) << c.metres;
    EXPECT_FALSE(run.stalls);
  }
}

TEST(TrainRunTest, TheTrainsOwnMaximumHolds) {
  const StretchRun run = RunBetween(Level(400, 200), Uniform(1, 1, 90),
                                    MassModel::kPoint, 0, 10000, Sampled(2));
  double fastest = 0;
  for (double kmh : run.speeds) fastest = std::max(fastest, kmh);
  EXPECT_NEAR(fastest, 90, 1e-9);
}

// A ramp steeper than the effort can climb: the train stops on it, and
// the stretch has no least time.
TEST(TrainRunTest, AWeakTrainStallsOnARamp) {
  std::vector<TrackCell> track = Level(200, 100);            // 10 km
  for (size_t c = 40; c < 200; ++c) track[c].gradient = 30;  // per mille
  Stock weak = Uniform(0.1, 0.5, 120);  // 0.1 m/s^2 < 9.81 x 0.03
  const StretchRun run = RunBetween(track, weak, MassModel::kPoint, 0, 9000);
  EXPECT_TRUE(run.stalls);
  EXPECT_TRUE(std::isinf(run.seconds));
  EXPECT_GT(run.stalls_at, 2000);
  EXPECT_LT(run.stalls_at, 6000);
  EXPECT_FALSE(run.barred);
  // A speed of 0 stops any train, and is told apart from a rise.
  track = Level(200, 100);
  track[60].limit = 0;
  const StretchRun barred =
      RunBetween(track, Uniform(1, 0.5, 120), MassModel::kPoint, 0, 9000);
  EXPECT_TRUE(barred.stalls);
  EXPECT_TRUE(barred.barred);
  EXPECT_NEAR(barred.stalls_at, 3000, 2);
}

// A low limit over one cell: as a point the train is back to speed once
// its front leaves the cell; as a strip of 200 m, once its tail has.
TEST(TrainRunTest, ALimitHoldsUntilTheTailHasClearedIt) {
  std::vector<TrackCell> track = Level(400, 120);
  track[100].limit = 40;  // 5000 to 5050 m
  const Stock train = Uniform(0.5, 0.5, 160);
  const StretchRun point =
      RunBetween(track, train, MassModel::kPoint, 0, 15000, Sampled(2));
  const StretchRun strip =
      RunBetween(track, train, MassModel::kStrip, 0, 15000, Sampled(2));
  // Steps of 2 m: the speed at 5200 m, front past the cell by 150 m.
  EXPECT_GT(point.speeds[2600], 40);
  EXPECT_NEAR(strip.speeds[2600], 40, 1e-9);
  EXPECT_GT(strip.speeds[2630], 40);  // the tail is past 5050 m
  // The strip runs 200 m more at 40 km/h, plus the speed lost for it.
  EXPECT_GT(strip.seconds - point.seconds,
            200 / (40 / 3.6) - 200 / (120 / 3.6));
}

// Gradients, curves, limits, adhesion and resistance all varying: halving
// the step moves the time by less than a tenth of a second.
TEST(TrainRunTest, HalvingTheStepChangesTheTimeByLessThanATenth) {
  std::vector<TrackCell> track(2000);
  for (size_t c = 0; c < track.size(); ++c) {
    track[c] = {.limit = c % 300 < 40 ? 60.0 : 140.0,
                .gradient = 12 * std::sin(static_cast<double>(c) / 37),
                .curve = c % 170 < 20 ? 1.5 : 0,
                .adhesion = c % 500 < 60 ? 0.12 : 0.33};
  }
  Stock train;
  train.mass = 400e3;
  train.rotating_mass = 1.08;
  train.traction_mass = 88e3;
  train.length = 180;
  train.max_speed = 160;
  train.effort = {{0, 250e3}, {60, 250e3}, {100, 150e3}, {160, 94e3}};
  train.resistance_a = 6000;
  train.resistance_b = 40;
  train.resistance_c = 0.9;
  train.braking = {{0, 0.6}};
  for (const MassModel model : {MassModel::kPoint, MassModel::kStrip}) {
    const double coarse =
        RunBetween(track, train, model, 1000, 95000, Stepped(4)).seconds;
    const double fine =
        RunBetween(track, train, model, 1000, 95000, Stepped(2)).seconds;
    const double finer =
        RunBetween(track, train, model, 1000, 95000, Stepped(1)).seconds;
    EXPECT_LT(std::abs(coarse - fine), 0.1);
    EXPECT_LT(std::abs(fine - finer), 0.1);
  }
}

// A timetable is made only of times a train can keep: a stretch without
// an end, or past a million hours, or an allowance that is no number,
// gives none rather than an integer overflowed.
TEST(TrainRunTest, TimesOnlyFromRunsThatEnd) {
  Timetable timetable;
  timetable.stations = {{0, "A", 0, 0, 0, true, 0, 0},
                        {1, "B", 1000, 0, 0, true, 20, 0}};
  const auto times = [&](double seconds, double allowance) {
    LeastTime run;
    run.from = 0;
    run.to = 1;
    run.seconds = seconds;
    return TimesFromRuns(timetable, {run}, 6 * 3600, 30, allowance);
  };
  EXPECT_EQ(times(600, 0.05), (std::vector<int64_t>{21600, 22230}));
  for (const auto& [seconds, allowance] :
       {std::pair{std::numeric_limits<double>::infinity(), 0.05},
        std::pair{1e300, 0.05}, std::pair{3.6e9, 0.0},
        std::pair{600.0, std::numeric_limits<double>::quiet_NaN()},
        std::pair{600.0, -2.0}}) {
    EXPECT_TRUE(times(seconds, allowance).empty())
        << seconds << " s, allowance " << allowance;
  }
}

}  // namespace
}  // namespace scenario
