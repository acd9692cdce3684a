#ifndef TOOL_IMPORT_CURVE_FIT_H_
#define TOOL_IMPORT_CURVE_FIT_H_

#include <cstdint>
#include <vector>

#include "tool/import/rail_path.h"

namespace scenario {

// A curve line as a route text writes it: from `start` for `length`
// metres, turning right or left at its class's rate.
struct FittedCurve {
  int64_t start = 0;
  int64_t length = 0;
  int klass = 1;  // 1 (gentle) to 6 (sharp)
  bool right = true;
};

// The curve lines that make a plan follow the path's headings: each bend
// (a run of the heading turning one way) gets the class nearest its mean
// rate and the whole metres that turn it as far as the line turns, the
// heading's error carried into the next bend rather than lost, so that the
// plan's heading stays within a metre's turn of the line's. `step`: the
// metres between the headings read off the path.
std::vector<FittedCurve> FitCurves(const RailPath& path, double step = 10);

// The heading the curves leave after `metres`, in radians, clockwise, from
// the heading at the start: what a plan laid from them turns through.
double TurnOf(const std::vector<FittedCurve>& curves, double metres);

}  // namespace scenario

#endif  // TOOL_IMPORT_CURVE_FIT_H_
