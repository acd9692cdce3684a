#ifndef TOOL_COMMON_STATION_TIMES_H_
#define TOOL_COMMON_STATION_TIMES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// A clock time of the day as a station line writes it, "7, 18, 0": the
// seconds since midnight taken within the day.
struct ClockFields {
  int64_t hours, minutes, seconds;
};
ClockFields ClockOf(int64_t seconds);

// A running time as minutes and seconds to the tenth, "6:09.4",
// "-0:12.0".
std::string RunningTimeText(double seconds);

// The edit that sets a station line's time: the columns from its hours
// item to its seconds item, and the three numbers that take their place,
// the separators between them kept; none where the line lacks them.
struct LineEdit {
  int start = 0, end = 0;
  std::string text;
};
std::optional<LineEdit> StationTimeEdit(std::string_view line, int64_t seconds);

// The text with the time of station line `lines[k]` (numbered from 1) set
// to `times[k]`, each of its three items replaced in place and nothing
// else of the text changed. False, the text left alone, where a line does
// not hold its three time items.
bool SetStationTimes(std::string_view text, const std::vector<int>& lines,
                     const std::vector<int64_t>& times, std::string* out);

}  // namespace scenario

#endif  // TOOL_COMMON_STATION_TIMES_H_
