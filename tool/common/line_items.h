#ifndef TOOL_COMMON_LINE_ITEMS_H_
#define TOOL_COMMON_LINE_ITEMS_H_

#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// The items of one line as the compile reads them, with where each starts
// and ends on the line (a quoted item with its quotes, which may hold
// commas); a line ending in a comma has an empty last item there.
struct LineItem {
  int start, end;
  std::string text;
};
std::vector<LineItem> Items(std::string_view line);

}  // namespace scenario

#endif  // TOOL_COMMON_LINE_ITEMS_H_
