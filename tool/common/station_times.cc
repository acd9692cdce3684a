#include "tool/common/station_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/line_index.h"
#include "compiler/source_lines.h"
#include "tool/common/line_items.h"

namespace scenario {

TimeItems StationTimeItems() {
  const SourceLine& line = LineOf(LineKind::kStation);
  const auto item = [&](Long LineValues::*member) {
    return static_cast<size_t>(FieldOf(LineKind::kStation, member) -
                               line.fields.data()) +
           1;
  };
  return {item(&LineValues::hours), item(&LineValues::minutes),
          item(&LineValues::seconds)};
}

ClockFields ClockOf(int64_t seconds) {
  constexpr int64_t kDay = 24 * 3600;
  const int64_t in_day = ((seconds % kDay) + kDay) % kDay;
  return {in_day / 3600, in_day / 60 % 60, in_day % 60};
}

std::string RunningTimeText(double seconds) {
  // No train runs for a million hours: past that, or endless, no time.
  if (!(std::abs(seconds) < 3.6e9)) return "-";
  const bool negative = seconds < 0;
  const auto tenths =
      static_cast<int64_t>(std::llround(std::abs(seconds) * 10));
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld:%02lld.%lld", negative ? "-" : "",
                static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60),
                static_cast<long long>(tenths % 10));
  return text;
}

bool SetStationTimes(std::string_view text, const std::vector<int>& lines,
                     const std::vector<int64_t>& times, std::string* out) {
  const LineIndex index(text);
  const TimeItems at = StationTimeItems();
  // Each edit as (offset in the text, length, new text), applied from the
  // end so that the offsets before stay good.
  std::map<size_t, std::pair<size_t, std::string>> edits;
  for (size_t k = 0; k < lines.size() && k < times.size(); ++k) {
    const std::string_view line = index.Line(lines[k]);
    const std::vector<LineItem> items = Items(line);
    if (items.size() <= at.seconds) return false;
    const ClockFields clock = ClockOf(times[k]);
    const size_t base = static_cast<size_t>(line.data() - text.data());
    for (const auto& [item, value] : {std::pair{at.hours, clock.hours},
                                      std::pair{at.minutes, clock.minutes},
                                      std::pair{at.seconds, clock.seconds}}) {
      const LineItem& i = items[item];
      edits[base + static_cast<size_t>(i.start)] = {
          static_cast<size_t>(i.end - i.start), std::to_string(value)};
    }
  }
  std::string result(text);
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    result.replace(e->first, e->second.first, e->second.second);
  }
  *out = std::move(result);
  return true;
}

}  // namespace scenario
