#ifndef MODEL_LINE_VALUES_H_
#define MODEL_LINE_VALUES_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/placement.h"
#include "model/scenario.h"

namespace scenario {

// The kinds of line the route and train texts hold.
enum class LineKind : uint8_t {
  // Route text, general phase.
  kRouteLength,
  kReferenceThree,
  kReferenceTwo,
  kReferenceOne,
  kBackgroundOne,
  kBackgroundTwo,
  kBackgroundThree,
  kCabSignals,
  // Route text, body.
  kGradient,
  kCurve,
  kMountain,
  kSpeedBoard,
  kSignboard,
  // Train text.
  kBrakedMass,
  kCoaches,
  kSpeed,
  kAdhesion,
  kClock,
  kSand,
  kSignal,
  kSlowDown,
  kPoint,
  kStation,
};

// The values of one source line as its author wrote them, each under the
// name of what it is. Every field of every kind of line binds to one
// member here: the parsers read into it, the decompiler writes from it,
// and the audit of a compile holds the files against it. Members that
// several kinds share mean the same in each: `progressiva` is where the
// line stands or its stretch begins.
struct LineValues {
  Long progressiva = 0;
  // The one value of a line that has one: a gradient, a line speed, an
  // adhesion, a point's speed, a background, the sand, the braked mass,
  // the coaches, the route's length.
  Long value = 0;
  Long fine = 0;    // a mountain stretch's or cab signals' end
  Long length = 0;  // a curve's, a slow-down's (`l`) or a stop zone's
  Long km = 0;      // a kilometric reference's kilometre, in metres
  Long flag = 0;    // and its flag
  Long tipo = 0;    // a mountain stretch's kind, a station's type
  // A maximum-speed board.
  Long vas = 0, vbs = 0, vcs = 0, strisces = 0;
  Long vad = 0, vbd = 0, vcd = 0, strisced = 0;
  // A signal.
  Long sx = 0, s1 = 0, s2 = 0, s3 = 0, rapp = 0;
  Long dx = 0, d1 = 0, d2 = 0, d3 = 0, tempo = 0;
  // A slow-down, beside `progressiva` (its `x`) and `length` (its `l`).
  Long v = 0, f_tt = 0, f_ta = 0, d_v = 0;
  // A station, beside `progressiva`, `tipo` and `length`: the values its
  // record keeps as they are, the end flag, and its timetable time.
  Long byte1 = 0, byte2 = 0, byte3 = 0, byte4 = 0, byte5 = 0;
  Long intero1 = 0, intero2 = 0, intero3 = 0, intero4 = 0, intero5 = 0;
  Long hours = 0, minutes = 0, seconds = 0;
  // A signboard's text, a station's name.
  std::string text;

  bool operator==(const LineValues&) const = default;
};

// One line the compile read and acted on, kept for the audit of what the
// files hold of it: a few hundred bytes each, for the 10,000 lines of a
// long route, held in pieces rather than one block that doubles.
struct LineRecord {
  LineKind kind = LineKind::kRouteLength;
  bool in_train = false;  // the train text's, else the route text's
  int line = 0;           // where its key item stands
  int column = 0;
  LineValues values;
};
using LinesRead = std::deque<LineRecord>;

// What a station line's values go to in its record: each value the record
// keeps as read, by the member it is kept in.
namespace station_record {
template <typename Member>
struct Binding {
  Long LineValues::*line;
  Member Voce::*record;
};
inline constexpr Binding<Byte> kBytes[] = {
    {&LineValues::tipo, &Voce::tipo},   {&LineValues::byte1, &Voce::byte1},
    {&LineValues::byte2, &Voce::byte2}, {&LineValues::byte3, &Voce::byte3},
    {&LineValues::byte4, &Voce::byte4}, {&LineValues::byte5, &Voce::byte5}};
inline constexpr Binding<Integer> kIntegers[] = {
    {&LineValues::intero1, &Voce::intero1},
    {&LineValues::intero2, &Voce::intero2},
    {&LineValues::intero3, &Voce::intero3},
    {&LineValues::intero4, &Voce::intero4},
    {&LineValues::intero5, &Voce::intero5}};
}  // namespace station_record

// A timetable time as the record keeps it, in seconds from midnight, and
// back.
inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kMinutesPerHour = 60;
inline int64_t TimeOfDay(int64_t hours, int64_t minutes, int64_t seconds) {
  return (hours * kMinutesPerHour + minutes) * kSecondsPerMinute + seconds;
}
inline void SetTimeOfDay(LineValues& v, int64_t orario) {
  v.hours = static_cast<Long>(orario / (kSecondsPerMinute * kMinutesPerHour));
  v.minutes = static_cast<Long>(orario / kSecondsPerMinute % kMinutesPerHour);
  v.seconds = static_cast<Long>(orario % kSecondsPerMinute);
}

// The placement procedures' view of a line.
inline IndicatoreVMax BoardOf(const LineValues& v) {
  return {v.vas, v.vbs, v.vcs, v.strisces, v.vad, v.vbd, v.vcd, v.strisced};
}
inline Segnale SignalOf(const LineValues& v) {
  return {v.sx, v.s1, v.s2, v.s3, v.rapp, v.dx, v.d1, v.d2, v.d3, v.tempo};
}
inline Rallentamento SlowDownOf(const LineValues& v) {
  return {v.v, v.length, v.f_tt, v.f_ta, v.d_v};
}
// And the inverses, for a line written back from what a cell holds.
inline void SetBoard(LineValues& v, const IndicatoreVMax& b) {
  v.vas = b.vas, v.vbs = b.vbs, v.vcs = b.vcs, v.strisces = b.strisces;
  v.vad = b.vad, v.vbd = b.vbd, v.vcd = b.vcd, v.strisced = b.strisced;
}
inline void SetSignal(LineValues& v, const Segnale& g) {
  v.sx = g.sx, v.s1 = g.s1, v.s2 = g.s2, v.s3 = g.s3, v.rapp = g.rapp;
  v.dx = g.dx, v.d1 = g.d1, v.d2 = g.d2, v.d3 = g.d3, v.tempo = g.tempo;
}

}  // namespace scenario

#endif  // MODEL_LINE_VALUES_H_
