/*
 * Turns seconds into clock fields and running-time text, and rewrites the time items of station
 * lines in place. StationTimeEdit finds a line's hours, minutes and seconds items from where those
 * fields sit in the station line's field list. SetStationTimes builds one edit per requested line
 * before applying any, so a single line without its items returns false and leaves `out` as it
 * was.
 */
#include "tool/common/station_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/line_index.h"
#include "compiler/source_lines.h"
#include "tool/common/line_items.h"

namespace scenario {

ClockFields ClockOf(int64_t seconds) {
  constexpr int64_t kDay = 24 * 3600;
  // The double modulo keeps negative inputs within the day: -1 s gives ((-1 % 86400) + 86400) %
  // 86400 = 86399, that is 23, 59, 59.
  const int64_t in_day = ((seconds % kDay) + kDay) % kDay;
  return {in_day / 3600, in_day / 60 % 60, in_day % 60};
}

std::string RunningTimeText(double seconds) {
  // No train runs for a million hours: past that, or endless, no time.
  if (!(std::abs(seconds) < 3.6e9)) return "-";
  const bool negative = seconds < 0;
  // Rounding to tenths before splitting lets a carry move up: 59.96 s becomes 600 tenths, written
  // 1:00.0 rather than 0:60.0.
  const auto tenths =
      static_cast<int64_t>(std::llround(std::abs(seconds) * 10));
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld:%02lld.%lld", negative ? "-" : "",
                static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60),
                static_cast<long long>(tenths % 10));
  return text;
}

std::optional<LineEdit> StationTimeEdit(std::string_view line,
                                        int64_t seconds) {
  // Where a station line keeps its time: the items of its hours, minutes
  // and seconds, counted from the key item.
  const SourceLine& kind = LineOf(LineKind::kStation);
  // A field's item number is its offset in the station line's field list plus one, since item 0 is
  // the line's key.
  const auto item = [&](Long LineValues::*member) {
    return static_cast<size_t>(FieldOf(LineKind::kStation, member) -
                               kind.fields.data()) +
           1;
  };
  const size_t hours = item(&LineValues::hours);
  const size_t minutes = item(&LineValues::minutes);
  const size_t secs = item(&LineValues::seconds);
  const std::vector<LineItem> items = Items(line);
  if (items.size() <= secs) return std::nullopt;
  // Copies the text from the end of item a to the start of item b, so the line's own separators
  // stay as they were.
  const auto between = [&](size_t a, size_t b) {
    return std::string(
        line.substr(static_cast<size_t>(items[a].end),
                    static_cast<size_t>(items[b].start - items[a].end)));
  };
  const ClockFields clock = ClockOf(seconds);
  return LineEdit{items[hours].start, items[secs].end,
                  std::to_string(clock.hours) + between(hours, minutes) +
                      std::to_string(clock.minutes) + between(minutes, secs) +
                      std::to_string(clock.seconds)};
}

bool SetStationTimes(std::string_view text, const std::vector<int>& lines,
                     const std::vector<int64_t>& times, std::string* out) {
  const LineIndex index(text);
  // Each edit by its offset in the text, applied from the end so that the
  // offsets before stay good.
  std::map<size_t, LineEdit> edits;
  for (size_t k = 0; k < lines.size() && k < times.size(); ++k) {
    const std::string_view line = index.Line(lines[k]);
    std::optional<LineEdit> edit = StationTimeEdit(line, times[k]);
    if (!edit) return false;
    // Line views come from an index over this same text, so the pointer difference is the line's
    // offset; a line named twice keeps only its last edit.
    edits[static_cast<size_t>(line.data() - text.data())] = std::move(*edit);
  }
  std::string result(text);
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    const LineEdit& edit = e->second;
    // Edit columns count from the start of the line, hence the line's offset is added.
    result.replace(e->first + static_cast<size_t>(edit.start),
                   static_cast<size_t>(edit.end - edit.start), edit.text);
  }
  *out = std::move(result);
  return true;
}

}  // namespace scenario
