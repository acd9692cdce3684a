#include "model/train_run.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "model/cell_units.h"

namespace scenario {
namespace {

constexpr double kGravity = 9.81;  // m/s^2
constexpr double kKmhPerMs = 3.6;
constexpr double kTrackCellMetres = 50;

// The line under the train at each place of its front: the cells' values
// as the mass model sees them.
class TrackUnder {
 public:
  TrackUnder(const std::vector<TrackCell>& track, double length)
      : track_(track), length_(length), slope_(track.size() + 1, 0) {
    // The rise of gradients and curves summed cell by cell, so that an
    // average over the train's length costs two look-ups.
    for (size_t c = 0; c < track.size(); ++c) {
      slope_[c + 1] =
          slope_[c] + (track[c].gradient + track[c].curve) * kTrackCellMetres;
    }
  }

  // The per mille that acts on the train whose front is at `x`.
  double Slope(double x) const {
    if (length_ <= 0) {
      const TrackCell* cell = At(x);
      return cell == nullptr ? 0 : cell->gradient + cell->curve;
    }
    return (Rise(x) - Rise(x - length_)) / length_;
  }

  double Adhesion(double x) const {
    const TrackCell* cell = At(x);
    return cell == nullptr ? 1 : cell->adhesion;
  }

  double Limit(double x) const {
    const TrackCell* cell = At(x);
    return cell == nullptr ? 0 : cell->limit;
  }

  int64_t CellOf(double x) const {
    const double cells = x / kTrackCellMetres;
    // Truncation is the floor from 0 up, where nearly every place is.
    return cells >= 0 ? static_cast<int64_t>(cells)
                      : static_cast<int64_t>(std::floor(cells));
  }

 private:
  const TrackCell* At(double x) const {
    const int64_t c = CellOf(x);
    return c >= 0 && static_cast<size_t>(c) < track_.size()
               ? &track_[static_cast<size_t>(c)]
               : nullptr;
  }
  // The integral of the per mille from the route's start to `x`; level
  // before the start and beyond the last cell.
  double Rise(double x) const {
    if (x <= 0) return 0;
    const int64_t c = CellOf(x);
    if (static_cast<size_t>(c) >= track_.size()) return slope_.back();
    const TrackCell& cell = track_[static_cast<size_t>(c)];
    return slope_[static_cast<size_t>(c)] +
           (cell.gradient + cell.curve) *
               (x - static_cast<double>(c) * kTrackCellMetres);
  }

  const std::vector<TrackCell>& track_;
  double length_;
  std::vector<double> slope_;
};

}  // namespace

double EffortCurve::At(double kmh) {
  const auto& p = points_;
  if (p.empty()) return 0;
  if (kmh <= p.front().first) return p.front().second;
  if (kmh > p.back().first) return p.back().second;
  // The segment (p[k - 1], p[k]] holding the speed.
  while (k_ > 1 && kmh <= p[k_ - 1].first) --k_;
  while (k_ < p.size() && kmh > p[k_].first) ++k_;
  const auto& [v0, f0] = p[k_ - 1];
  const auto& [v1, f1] = p[k_];
  return v1 > v0 ? f0 + (f1 - f0) * (kmh - v0) / (v1 - v0) : f1;
}

double BrakingAt(const Stock& stock, double kmh) {
  double deceleration = 0;
  for (const auto& [from, value] : stock.braking) {
    if (kmh < from) break;
    deceleration = value;
  }
  return deceleration;
}

StretchRun RunBetween(const std::vector<TrackCell>& track, const Stock& stock,
                      MassModel model, double from, double to,
                      const RunRequest& request) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  StretchRun run;
  run.metres = to - from;
  run.mark_seconds.assign(request.marks.size(), kNever);
  const auto steps = static_cast<size_t>(
      std::max(1.0, std::round((to - from) / request.step)));
  const double h = (to - from) / static_cast<double>(steps);
  const auto place = [&](size_t i) {
    return from + h * static_cast<double>(i);
  };
  const size_t every =
      request.sample > 0
          ? static_cast<size_t>(std::max(1.0, std::round(request.sample / h)))
          : 0;
  size_t mark = 0;
  if (to <= from) {
    if (every > 0) run.speeds = {0};
    run.mark_seconds.assign(request.marks.size(), 0);
    return run;
  }
  const double length = model == MassModel::kStrip ? stock.length : 0;
  const TrackUnder under(track, length);

  // The highest speed allowed over each step of [lo, hi), its front at the
  // step's middle: the least limit under the train (the tail's cells kept
  // in a window), the train's own.
  std::vector<double> over;
  const auto allowed = [&](size_t lo, size_t hi) {
    over.resize(hi - lo);
    std::deque<int64_t> window;  // cells, their limits rising
    int64_t next_cell = under.CellOf(place(lo) + h / 2 - length);
    const auto limit_of = [&](int64_t c) {
      return under.Limit((static_cast<double>(c) + 0.5) * kTrackCellMetres);
    };
    for (size_t i = lo; i < hi; ++i) {
      const double x = place(i) + h / 2;
      const int64_t front = under.CellOf(x);
      for (; next_cell <= front; ++next_cell) {
        if (next_cell < 0) continue;  // before the route: no limit
        while (!window.empty() &&
               limit_of(window.back()) >= limit_of(next_cell)) {
          window.pop_back();
        }
        window.push_back(next_cell);
      }
      const int64_t tail = std::max<int64_t>(under.CellOf(x - length), 0);
      while (!window.empty() && window.front() < tail) window.pop_front();
      const double kmh =
          window.empty() ? under.Limit(x) : limit_of(window.front());
      over[i - lo] = std::min(kmh, stock.max_speed) / kKmhPerMs;
    }
  };

  // How far on a limit can matter: the distance to brake from the fastest
  // the train could run here to a stop at its gentlest braking.
  double top = 0;
  for (int64_t c = under.CellOf(from - length); c <= under.CellOf(to); ++c) {
    top = std::max(
        top, under.Limit((static_cast<double>(c) + 0.5) * kTrackCellMetres));
  }
  top = std::min(top, stock.max_speed) / kKmhPerMs;
  double gentlest = kNever;
  for (const auto& [kmh, deceleration] : stock.braking) {
    gentlest = std::min(gentlest, deceleration);
  }
  const size_t reach =
      gentlest > 0 && std::isfinite(gentlest)
          ? static_cast<size_t>(std::ceil(top * top / (2 * gentlest) / h)) + 2
          : steps;
  constexpr size_t kWindowSteps = 4096;

  const double moved = stock.mass * stock.rotating_mass;
  EffortCurve effort_curve(stock.effort);
  // The track's forces taken once a step, at its middle: the grip the
  // rails give and the slope's pull.
  const auto acceleration = [&](double grip, double slope, double v) {
    const double kmh = v * kKmhPerMs;
    const double effort = std::min(effort_curve.At(kmh), grip);
    const double resistance = stock.resistance_a + stock.resistance_b * kmh +
                              stock.resistance_c * kmh * kmh;
    return (effort - resistance - slope) / moved;
  };

  const auto pass_marks = [&](double x0, double x1, double t0, double dt) {
    for (; mark < request.marks.size() && request.marks[mark] <= x1; ++mark) {
      const double share = x1 > x0 ? (request.marks[mark] - x0) / (x1 - x0) : 0;
      run.mark_seconds[mark] = t0 + std::clamp(share, 0.0, 1.0) * dt;
    }
  };
  pass_marks(from, from, 0, 0);
  if (every > 0) run.speeds.push_back(0);

  // A window of steps at a time: the braking envelope worked back from as
  // far on as braking can reach, then traction forward under it,
  // integrated in the square of the speed at the midpoint of each step.
  std::vector<double> envelope;
  double v = 0;
  for (size_t a = 0; a < steps; a += kWindowSteps) {
    const size_t b = std::min(steps, a + kWindowSteps);
    const size_t e = std::min(steps, b + reach);
    const size_t lo = a > 0 ? a - 1 : 0;
    allowed(lo, e);
    // A point of the grid takes the lower of its two steps, so that a
    // limit holds from its cell's first metre to its last.
    envelope.assign(e - a + 1, 0);
    envelope[e - a] = e == steps ? 0 : kNever;
    for (size_t i = e; i-- > a;) {
      const double at = over[i - lo];
      const double limit = i > 0 ? std::min(over[i - 1 - lo], at) : at;
      // Braking only ever raises the speed back from a point: a limit no
      // higher than the speed there is the envelope.
      if (limit <= envelope[i + 1 - a]) {
        envelope[i - a] = limit;
        continue;
      }
      // The square of the speed grows by twice the deceleration per metre
      // back from the lower end, the deceleration taken at the middle.
      const double w = envelope[i + 1 - a] * envelope[i + 1 - a];
      const double mid =
          w + BrakingAt(stock, envelope[i + 1 - a] * kKmhPerMs) * h;
      envelope[i - a] = std::min(
          limit,
          std::sqrt(w + 2 * BrakingAt(stock, std::sqrt(mid) * kKmhPerMs) * h));
    }
    for (size_t i = a; i < b; ++i) {
      const double x = place(i);
      const double middle = x + h / 2;
      const double grip =
          under.Adhesion(middle) * stock.traction_mass * kGravity;
      const double slope = stock.mass * kGravity * under.Slope(middle) / 1000;
      const double w = v * v;
      const double mid = w + acceleration(grip, slope, v) * h;
      const double next =
          w + 2 * acceleration(grip, slope, std::sqrt(std::max(mid, 0.0))) * h;
      const double v_next =
          std::min(std::sqrt(std::max(next, 0.0)), envelope[i + 1 - a]);
      if (v + v_next <= 0 || (v_next <= 0 && i + 1 < steps)) {
        run.stalls = true;
        run.stalls_at = place(i + 1);
        run.barred = envelope[i + 1 - a] <= 0;
        run.seconds = kNever;
        return run;
      }
      const double dt = 2 * h / (v + v_next);
      pass_marks(x, place(i + 1), run.seconds, dt);
      run.seconds += dt;
      v = v_next;
      if (every > 0 && ((i + 1) % every == 0 || i + 1 == steps)) {
        run.speeds.push_back(v * kKmhPerMs);
      }
    }
  }
  return run;
}

double CurveResistance(double radius) {
  constexpr double kWide = 300;  // metres: the two ranges of the relation
  return radius >= kWide ? 650 / (radius - 55) : 500 / (radius - 30);
}

std::vector<TrackCell> TrackOf(const Scenario& s) {
  const std::vector<Cella>& cells = s.celle.all();
  const std::vector<int> allowed = SpeedAllowed(cells);
  std::vector<TrackCell> track(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) {
    track[c].limit = allowed[c];
    track[c].gradient = GradientOfCell(cells[c].pendenza);
    track[c].adhesion = cells[c].aderenza / kAdhesionUnits;
  }
  // Each curve's resistance spread over the cells it turns in, metre by
  // metre.
  s.tracciato.WalkTurns([&](int64_t first, int64_t last, double kappa) {
    if (kappa == 0) return;
    const double per_metre =
        CurveResistance(1 / std::abs(kappa)) / kTrackCellMetres;
    for (int64_t m = first; m <= last; ++m) {
      const auto c = static_cast<size_t>(m / kCellLength);
      if (c < track.size()) track[c].curve += per_metre;
    }
  });
  return track;
}

std::vector<LeastTime> LeastTimes(const Scenario& s, const Timetable& timetable,
                                  const Stock& stock, MassModel model,
                                  double step, const std::vector<bool>& wanted,
                                  SpeedTrace* speeds) {
  std::vector<TrackCell> track;  // made for the first run asked for
  const auto& stations = timetable.stations;
  const auto place = [&](size_t k) {
    return static_cast<double>(stations[k].cell) * kTrackCellMetres;
  };
  std::vector<LeastTime> least;
  // Runs from each stop to the next; the first and the last station are
  // where the train starts and ends, stop or not. The stations passed on
  // the way are timed as the front passes their cells.
  size_t from = 0;
  for (size_t k = 1; k < stations.size(); ++k) {
    if (!stations[k].stops && k + 1 < stations.size()) continue;
    bool runs = wanted.empty();
    for (size_t j = from + 1; j <= k && !runs; ++j) {
      runs = j < wanted.size() && wanted[j];
    }
    if (!runs) {
      from = k;
      continue;
    }
    if (track.empty()) track = TrackOf(s);
    RunRequest request{.step = step,
                       .marks = {},
                       .sample = speeds != nullptr ? kTrackCellMetres : 0};
    for (size_t j = from + 1; j < k; ++j) request.marks.push_back(place(j));
    const StretchRun run =
        RunBetween(track, stock, model, place(from), place(k), request);
    if (speeds != nullptr) {
      // Stops stand on cells, whole steps of 2 m apart: a sample a cell.
      for (size_t i = 0; i < run.speeds.size(); ++i) {
        const double x = std::min(
            place(k), place(from) + kTrackCellMetres * static_cast<double>(i));
        speeds->emplace_back(x, run.speeds[i]);
      }
    }
    const auto time_at = [&](size_t j) {
      return j == from ? 0
             : j == k  ? run.seconds
                       : run.mark_seconds[j - from - 1];
    };
    for (size_t j = from + 1; j <= k; ++j) {
      LeastTime stretch{j - 1, j};
      stretch.metres = place(j) - place(j - 1);
      stretch.stalls = run.stalls;
      stretch.stalls_at = run.stalls_at;
      stretch.barred = run.barred;
      stretch.seconds = run.stalls ? std::numeric_limits<double>::infinity()
                                   : time_at(j) - time_at(j - 1);
      least.push_back(stretch);
    }
    from = k;
  }
  return least;
}

const LeastTime* LeastTo(const std::vector<LeastTime>& least, size_t to) {
  for (const LeastTime& l : least) {
    if (l.to == to) return &l;
  }
  return nullptr;
}

namespace {
constexpr double kLongestRun = 3.6e9;  // s
}  // namespace

std::vector<int64_t> TimesFromRuns(const Timetable& timetable,
                                   const std::vector<LeastTime>& least,
                                   int64_t start, int64_t dwell,
                                   double allowance) {
  const auto& stations = timetable.stations;
  if (stations.empty()) return {};
  std::vector<int64_t> times(stations.size(), start);
  for (size_t j = 1; j < stations.size(); ++j) {
    const LeastTime* run = LeastTo(least, j);
    if (run == nullptr) return {};
    // No train runs a stretch for a million hours: past that, or without
    // an end, there is no time to write.
    const double seconds = std::ceil(run->seconds * (1 + allowance));
    if (!(seconds >= 0 && seconds < kLongestRun)) return {};
    const bool waits = stations[j].stops && j + 1 < stations.size();
    times[j] =
        times[j - 1] + static_cast<int64_t>(seconds) + (waits ? dwell : 0);
  }
  return times;
}

}  // namespace scenario
