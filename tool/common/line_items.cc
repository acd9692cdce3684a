#include "tool/common/line_items.h"

#include "compiler/item_reader.h"

namespace scenario {

std::vector<LineItem> Items(std::string_view line) {
  std::vector<LineItem> items;
  ItemReader reader(line);
  Item item;
  while (reader.ReadText(&item) == ItemReader::Result::kOk && item.line == 1) {
    const int start = item.column - 1;
    size_t end =
        static_cast<size_t>(item.text.data() - line.data()) + item.text.size();
    if (end < line.size() && line[end] == '"') ++end;  // the closing quote
    items.push_back({start, static_cast<int>(end), std::string(item.text)});
  }
  const size_t last = line.find_last_not_of(" \t");
  if (last != std::string_view::npos && line[last] == ',') {
    const int at = static_cast<int>(line.size());
    items.push_back({at, at, ""});
  }
  return items;
}

}  // namespace scenario
