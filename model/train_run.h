#ifndef MODEL_TRAIN_RUN_H_
#define MODEL_TRAIN_RUN_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/scenario.h"
#include "model/timetable.h"

namespace scenario {

// A train as its physics sees it, in SI units but for speeds in km/h.
struct Stock {
  double mass = 0;           // kg, the whole train
  double rotating_mass = 1;  // factor on the mass the forces accelerate
  double traction_mass = 0;  // kg on driven axles, which adhesion caps
  double length = 0;         // m
  double max_speed = 0;      // km/h
  // Tractive effort at the wheels by speed, (km/h, N) rising in speed,
  // straight between points, the last one's effort held beyond it.
  std::vector<std::pair<double, double>> effort;
  // Running resistance in N at v km/h: a + b v + c v^2.
  double resistance_a = 0, resistance_b = 0, resistance_c = 0;
  // Service braking by speed: steps of (from km/h, m/s^2), rising in
  // speed, the first one's from 0.
  std::vector<std::pair<double, double>> braking;
  std::string name;  // as a person knows the train, in UTF-8
};
double BrakingAt(const Stock& stock, double kmh);

// The tractive effort at a speed, straight between a stock's points: the
// segment last used is tried first, the speed changing little from one
// step to the next.
class EffortCurve {
 public:
  explicit EffortCurve(const std::vector<std::pair<double, double>>& points)
      : points_(points) {}
  double At(double kmh);

 private:
  const std::vector<std::pair<double, double>>& points_;
  size_t k_ = 1;
};

// What the train meets in one 50 m cell of the route.
struct TrackCell {
  double limit = 0;     // km/h; 0 bars the cell
  double gradient = 0;  // per mille, positive rising along the route
  double curve = 0;     // the curve's resistance as a gradient, per mille
  double adhesion = 1;  // the share of the driven weight the rails carry
};

// `kPoint`: the train as a point at its front. `kStrip`: a limit holds
// until the tail has cleared it, and gradients and curves act averaged
// over the train's length.
enum class MassModel : uint8_t { kPoint, kStrip };

// The run from a standstill at one progressive to a standstill at a later
// one, as fast as the forces and the limits allow: traction up to each
// limit, service braking back from each lower limit and the stop.
struct StretchRun {
  double seconds = 0;  // infinite where the train stalls
  double metres = 0;
  bool stalls = false;
  double stalls_at = 0;  // progressive, where it does
  bool barred = false;   // stopped there by a limit of 0, not by a rise
  // The seconds from the start at which the front passes each of the
  // marks asked for; infinite past a stall.
  std::vector<double> mark_seconds;
  // With `sample`, the speed in km/h every `sample` metres from the start
  // (to the nearest step), the stop's included.
  std::vector<double> speeds;
};
struct RunRequest {
  double step = 2;  // metres of each integration step, about
  // Progressives within the run, rising, to time the front's passing.
  std::vector<double> marks;
  double sample = 0;  // metres between kept speeds; 0 keeps none
};
// Memory stays bounded however long the run: the braking back from each
// limit is worked out a window at a time, each window reaching as far on
// as the train could need to brake from its top speed.
StretchRun RunBetween(const std::vector<TrackCell>& track, const Stock& stock,
                      MassModel model, double from, double to,
                      const RunRequest& request = {});

// The line a train meets, cell by cell, in a compiled scenario: the speed
// allowed (the line speed, the boards and the slow-downs; the stops are
// the runs' ends), the gradient, the curves' resistance as a gradient by
// Röckl's relation for standard gauge from the plan's turns (none without
// a plan), and the adhesion: the cell's value over 300, so that 100 is
// dry rail's 0.33 and 255, the most a cell holds, never limits a train.
inline constexpr double kAdhesionUnits = 300;
std::vector<TrackCell> TrackOf(const Scenario& s);

// The resistance of a curve of `radius` metres, per mille: 650 / (r - 55)
// from 300 m up, 500 / (r - 30) below.
double CurveResistance(double radius);

// Each stretch of the timetable with the least time the stock takes over
// it: from a standstill at each stop to a standstill at the next, the
// stations passed on the way timed as the run passes their cell. With
// `wanted` (by the index of the station a stretch ends at), only the runs
// holding a wanted stretch are run.
struct LeastTime {
  size_t from, to;     // stations of the timetable
  double seconds = 0;  // infinite where the train stalls
  double metres = 0;
  bool stalls = false;
  double stalls_at = 0;  // progressive
  bool barred = false;   // by a limit of 0
};
// With `speeds`, the speed of the runs too, (progressive, km/h) every 50 m
// and at each stop.
using SpeedTrace = std::vector<std::pair<double, double>>;
std::vector<LeastTime> LeastTimes(const Scenario& s, const Timetable& timetable,
                                  const Stock& stock, MassModel model,
                                  double step = 2,
                                  const std::vector<bool>& wanted = {},
                                  SpeedTrace* speeds = nullptr);

// The least time of the stretch that ends at station `to`; none where no
// run was asked for it.
const LeastTime* LeastTo(const std::vector<LeastTime>& least, size_t to);

// A timetable made from the runs: each stretch its least time and
// `allowance` (a share of it) more, rounded up to the second, and `dwell`
// seconds at each stop but the last; `start` the departure from the first
// station. Seconds since midnight, a station's departure (its passing, the
// last one's arrival), by station; empty where a stretch has no least time.
inline constexpr double kDefaultAllowance = 0.05;
inline constexpr int64_t kDefaultDwellSeconds = 30;
std::vector<int64_t> TimesFromRuns(const Timetable& timetable,
                                   const std::vector<LeastTime>& least,
                                   int64_t start, int64_t dwell,
                                   double allowance);

}  // namespace scenario

#endif  // MODEL_TRAIN_RUN_H_
